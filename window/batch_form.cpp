#include "window/batch_form.h"

#include "conversion/pc_code.h"
#include "window/batch_form_parts.h"
#include "window/control_row.h"
#include "window/key_table_view.h"
#include "window/list_input.h"
#include "window/signal_view.h"
#include "window/status_line.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using batch_form::BitsControlName;
using batch_form::Heading;
using batch_form::Settings;
using batch_form::Utf8;

namespace {

// The page the window's content lies on, in a scroll area that fills the
// window. The scroll area lays a page out no shorter than its height for
// the page's width, which a box layout gives as every control's preferred
// height; this page gives the least height its content takes instead, so
// that it scrolls only in a window shorter than that, and in a taller one
// the input area and the table share the room beyond it.
class Page : public QWidget
{
public:
    using QWidget::QWidget;

    [[nodiscard]] int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalMinimumHeightForWidth(width) : -1;
    }
};

// However short the window, the table shows this many rows: a window too
// short for the page scrolls, rather than the table shrinking to a row or
// two.
constexpr int kLeastRowsShown = 6;

} // namespace

Batch_form::Batch_form(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Batch_form"));
    setWindowTitle(tr("Marvolt: a list of keys"));
    resize(1180, 660);
    createControls();

    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &Batch_form::convertSlice);
}

Batch_form::~Batch_form() = default;

// The window from the top down: what it takes, the list, how the list is
// read, what is done with the table, the status line, and the table. They
// lie on a page that fills the window, and that scrolls when the window is
// smaller than it can be, as the main window's does: at 200 % on a screen
// of 1366 by 768 the window fits the screen, its rows of controls go on to
// further lines, and the table and the picture are a scroll away.
void Batch_form::createControls()
{
    auto *scroll = new QScrollArea(this);
    pageScroll_ = scroll;
    scroll->setObjectName(QStringLiteral("batchScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control, and the page scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto *page = new Page(scroll);
    page->setObjectName(QStringLiteral("batchPage"));
    auto *layout = new QVBoxLayout(page);
    // The margins of a window's layout, which the page's would be without
    // the scroll area, rather than the narrower ones of a widget within.
    QStyle *style = this->style();
    layout->setContentsMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
                               style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
                               style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                               style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
    createIntro(layout);
    createInput(layout);
    createReadingRow(layout);
    createButtonRow(layout);
    createStatusRow(layout);
    createTable(layout);
    createPicture(layout);
    scroll->setWidget(page);
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(scroll);
    createShortcuts();
    connectControls();
    setTabOrderAndFocus();
}

QPushButton *Batch_form::addButton(ControlRow *row, const char *name, const QString &caption,
                                   const QString &tip, bool keepWithNext)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    row->addControl(button, keepWithNext);
    return button;
}

void Batch_form::createIntro(QVBoxLayout *layout)
{
    auto *intro = new QLabel(
        // The formats named here are examples: From lists every one, so
        // that a format added to the list needs no word here.
        tr("Paste a list of keys, or open a file of them: Pronto codes, a line each, with or "
           "without a name and a tab before each, or any format under From, such as an IR "
           "database CSV, a Flipper Zero .ir file, a lircd.conf, Home Assistant's codes, an "
           "ESPHome configuration or a remote's own code lines. The format is told from the "
           "first lines, or chosen under From."),
        this);
    intro->setObjectName(QStringLiteral("batchIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
}

void Batch_form::createInput(QVBoxLayout *layout)
{
    input_ = new ListInput(this);
    input_->setObjectName(QStringLiteral("listInput"));
    input_->setAccessibleName(tr("List of keys"));
    input_->setPlaceholderText(tr("Paste the list here"));
    input_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Long lines scroll sideways rather than wrap: a line is a key. With no
    // wrapping the text's width never depends on the box's, so the two
    // scroll bars cannot keep showing and hiding each other.
    input_->setLineWrapMode(QPlainTextEdit::NoWrap);
    input_->setTabChangesFocus(true);
    layout->addWidget(input_, 2);
    // Files dropped onto the window, the input area included, are opened
    // (see eventFilter).
    setAcceptDrops(true);
    installEventFilter(this);
    input_->viewport()->installEventFilter(this);
}

// How the list is read, on a row of its own below it.
void Batch_form::createReadingRow(QVBoxLayout *layout)
{
    auto *reading = new ControlRow;
    layout->addLayout(reading);
    // The format of the list, as the command-line converter's --from: told
    // from the file's first lines unless one is chosen.
    auto *formatLabel = new QLabel(tr("&From:"), this);
    reading->addControl(formatLabel, true);
    formatChoice_ = new QComboBox(this);
    formatChoice_->setObjectName(QStringLiteral("formatChoice"));
    formatChoice_->setAccessibleName(tr("Format of the list"));
    formatChoice_->setToolTip(tr("The format the list is read as: told from its first lines, "
                                 "or the one chosen here"));
    formatChoice_->addItem(tr("Told from the file"));
    for (const formats::Input &input : formats::Inputs())
        formatChoice_->addItem(Heading(input.title), Utf8(input.name));
    formatLabel->setBuddy(formatChoice_);
    reading->addControl(formatChoice_);
    reading->addGap(8);
    // As the command-line converter's --literal: each Pronto text read word
    // by word, as the main window reads it, rather than by its timing.
    literalChoice_ = new QCheckBox(tr("Read Pronto as the &main window does"), this);
    literalChoice_->setObjectName(QStringLiteral("literalChoice"));
    literalChoice_->setToolTip(
        tr("Read each Pronto code word by word, as the main window does (only 0018 and 0019 "
           "are 0 bursts), rather than by its timing"));
    reading->addControl(literalChoice_);
    reading->addGap(8);
    // The count for Pronto texts whose word 4 names none, as the command-line
    // converter's --bits: for the main window's reading, since the timing
    // reading counts a frame's bits.
    auto *bitsLabel = new QLabel(tr("&%1:").arg(BitsControlName()), this);
    reading->addControl(bitsLabel, true);
    bitsChoice_ = new QComboBox(this);
    bitsChoice_->setObjectName(QStringLiteral("bitsChoice"));
    bitsChoice_->setAccessibleName(BitsControlName());
    bitsChoice_->setToolTip(tr("When Pronto codes are read as the main window does: the bit "
                               "count of texts whose word 4 names none; a text whose word 4 "
                               "names a count keeps it"));
    bitsChoice_->addItem(tr("from word 4"));
    for (const char *count : {"12", "15", "20"})
        bitsChoice_->addItem(QString::fromLatin1(count), QString::fromLatin1(count));
    bitsLabel->setBuddy(bitsChoice_);
    reading->addControl(bitsChoice_);
    bitsChoice_->setEnabled(false);
    bitsLabel->setEnabled(false);
    connect(literalChoice_, &QCheckBox::toggled, bitsChoice_, &QWidget::setEnabled);
    connect(literalChoice_, &QCheckBox::toggled, bitsLabel, &QWidget::setEnabled);
}

// What is done with the list and its table, on the row below that.
void Batch_form::createButtonRow(QVBoxLayout *layout)
{
    auto *buttons = new ControlRow;
    openButton_
        = addButton(buttons, "openButton", tr("Open…"), tr("Open a file of keys (Ctrl+O)"), true);
    convertButton_
        = addButton(buttons, "convertButton", tr("Convert"), tr("Convert the list (Ctrl+Return)"));
    buttons->addGap(16);
    auto *modelLabel = new QLabel(tr("&Remote:"), this);
    buttons->addControl(modelLabel, true);
    modelChooser_ = new QComboBox(this);
    modelChooser_->setObjectName(QStringLiteral("modelChooser"));
    modelChooser_->setAccessibleName(tr("Remote model"));
    for (std::size_t model = 0; model < conversion::kRemoteModels.size(); ++model)
        modelChooser_->addItem(KeyTableModel::modelName(model));
    modelLabel->setBuddy(modelChooser_);
    buttons->addControl(modelChooser_);
    copyButton_ = addButton(buttons, "copyButton", tr("Copy codes"),
                            tr("Copy the chosen remote's codes, a line each (Ctrl+Shift+C)"));
    copyNamedButton_ = addButton(
        buttons, "copyNamedButton", tr("Copy names and codes"),
        tr("Copy each key's name and the chosen remote's code, tab-separated, a line each"));
    saveButton_ = addButton(
        buttons, "saveButton", tr("Save…"),
        tr("Save the keys: the chosen remote's code lines, the whole table, or a file for "
           "another device or program (Ctrl+S)"));
    layout->addLayout(buttons);
}

void Batch_form::createStatusRow(QVBoxLayout *layout)
{
    auto *statusRow = new QHBoxLayout;
    status_ = new StatusLine(this);
    status_->setObjectName(QStringLiteral("batchStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusRow->addWidget(status_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("batchProgress"));
    progress_->setAccessibleName(tr("Conversion progress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(200);
    progress_->hide();
    statusRow->addWidget(progress_);
    // As high as the progress bar, which shows beside it while a list
    // converts: the row keeps its height either way.
    status_->setFixedHeight(std::max(status_->sizeHint().height(), progress_->sizeHint().height()));
    layout->addLayout(statusRow);
    showStatus(tr("Ctrl+Return converts the list. Ctrl+Shift+C copies the chosen remote's codes; "
                  "Ctrl+S saves them. Double-click a key, or press Return on it, to see it step "
                  "by step in the main window."));
}

void Batch_form::createTable(QVBoxLayout *layout)
{
    model_ = new KeyTableModel(this);
    auto *table = new KeyTableView(model_, this);
    table_ = table;
    table->setObjectName(QStringLiteral("keyTable"));
    table->setAccessibleName(tr("Converted keys"));
    table->onChosen = [this](int row) { chooseRow(row); };
    connect(table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { chooseRow(index.row()); });
    // A reason is often longer than its cell: the status line gives the
    // whole of it for the row the cursor is on.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid() || converting())
                    return;
                showRowNote(current.row());
                showRowPicture(current.row());
            });
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height()
                            + kLeastRowsShown * table->verticalHeader()->defaultSectionSize()
                            + table->horizontalScrollBar()->sizeHint().height()
                            + 2 * table->frameWidth());
    table->installEventFilter(this); // the page scrolls to it whole: see eventFilter
    layout->addWidget(table, 5);
}

void Batch_form::createPicture(QVBoxLayout *layout)
{
    signal_ = new Signal_view;
    signalScroll_ = new QScrollArea(this);
    signalScroll_->setObjectName(QStringLiteral("signalScroll"));
    signalScroll_->setWidget(signal_);
    signalScroll_->setWidgetResizable(false);
    signalScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    signalScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    signalScroll_->setFocusPolicy(Qt::NoFocus);
    signalScroll_->setFixedHeight(signal_->minimumHeight() + 2 * signalScroll_->frameWidth()
                                  + signalScroll_->horizontalScrollBar()->sizeHint().height());
    connect(signal_, &Signal_view::currentBarChanged, this, [this](const QString &description) {
        if (!description.isEmpty())
            showStatus(description);
        if (const auto bar = signal_->currentBar())
            signalScroll_->ensureVisible(
                int(signal_->xOf(signal_->picture().bars.at(*bar).startUs)), 0, 60, 0);
    });
    layout->addWidget(signalScroll_);
}

void Batch_form::createShortcuts()
{
    const auto addShortcut = [this](const QList<QKeySequence> &keys, void (Batch_form::*slot)()) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    addShortcut({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                &Batch_form::convert);
    addShortcut({QKeySequence::Open}, &Batch_form::chooseFileToOpen);
    addShortcut({QKeySequence::Save}, &Batch_form::chooseFileToSave);
    addShortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, &Batch_form::copyCodeLines);
    // Escape closes the window, as it does a dialog; the list stays, for the
    // next time it opens.
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
}

void Batch_form::connectControls()
{
    connect(openButton_, &QPushButton::clicked, this, &Batch_form::chooseFileToOpen);
    connect(convertButton_, &QPushButton::clicked, this, &Batch_form::convert);
    connect(input_, &ListInput::filled, this, [this] {
        if (convertWhenFilled_)
            convert();
    });
    // An edit while the text is read for Convert: it is read again whole.
    connect(input_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (reading_)
            reading_.emplace();
    });
    connect(copyButton_, &QPushButton::clicked, this, &Batch_form::copyCodeLines);
    connect(copyNamedButton_, &QPushButton::clicked, this, &Batch_form::copyNamedCodeLines);
    connect(saveButton_, &QPushButton::clicked, this, &Batch_form::chooseFileToSave);

    const int remembered = Settings().value(QStringLiteral("batch/model"), 0).toInt();
    if (remembered >= 0 && remembered < modelChooser_->count())
        modelChooser_->setCurrentIndex(remembered);
    model_->setChosenModel(std::size_t(modelChooser_->currentIndex()));
    connect(modelChooser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        model_->setChosenModel(std::size_t(index));
        Settings().setValue(QStringLiteral("batch/model"), index);
    });

    // A new count, format or reading converts the list in the table again:
    // the rows refused for want of one are then read with it.
    const auto convertAgain = [this] {
        if (converting() || model_->rowCount() > 0 || !input_bytes_.isEmpty())
            start(input_bytes_, sourceName_);
    };
    connect(bitsChoice_, &QComboBox::currentIndexChanged, this, convertAgain);
    connect(formatChoice_, &QComboBox::currentIndexChanged, this, convertAgain);
    connect(literalChoice_, &QCheckBox::toggled, this, convertAgain);
}

void Batch_form::setTabOrderAndFocus()
{
    setTabOrder(input_, formatChoice_);
    setTabOrder(formatChoice_, literalChoice_);
    setTabOrder(literalChoice_, bitsChoice_);
    setTabOrder(bitsChoice_, openButton_);
    setTabOrder(openButton_, convertButton_);
    setTabOrder(convertButton_, modelChooser_);
    setTabOrder(modelChooser_, copyButton_);
    setTabOrder(copyButton_, copyNamedButton_);
    setTabOrder(copyNamedButton_, saveButton_);
    setTabOrder(saveButton_, table_);
    setTabOrder(table_, signal_);
    input_->setFocus(Qt::OtherFocusReason);
}

void Batch_form::showStatus(const QString &text, bool problem, const QString &tip)
{
    status_->setStatus(text, problem, tip);
}

void Batch_form::showEvent(QShowEvent *event)
{
    // Each time it opens, ready for a paste.
    input_->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void Batch_form::closeEvent(QCloseEvent *event)
{
    if (converting()) {
        stop();
        showStatus(tr("Stopped when the window was closed: %1 keys are in the table. Convert "
                      "to start again.")
                       .arg(QLocale().toString(model_->rowCount())),
                   true);
    }
    event->accept();
}

// A file dropped anywhere on the window is opened, as by Ctrl+O; text dropped
// into the input area goes in as typed.
bool Batch_form::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Tab onto the table brings the whole of it into view, its scroll bars
    // with it, where the page would scroll only as far as its current cell.
    if (watched == table_ && type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // The point in its middle, with the half of its size on each
            // side: its far edges land on the viewport's own.
            const QPoint at = table_->mapTo(pageScroll_->widget(), QPoint(0, 0));
            const QSize size = table_->size();
            pageScroll_->ensureVisible(at.x() + size.width() / 2, at.y() + size.height() / 2,
                                       (size.width() + 1) / 2, (size.height() + 1) / 2);
        }
    }
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto *drag = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls
            = drag->mimeData()->hasUrls() ? drag->mimeData()->urls() : QList<QUrl>();
        const auto file = std::find_if(urls.begin(), urls.end(),
                                       [](const QUrl &url) { return url.isLocalFile(); });
        if (file != urls.end()) {
            drag->acceptProposedAction();
            // Opened once the drop is done: a question about the list in
            // the table keeps no program the file came from waiting.
            if (type == QEvent::Drop)
                QTimer::singleShot(0, this, [this, path = file->toLocalFile()] { openFile(path); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
