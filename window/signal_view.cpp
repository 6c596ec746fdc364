/*
 * Draws a timing::SignalPicture on a time axis and lets mouse and keyboard pick out one of its
 * bars. The picture and the index of the current bar are the only state; painting works from these
 * and from a size computed out of the picture, so the screen, an SVG and a PNG share one drawing
 * routine. Mouse positions go back through the axis to a time and then to a bar. Each change of
 * the current bar passes through one setter, which repaints and announces the bar's description; a
 * new picture clears the choice first.
 */
#include "window/signal_view.h"

#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using timing::BurstClass;

namespace {

QString FromUtf8(std::string_view text)
{
    // A string_view need not end in a null, so its length is passed along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

using namespace timing::picture_layout;

QColor Colour(std::string_view hex)
{
    return QColor(QLatin1String(hex.data(), qsizetype(hex.size())));
}

} // namespace

Signal_view::Signal_view(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SignalView"));
    setMouseTracking(true);
    // Focus by Tab as well as by click, since the arrow keys reach keyPressEvent only while the
    // widget has focus.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Picture of the signal"));
    setAccessibleDescription(
        tr("Left and Right go from bar to bar; each bar's time and class are said below"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumHeight(kHeight);
}

// The old index is dropped together with the old picture: it could lie past the end of the new
// bars, and painting looks it up with at(), which throws. The empty string tells listeners that no
// bar is current.
void Signal_view::setPicture(timing::SignalPicture picture)
{
    picture_ = std::move(picture);
    current_.reset();
    resize(sizeHint());
    updateGeometry();
    update();
    emit currentBarChanged(QString());
}

QSize Signal_view::sizeHint() const
{
    // With no bars the widget is as wide as its message plus 8 pixels: the text is drawn from x =
    // 4, which leaves 4 on either side.
    if (picture_.bars.empty())
        return {fontMetrics().horizontalAdvance(FromUtf8(timing::DescribeNoPicture(picture_))) + 8,
                kHeight};
    // Rounded up, so that a fractional axis width doesn't cost the last pixel column.
    return {int(std::ceil(kLeft + AxisWidth(picture_) + kRight)), kHeight};
}

double Signal_view::xOf(double us) const
{
    return XOf(picture_, us);
}

// The inverse of the axis: kLeft gives 0 and the middle of the axis gives half of totalUs. Nothing
// is clamped, so an x left of kLeft gives a negative time and one past the axis more than totalUs.
// An axis without width gives -1, which also avoids dividing by zero.
double Signal_view::usAt(double x) const
{
    const double width = AxisWidth(picture_);
    return width > 0 ? (x - kLeft) / width * picture_.totalUs : -1;
}

void Signal_view::setCurrentBar(std::optional<std::size_t> bar)
{
    // An index past the end counts as no bar, so current_ is either empty or valid for
    // picture_.bars. The signal goes out even when the bar stays the same.
    if (bar && *bar >= picture_.bars.size())
        bar.reset();
    current_ = bar;
    update();
    emit currentBarChanged(describeCurrentBar());
}

QString Signal_view::describeCurrentBar() const
{
    return current_ ? FromUtf8(timing::DescribeBar(picture_, *current_)) : QString();
}

void Signal_view::paintPicture(QPainter &painter) const
{
    const QPalette &colours = palette();
    const QColor text = colours.color(QPalette::Text);
    // Fills the sizeHint() area rather than the widget's own, because the painter may belong to an
    // image or an SVG with just that size.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(sizeHint())), colours.color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font());
    painter.setPen(text);
    if (picture_.bars.empty()) {
        painter.drawText(QPointF(4, kLegendY), FromUtf8(timing::DescribeNoPicture(picture_)));
        return;
    }

    painter.drawText(QPointF(4, kLegendY), FromUtf8(timing::DescribeBands(picture_)));
    painter.drawText(QPointF(4, kWindowRowY), FromUtf8(timing::kWindowRow));
    painter.drawText(QPointF(4, kTimingRowY), FromUtf8(timing::kTimingRow));

    // The frames: a line at each start and at 45 ms after it.
    QPen dashed(text, 1, Qt::DashLine);
    for (double start : picture_.frameStartsUs) {
        painter.setPen(dashed);
        for (double at : {start, start + picture_.framePeriodUs}) {
            // One µs of slack keeps a line that falls on the very end of the picture despite
            // rounding: with a total of 90000, a line at 90000.4 is still drawn.
            if (at > picture_.totalUs + 1)
                continue;
            painter.drawLine(QPointF(xOf(at), kBandY), QPointF(xOf(at), kBaseline));
        }
        painter.setPen(text);
        painter.drawText(QPointF(xOf(start + picture_.framePeriodUs) - 34, kBarTop + 8),
                         FromUtf8(timing::kFramePeriod));
    }

    // The bars: on times filled, under the band each class's end falls in.
    for (const timing::PictureBar &bar : picture_.bars) {
        // The list can hold off times too. They get no fill, but they count in the indices, so the
        // arrow keys stop on them as well.
        if (!bar.on)
            continue;
        const double left = xOf(bar.startUs);
        // At least one pixel wide, so that a very short burst stays visible.
        const double right = std::max(left + 1, xOf(bar.startUs + bar.lengthUs));
        painter.fillRect(QRectF(QPointF(left, kBarTop), QPointF(right, kBaseline)),
                         Colour(ColourOf(bar.burst)));
        const int band = BandOf(bar.burst);
        // A negative index means that the class has no band to draw.
        if (band >= 0) {
            const timing::Band &b = picture_.bands.at(std::size_t(band));
            QColor shade = Colour(ColourOf(bar.burst));
            shade.setAlpha(110);
            // The band's limits are counted from the bar's own start: a bar at 10000 µs with a
            // band from 500 to 700 is shaded from 10500 to 10700.
            painter.fillRect(QRectF(QPointF(xOf(bar.startUs + b.fromUs), kBandY),
                                    QPointF(xOf(bar.startUs + b.toUs), kBandY + kBandHeight)),
                             shade);
        }
        if (bar.nearEdge) {
            const double middle = (left + right) / 2;
            QPainterPath mark;
            mark.moveTo(middle, kBaseline + 1);
            mark.lineTo(middle - 4, kBaseline + 8);
            mark.lineTo(middle + 4, kBaseline + 8);
            mark.closeSubpath();
            painter.fillPath(mark, Colour(kNearEdge));
        }
    }
    painter.setPen(text);
    painter.drawLine(QPointF(kLeft, kBaseline), QPointF(xOf(picture_.totalUs), kBaseline));

    // Each bit's readings above its bar, those read differently in red and
    // framed.
    for (const timing::PictureBit &bit : picture_.bits) {
        const timing::PictureBar &bar = picture_.bars.at(bit.bar);
        const double left = xOf(bar.startUs);
        const double right = std::max(left + 1, xOf(bar.startUs + bar.lengthUs));
        const double middle = (left + right) / 2;
        painter.setPen(bit.differs() ? Colour(kDiffers) : text);
        for (const auto &[digit, y] :
             {std::pair {bit.window, kWindowRowY}, std::pair {bit.timing, kTimingRowY}}) {
            // A null digit, meaning no reading, is shown as a middle dot; the character '0' is not
            // null and is drawn as itself.
            const QString shown = digit ? QString(QLatin1Char(digit)) : QStringLiteral("\u00B7");
            const double width = painter.fontMetrics().horizontalAdvance(shown);
            painter.drawText(QPointF(middle - width / 2, y), shown);
        }
        if (bit.differs()) {
            painter.setPen(QPen(Colour(kDiffers), 2));
            painter.drawRect(QRectF(QPointF(left - 2, kBarTop - 2), QPointF(right + 2, kBaseline)));
        }
    }

    // A time scale every 5 ms.
    painter.setPen(text);
    // Steps of 5 are exact in a double, so the test for a label is reliable. A picture of 12000 µs
    // gets ticks at 0, 5 and 10 ms, with labels at 0 and 10.
    for (double ms = 0; ms * 1000 <= picture_.totalUs; ms += 5) {
        const double x = xOf(ms * 1000);
        painter.drawLine(QPointF(x, kBaseline), QPointF(x, kBaseline + 4));
        if (int(ms) % 10 == 0)
            painter.drawText(QPointF(x + 2, kTickLabelY), tr("%1 ms").arg(ms));
    }

    // The once and repeat parts.
    const auto part = [&](double from, double to, std::string_view name) {
        // A part without length draws nothing: onceEndUs at 0 leaves out the once part, and at
        // totalUs the repeat part.
        if (to <= from)
            return;
        // Drawn one pixel inside at both ends, so that neighbouring parts stay apart: where they
        // meet at x = 200, one ends at 199 and the next begins at 201.
        painter.drawLine(QPointF(xOf(from) + 1, kPartY), QPointF(xOf(to) - 1, kPartY));
        painter.drawLine(QPointF(xOf(from) + 1, kPartY - 3), QPointF(xOf(from) + 1, kPartY + 3));
        painter.drawLine(QPointF(xOf(to) - 1, kPartY - 3), QPointF(xOf(to) - 1, kPartY + 3));
        painter.drawText(QPointF(xOf(from) + 4, kPartY + 14), FromUtf8(name));
    };
    part(0, picture_.onceEndUs, timing::kOncePart);
    part(picture_.onceEndUs, picture_.totalUs, timing::kRepeatPart);

    // Drawn last, to lie on top of the bars. It is part of the shared drawing, so a saved picture
    // shows the current bar's frame too.
    if (current_) {
        const timing::PictureBar &bar = picture_.bars.at(*current_);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
        const double left = xOf(bar.startUs);
        painter.drawRect(QRectF(
            QPointF(left - 3, kBandY - 4),
            QPointF(std::max(left + 1, xOf(bar.startUs + bar.lengthUs)) + 3, kBaseline + 10)));
    }
}

void Signal_view::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPicture(painter);
}

bool Signal_view::save(const QString &path) const
{
    const QSize size = sizeHint();
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        // The view box equals the size, so one SVG unit is one logical pixel of the drawing.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Marvolt"));
        svg.setDescription(FromUtf8(timing::DescribeBands(picture_)));
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        paintPicture(painter);
        // The painter is ended before the file is looked for, so that the generator has finished
        // its output by then.
        return painter.end() && QFile::exists(path);
    }
    QImage image(size * 2, QImage::Format_ARGB32);
    // A ratio of 2 lets the drawing keep its logical coordinates while filling twice the pixels
    // each way: 300 by 200 becomes 600 by 400.
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        paintPicture(painter);
    }
    // The format is given outright, so a name with another ending, or none, still gets a PNG.
    return image.save(path, "PNG");
}

bool Signal_view::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const auto bar = timing::BarAt(picture_, usAt(help->pos().x()));
        // The height is checked here because BarAt is given only a time. The limits are those of
        // the current bar's frame, from just above the band to just below the baseline.
        if (bar && help->pos().y() >= kBandY - 4 && help->pos().y() <= kBaseline + 10)
            QToolTip::showText(help->globalPos(), FromUtf8(timing::DescribeBar(picture_, *bar)),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void Signal_view::keyPressEvent(QKeyEvent *event)
{
    if (picture_.bars.empty())
        return QWidget::keyPressEvent(event);
    // Safe from wrapping round only because an empty list has already returned above.
    const std::size_t last = picture_.bars.size() - 1;
    switch (event->key()) {
    case Qt::Key_Right:
        // The first press of Right picks bar 0, and further presses stop at the last: with 5 bars,
        // index 4 stays 4.
        setCurrentBar(current_ ? std::min(last, *current_ + 1) : 0);
        break;
    case Qt::Key_Left:
        // Left stops at bar 0, and also starts there when no bar is current. The test for zero
        // comes before the subtraction because the index is unsigned.
        setCurrentBar(current_ && *current_ > 0 ? *current_ - 1 : 0);
        break;
    case Qt::Key_Home:
        setCurrentBar(0);
        break;
    case Qt::Key_End:
        setCurrentBar(last);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void Signal_view::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Only the x counts, so a click above or below a bar picks it too. Where BarAt finds no bar,
    // the current one is kept.
    if (const auto bar = timing::BarAt(picture_, usAt(event->position().x())))
        setCurrentBar(bar);
    QWidget::mousePressEvent(event);
}
