// A picture of a key's signal (timing/signal_picture.h): each on time a bar
// on a time axis, coloured by its class at the frame's unit, under the band
// its end should fall in; each bit's two readings above it, bits read
// differently and bursts near a band's edge marked; the once and repeat
// parts and the 45 ms from each frame's start below. Hovering a bar, or
// moving to it with the arrow keys, tells its words, its µs and its class.
#pragma once

#include "timing/signal_picture.h"

#include <QWidget>

#include <optional>

class QPainter;

class Signal_view : public QWidget
{
    Q_OBJECT

public:
    explicit Signal_view(QWidget *parent = nullptr);

    void setPicture(timing::SignalPicture picture);
    [[nodiscard]] const timing::SignalPicture &picture() const { return picture_; }

    // The bar the keyboard is on, and what it tells.
    [[nodiscard]] std::optional<std::size_t> currentBar() const { return current_; }
    void setCurrentBar(std::optional<std::size_t> bar);
    [[nodiscard]] QString describeCurrentBar() const;

    // The whole picture drawn in logical pixels of size() into painter (an
    // SVG generator's, an image's).
    void paintPicture(QPainter &painter) const;
    // Saved as SVG for a name ending in .svg, as PNG at twice the size
    // otherwise; false when it cannot be written.
    bool save(const QString &path) const;

    [[nodiscard]] QSize sizeHint() const override;
    // The x of a time, and back, in the widget's logical pixels.
    [[nodiscard]] double xOf(double us) const;
    [[nodiscard]] double usAt(double x) const;

signals:
    void currentBarChanged(const QString &description);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    timing::SignalPicture picture_;
    std::optional<std::size_t> current_;
};
