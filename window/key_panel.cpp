#include "window/key_panel.h"

#include "formats/notations.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace notations = formats::notations;

static_assert(Key_panel::kLines == notations::kLines);

namespace {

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

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

QList<QWidget *> Key_panel::linesInOrder() const
{
    QList<QWidget *> order;
    for (notations::Line which : kOrder)
        order << lines_.at(std::size_t(which));
    return order;
}

void Key_panel::showKey(const std::optional<conversion::SircKey> &key)
{
    key_ = key && conversion::FitsItsFrame(*key) ? key : std::nullopt;
    copied_->clear();
    const notations::Lines lines = key_ ? notations::Notations(*key_) : notations::Lines {};
    for (int line = 0; line < kLines; ++line) {
        lines_.at(std::size_t(line))->setText(FromUtf8(lines.at(std::size_t(line))));
        lines_.at(std::size_t(line))->setCursorPosition(0);
    }
}

void Key_panel::copyLine(int line)
{
    QLineEdit *box = lines_.at(std::size_t(line));
    const QString caption = FromUtf8(notations::kCaptions.at(std::size_t(line)));
    if (box->text().isEmpty()) {
        copied_->setText(key_ ? tr("This key has no %1.").arg(caption)
                              : tr("No %1 to copy: convert a key first.").arg(caption));
        return;
    }
    box->selectAll();
    QApplication::clipboard()->setText(box->text());
    copied_->setText(tr("%1 copied").arg(caption));
}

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
