// What the main window does beyond its two Convert actions: its keys,
// copying a code whole in one step, and the way to and from the batch window
// (Ctrl+B, its button, dropped files and lists, and a key of a list shown
// step by step). All of it keeps to free space and leaves the layout as it is.

#include "window/batch_form.h"
#include "window/key_panel.h"
#include "window/main_form.h"

#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "formats/code_lines.h"
#include "lists/key_list.h"
#include "window/main_form_boxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using namespace main_form_boxes;

namespace {

// In the Pronto frame, beside its Convert button, where the last row of word
// boxes leaves room.
constexpr QRect kBatchButtonGeometry {400, 184, 105, 25};
// In the Sircs frame, below the two note boxes, where its last row leaves
// room.
constexpr QRect kKeyPanelButtonGeometry {416, 368, 161, 25};
// The key panel lies below the fixed layout, as wide as its frames.
constexpr int kKeyPanelLeft = 8;
constexpr int kKeyPanelWidth = 585;
constexpr int kKeyPanelGap = 8;

QString ModelLabel(std::size_t model)
{
    const std::string_view label = conversion::kRemoteModels.at(model).label;
    return QString::fromLatin1(label.data(), qsizetype(label.size()));
}

bool HasLocalFile(const QMimeData *data)
{
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

Main_form::~Main_form() = default;

void Main_form::createCopyingAndBatch()
{
    batchButton_ = new QPushButton(tr("List of keys…"), this);
    batchButton_->setObjectName(QStringLiteral("BatchButton"));
    batchButton_->setGeometry(kBatchButtonGeometry);
    batchButton_->setFont(convertProntoButton_->font());
    batchButton_->setToolTip(tr("Convert a whole list of keys at once (Ctrl+B)"));
    batchButton_->setAccessibleName(tr("Convert a list of keys"));
    connect(batchButton_, &QPushButton::clicked, this, [this] { openBatch(); });

    auto *batchAction = new QAction(this);
    batchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    addAction(batchAction);
    connect(batchAction, &QAction::triggered, this, [this] { openBatch(); });

    // A click on a code box, Return in it, or Ctrl+1, 2, 3 from anywhere in
    // the window copies that code whole.
    for (std::size_t model = 0; model < kCodeBoxes.size(); ++model) {
        QLineEdit *box = boxes_.at(std::size_t(kCodeBoxes[model]));
        const QString hint = tr("Click, or press Ctrl+%1, to copy the whole code").arg(model + 1);
        box->setToolTip(hint);
        box->setAccessibleDescription(hint);
        connect(box, &QLineEdit::returnPressed, this, [this, model] { copyCode(model); });
        auto *copyAction = new QAction(this);
        copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + int(model))));
        addAction(copyAction);
        connect(copyAction, &QAction::triggered, this, [this, model] { copyCode(model); });
    }

    // Files and lists dropped anywhere on the window; the boxes take plain
    // drops of one line as they always have.
    setAcceptDrops(true);
    for (QLineEdit *box : boxes_) {
        if (box)
            box->installEventFilter(this);
    }
    prontoBox_->viewport()->installEventFilter(this);
}

void Main_form::createKeyPanel()
{
    keyPanelButton_ = new QPushButton(tr("&Notations and signal"), this);
    keyPanelButton_->setObjectName(QStringLiteral("KeyPanelButton"));
    keyPanelButton_->setGeometry(kKeyPanelButtonGeometry);
    keyPanelButton_->setCheckable(true);
    keyPanelButton_->setToolTip(tr("Open or close the panel below: the key just converted as "
                                   "the IR databases, the Flipper, LIRC, Linux and "
                                   "home-automation firmware write it, and a picture of its "
                                   "signal (Alt+N)"));
    connect(keyPanelButton_, &QPushButton::toggled, this, &Main_form::showKeyPanel);

    keyPanel_ = new Key_panel(this);
    keyPanel_->hide();
}

void Main_form::showKeyPanel(bool shown)
{
    if (keyPanelButton_->isChecked() != shown)
        keyPanelButton_->setChecked(shown); // comes back here through toggled
    if (keyPanel_->isHidden() != shown)
        return;
    const QSize fixedSize = page_->size();
    const int panelHeight = keyPanel_->sizeHint().height();
    const int grown = kClientSize.height() + kKeyPanelGap + panelHeight;
    keyPanel_->setGeometry(kKeyPanelLeft, kClientSize.height(), kKeyPanelWidth, panelHeight);
    keyPanel_->setVisible(shown);
    page_->setFixedSize(kClientSize.width(), shown ? grown : kClientSize.height());
    // The window grows with the page where it showed the page whole,
    // within the screen's room, and is no taller than the page once the
    // panel is closed.
    // A window too short for the page is wider by its scroll bar, so that
    // it scrolls one way only.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = this->size();
    if (shown && size.height() >= fixedSize.height()) {
        size.rheight() += page_->height() - fixedSize.height();
        const QScreen *screen = this->screen();
        const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 48) : size;
        if (size.height() > room.height())
            size.rwidth() = std::max(size.width(), kClientSize.width() + scrollBar);
        size = size.boundedTo(room);
    } else if (!shown && size.height() >= page_->height()) {
        size.setHeight(page_->height());
        if (size.width() == kClientSize.width() + scrollBar)
            size.setWidth(kClientSize.width());
    }
    if (size != this->size())
        resize(size);
    if (!shown)
        return;
    keyPanel_->line(0)->setFocus(Qt::OtherFocusReason);
    // Where the window could not grow by the whole panel (at 200 %, on a
    // small screen), the page scrolls to it: the whole of it where the view
    // holds it, otherwise from its top, its first line being the focus. A
    // window that grows afterwards only shows more of the page above it.
    QScrollBar *pageBar = pageScroll_->verticalScrollBar();
    const QRect panel = keyPanel_->geometry();
    const int view = pageScroll_->viewport()->height();
    pageBar->setValue(panel.height() <= view ? panel.bottom() + 1 - view : panel.top());
}

void Main_form::setUpKeys()
{
    // Return in the Pronto box starts a new line, as in any text box, so
    // Ctrl+Return converts there (the filter below); Return in the decimal
    // entries and the variant converts them.
    prontoBox_->installEventFilter(this);
    for (int number : kEntryBoxes)
        connect(boxes_.at(std::size_t(number)), &QLineEdit::returnPressed, convertDecimalButton_,
                &QPushButton::click);
    connect(variantChoice_->lineEdit(), &QLineEdit::returnPressed, convertDecimalButton_,
            &QPushButton::click);

    // Ctrl+V where nothing takes a paste (a button, the message line, the
    // window itself) pastes into the Pronto box: the first thing to do after
    // start, when the focus is on Convert. The boxes take their own Ctrl+V
    // before a shortcut of the window sees it.
    auto *pasteAction = new QAction(this);
    pasteAction->setShortcut(QKeySequence::Paste);
    addAction(pasteAction);
    connect(pasteAction, &QAction::triggered, this, &Main_form::pasteIntoProntoBox);
}

void Main_form::pasteIntoProntoBox()
{
    // In place of what the box held, as one edit that Ctrl+Z undoes.
    prontoBox_->setFocus(Qt::ShortcutFocusReason);
    prontoBox_->selectAll();
    prontoBox_->paste();
}

void Main_form::copyCode(std::size_t model)
{
    QLineEdit *box = boxes_.at(std::size_t(kCodeBoxes.at(model)));
    if (box->text().isEmpty()) {
        showCopyTip(box, tr("No %1 to copy: convert a key first.").arg(ModelLabel(model)));
        return;
    }
    box->selectAll();
    QApplication::clipboard()->setText(box->text());
    showCopyTip(box, tr("%1 copied").arg(ModelLabel(model)));
}

void Main_form::showCopyTip(QLineEdit *box, const QString &text)
{
    // A tip of the window's own rather than a tooltip, which lies where the
    // pointer is and covered the code box below; this one lies to the right
    // of the box, over its model label, on the box's own row.
    if (!copyTip_) {
        copyTip_ = new QLabel(this, Qt::ToolTip);
        copyTip_->setObjectName(QStringLiteral("CopyTip"));
        copyTip_->setPalette(QToolTip::palette());
        copyTip_->setFont(QToolTip::font());
        copyTip_->setForegroundRole(QPalette::ToolTipText);
        copyTip_->setBackgroundRole(QPalette::ToolTipBase);
        copyTip_->setAutoFillBackground(true);
        copyTip_->setFrameShape(QFrame::Box);
        copyTip_->setMargin(2);
        copyTipTimer_ = new QTimer(this);
        copyTipTimer_->setSingleShot(true);
        copyTipTimer_->setInterval(2500);
        connect(copyTipTimer_, &QTimer::timeout, copyTip_, &QWidget::hide);
    }
    copyTip_->setText(text);
    copyTip_->adjustSize();
    copyTip_->move(
        box->mapToGlobal(QPoint(box->width() + 2, (box->height() - copyTip_->height()) / 2)));
    copyTip_->show();
    copyTip_->raise();
    copyTipTimer_->start();
}

bool Main_form::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == prontoBox_ && enter
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            convertProntoButton_->click();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (std::size_t model = 0; model < kCodeBoxes.size(); ++model) {
            auto *box = boxes_.at(std::size_t(kCodeBoxes[model]));
            // A click copies; a drag that selects part of the code is left as
            // a selection of its own.
            if (watched == box && mouse->button() == Qt::LeftButton
                && (!box->hasSelectedText() || box->selectedText() == box->text()))
                copyCode(model);
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (isListDrop(drag->mimeData(), watched)) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (isListDrop(drop->mimeData(), watched)) {
            drop->acceptProposedAction();
            dropList(drop->mimeData());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool Main_form::isListDrop(const QMimeData *data, const QObject *target) const
{
    if (HasLocalFile(data))
        return true;
    if (!data->hasText())
        return false;
    // The window's own background takes any text; a box takes one line, and
    // the Pronto box any text, since a code may be broken over lines.
    if (target == this)
        return true;
    if (target == prontoBox_->viewport())
        return false;
    return data->text().trimmed().contains(QLatin1Char('\n'));
}

void Main_form::dragEnterEvent(QDragEnterEvent *event)
{
    if (isListDrop(event->mimeData(), this))
        event->acceptProposedAction();
}

void Main_form::dropEvent(QDropEvent *event)
{
    if (!isListDrop(event->mimeData(), this))
        return;
    event->acceptProposedAction();
    dropList(event->mimeData());
}

void Main_form::dropList(const QMimeData *data)
{
    Batch_form *batch = openBatch();
    if (HasLocalFile(data)) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile()) {
                batch->openFile(url.toLocalFile());
                return;
            }
        }
    }
    batch->convertText(data->text());
}

Batch_form *Main_form::openBatch()
{
    if (!batch_) {
        // A window of its own rather than a child, so that either can be in
        // front: a key chosen in the list comes up in this one.
        batch_ = std::make_unique<Batch_form>();
        connect(batch_.get(), &Batch_form::keyChosen, this, &Main_form::showListKey);
        // Beside this window when the screen has room for it, and no larger
        // than the screen.
        if (const QScreen *screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            batch_->resize(batch_->size().boundedTo(room.size() - QSize(16, 48)));
            const QPoint beside = frameGeometry().topRight() + QPoint(8, 0);
            if (room.contains(QRect(beside, batch_->size())))
                batch_->move(beside);
        }
    }
    batch_->show();
    batch_->raise();
    batch_->activateWindow();
    return batch_.get();
}

void Main_form::clearForListKey()
{
    // Every box that a conversion reads or fills, so that nothing of an
    // earlier key takes part; the two note boxes are the user's own.
    prontoBox_->clear();
    for (int number = WordBox(1); number <= kCmdLoHexBox; ++number)
        boxes_.at(std::size_t(number))->clear();
    for (int number : kEntryBoxes)
        boxes_.at(std::size_t(number))->clear();
    for (int number : kCodeBoxes)
        boxes_.at(std::size_t(number))->clear();
    variantChoice_->setCurrentIndex(-1);
    variantChoice_->clearEditText();
    codeParts_ = {};
    keyPanel_->showKey(std::nullopt);
    keyPanel_->showSignal({});
}

void Main_form::showListKey(const lists::KeyEntry &entry)
{
    clearForListKey();
    // A Pronto text as the list gave it, for this window's own reading and
    // warnings; any other key by the numbers its format gave or its timing
    // decoded to, through the decimal entries.
    if (entry.listed.kind == formats::ListedKey::Kind::Pronto) {
        prontoBox_->setPlainText(QString::fromStdString(entry.listed.text));
        // The count the list converted the key with, as the user would type
        // it for a text whose word 4 names none; a word 4 that names one
        // writes its own over it.
        setBoxText(kCountBox, entry.conversion.count);
        convertPronto();
    } else {
        const conversion::SircKey key = entry.key ? *entry.key : entry.listed.key;
        const std::array<unsigned, 3> numbers {key.device, key.second, key.function};
        for (std::size_t i = 0; i < kEntryBoxes.size(); ++i)
            setBoxText(kEntryBoxes[i], conversion::Decimal(numbers[i]));
        variantChoice_->setCurrentIndex(variantChoice_->findText(
            QString::fromLatin1(formats::code_lines::VariantName(key.bits).data(),
                                qsizetype(formats::code_lines::VariantName(key.bits).size()))));
        convertDecimal();
    }
    // In view, whatever state it was left in: a minimized window brought
    // back as it was before.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void Main_form::closeEvent(QCloseEvent *event)
{
    // The batch window belongs to this one: the program ends with it, once
    // a converted list there is saved or copied, or the user lets it go.
    if (batch_) {
        if (!batch_->mayCloseWithTheProgram()) {
            event->ignore();
            return;
        }
        batch_->close();
    }
    QWidget::closeEvent(event);
}
