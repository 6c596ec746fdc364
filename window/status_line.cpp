#include "window/status_line.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>

StatusLine::StatusLine(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(false);
    // Its width is the window's to give: a long text never widens the
    // window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::setStatus(const QString &text, bool problem, const QString &tip)
{
    setFullText(text, tip);
    setProperty("problem", problem);
    // Red that reads on the desktop's own background, light or dark.
    QPalette palette = QApplication::palette(this);
    if (problem) {
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        palette.setColor(QPalette::WindowText,
                         dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x1c, 0x28));
    }
    setPalette(palette);
}

void StatusLine::setFullText(QString text, QString tip)
{
    // A line break would make a second line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    full_ = std::move(text);
    tip_ = std::move(tip);
    setAccessibleName(full_);
    setAccessibleDescription(tip_);
    fit();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void StatusLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void StatusLine::fit()
{
    const QString shown
        = fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
    setToolTip(!tip_.isEmpty() ? tip_ : shown == full_ ? QString() : full_);
}
