#include "window/key_panel.h"

#include "formats/notations.h"
#include "window/signal_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace notations = formats::notations;

// The header writes the count as a literal. lines_ is sized by that one and kOrder by the other,
// so the build has to stop if they drift apart.
static_assert(Key_panel::kLines == notations::kLines);

namespace {

// The size is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The lines in two columns: the numbers people write a key as on the left,
// the Flipper's fields and the remotes' code lines on the right.
constexpr std::array<notations::Line, notations::kLines> kOrder {
    notations::Sony,           notations::Window,          notations::WholeDevice,
    notations::Address,        notations::MsbFirst,        notations::Lirc,
    notations::Linux,          notations::FlipperProtocol, notations::FlipperAddress,
    notations::FlipperCommand, notations::Nx7000Code,      notations::Ax4000Code,
    notations::Ax1400Code,
};
// Of 13 lines, 7 go left and 6 right, which leaves the right column's last row free for the
// copied_ label.
constexpr int kLeftColumnLines = 7;

} // namespace

Key_panel::Key_panel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KeyPanel"));
    auto *frame = new QGroupBox(tr("The key in every notation"), this);
    frame->setObjectName(QStringLiteral("NotationsFrame"));
    // The frame's caption in the type of the window's own frame captions,
    // the lines in the window's.
    const QFont plain = font();
    QFont captionFont = plain;
    captionFont.setPixelSize(plain.pixelSize() > 0 ? plain.pixelSize() * 13 / 11 : 13);
    frame->setFont(captionFont);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const QString hint = tr("Click, or press Return, to copy the whole line");
    for (int place = 0; place < notations::kLines; ++place) {
        const notations::Line which = kOrder.at(std::size_t(place));
        const QString caption = FromUtf8(notations::kCaptions.at(which));
        auto *line = new QLineEdit(frame);
        line->setObjectName(QStringLiteral("Notation%1").arg(int(which) + 1));
        line->setReadOnly(true);
        line->setFont(plain);
        if (which == notations::WholeDevice)
            line->setPlaceholderText(tr("Sony 15 keys only"));
        else if (which == notations::Address)
            line->setPlaceholderText(tr("Sony 20 keys only"));
        line->setAccessibleName(caption);
        line->setToolTip(hint);
        line->setAccessibleDescription(hint);
        line->installEventFilter(this);
        connect(line, &QLineEdit::returnPressed, this, [this, which] { copyLine(which); });
        auto *label = new QLabel(caption, frame);
        label->setFont(plain);
        label->setBuddy(line);
        const int row = place % kLeftColumnLines;
        const int column = place < kLeftColumnLines ? 0 : 2;
        grid->addWidget(label, row, column);
        grid->addWidget(line, row, column + 1);
        lines_.at(std::size_t(which)) = line;
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);

    copied_ = new QLabel(frame);
    copied_->setFont(plain);
    copied_->setObjectName(QStringLiteral("NotationCopied"));
    grid->addWidget(copied_, kLeftColumnLines - 1, 2, 1, 2);

    auto *signalFrame = new QGroupBox(tr("The signal"), this);
    signalFrame->setObjectName(QStringLiteral("SignalFrame"));
    signalFrame->setFont(captionFont);
    auto *signalLayout = new QVBoxLayout(signalFrame);
    signalLayout->setContentsMargins(6, 4, 6, 4);
    signalLayout->setSpacing(4);
    signal_ = new Signal_view;
    signal_->setFont(plain);
    signalScroll_ = new QScrollArea(signalFrame);
    signalScroll_->setObjectName(QStringLiteral("SignalScroll"));
    signalScroll_->setWidget(signal_);
    signalScroll_->setWidgetResizable(false);
    signalScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    signalScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    signalScroll_->setFocusPolicy(Qt::NoFocus);
    signalScroll_->setFixedHeight(signal_->minimumHeight() + 2 * signalScroll_->frameWidth()
                                  + signalScroll_->horizontalScrollBar()->sizeHint().height());
    signalLayout->addWidget(signalScroll_);
    barDescription_ = new QLabel(signalFrame);
    barDescription_->setObjectName(QStringLiteral("BarDescription"));
    barDescription_->setFont(plain);
    barDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString pointAt = tr("Point at a bar, or press Left and Right in the picture, to read "
                               "its time and class.");
    barDescription_->setText(pointAt);
    barDescription_->setWordWrap(true);
    // No bar chosen (a new picture, or none) is no bar to tell of: the line
    // never speaks of a bar of the key before.
    connect(signal_, &Signal_view::currentBarChanged, this,
            [this, pointAt](const QString &description) {
                barDescription_->setText(description.isEmpty() ? pointAt : description);
                if (const auto bar = signal_->currentBar()) {
                    const auto &shown = signal_->picture().bars.at(*bar);
                    signalScroll_->ensureVisible(int(signal_->xOf(shown.startUs)), 0, 60, 0);
                }
            });
    signalLayout->addWidget(barDescription_);
    auto *saveRow = new QHBoxLayout;
    saveButton_ = new QPushButton(tr("&Save the picture\u2026"), signalFrame);
    saveButton_->setObjectName(QStringLiteral("SavePictureButton"));
    saveButton_->setFont(plain);
    saveButton_->setToolTip(tr("Save the picture of the signal as SVG or PNG"));
    saveButton_->setEnabled(false);
    connect(saveButton_, &QPushButton::clicked, this, &Key_panel::askToSavePicture);
    saved_ = new QLabel(signalFrame);
    saved_->setObjectName(QStringLiteral("PictureSaved"));
    saved_->setFont(plain);
    saveRow->addWidget(saveButton_);
    saveRow->addWidget(saved_, 1);
    signalLayout->addLayout(saveRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->addWidget(signalFrame);
}

void Key_panel::showSignal(timing::SignalPicture picture)
{
    // Read before the move below, after which the bars can no longer be relied on.
    const bool any = !picture.bars.empty();
    signal_->setPicture(std::move(picture));
    saveButton_->setEnabled(any);
    // The message spoke of the previous picture, so it goes, and the new picture is shown from its
    // start.
    saved_->clear();
    signalScroll_->horizontalScrollBar()->setValue(0);
}

bool Key_panel::savePicture(const QString &path)
{
    const bool saved = signal_->save(path);
    saved_->setText(saved ? tr("Saved as %1").arg(path) : tr("%1 cannot be written.").arg(path));
    return saved;
}

void Key_panel::askToSavePicture()
{
    auto *dialog = new QFileDialog(this, tr("Save the picture"), QString(),
                                   tr("SVG picture (*.svg);;PNG picture (*.png)"));
    dialog->setObjectName(QStringLiteral("SavePictureDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("svg"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The suffix is added to a name typed without one, so it has to follow the filter: "key" under
    // the PNG filter becomes "key.png". The test is case-sensitive, so a translated filter must
    // keep "png" in small letters.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString &filter) {
        dialog->setDefaultSuffix(filter.contains(QLatin1String("png")) ? QStringLiteral("png")
                                                                       : QStringLiteral("svg"));
    });
    // Emitted on acceptance only; cancelling saves nothing and leaves the label as it is.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &path) { savePicture(path); });
    // Returns at once while the dialog stays up, which is why the dialog lives on the heap and
    // deletes itself on closing.
    dialog->open();
}

QList<QWidget *> Key_panel::focusOrder() const
{
    QList<QWidget *> order;
    for (notations::Line which : kOrder)
        order << lines_.at(std::size_t(which));
    order << signal_ << saveButton_;
    return order;
}

void Key_panel::showKey(const std::optional<conversion::SircKey> &key)
{
    // A key that does not fit is stored as none, so key() and the messages in copyLine treat it as
    // if no key had been given.
    key_ = key && conversion::FitsItsFrame(*key) ? key : std::nullopt;
    copied_->clear();
    const notations::Lines lines = key_ ? notations::Notations(*key_) : notations::Lines {};
    for (int line = 0; line < kLines; ++line) {
        lines_.at(std::size_t(line))->setText(FromUtf8(lines.at(std::size_t(line))));
        // setText leaves the cursor at the end, which would scroll a long line to its tail; this
        // shows its beginning.
        lines_.at(std::size_t(line))->setCursorPosition(0);
    }
}

// The index is a notation, from 0 to kLines - 1; outside that, at() throws, a negative one
// included since the cast makes it huge.
void Key_panel::copyLine(int line)
{
    QLineEdit *box = lines_.at(std::size_t(line));
    const QString caption = FromUtf8(notations::kCaptions.at(std::size_t(line)));
    // An empty line has two causes, told apart by key_: the key lacks this notation, or there is
    // no key. The clipboard keeps its content in both.
    if (box->text().isEmpty()) {
        copied_->setText(key_ ? tr("This key has no %1.").arg(caption)
                              : tr("No %1 to copy: convert a key first.").arg(caption));
        return;
    }
    box->selectAll();
    QApplication::clipboard()->setText(box->text());
    copied_->setText(tr("%1 copied").arg(caption));
}

// Runs before the line handles the release itself. Selecting the whole text counts as a click too,
// for instance a double click on a line of one word. The base class returns false, so the line
// still receives the event.
bool Key_panel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int line = 0; line < kLines; ++line) {
            QLineEdit *box = lines_.at(std::size_t(line));
            // A click copies; a drag that selects part of the line is left
            // as a selection of its own.
            if (watched == box && (!box->hasSelectedText() || box->selectedText() == box->text()))
                copyLine(line);
        }
    }
    return QWidget::eventFilter(watched, event);
}
