// A row of controls, as a horizontal box lays them out at their preferred
// widths from the left, that goes on to a further line where the window is
// too narrow for it: at 200 % on a small screen the batch window's rows of
// choices and buttons would otherwise be wider than the screen. A label
// kept with its control never ends a line without it, and a gap before a
// control is left out at the start of a line.
#pragma once

#include <QLayout>
#include <QList>

class ControlRow : public QLayout
{
public:
    ControlRow();
    ~ControlRow() override;

    // keepWithNext: no line ends between this control and the next.
    void addControl(QWidget *control, bool keepWithNext = false);
    // Room before the next control, beside the spacing between any two.
    void addGap(int width);

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    // As wide as the widest group of controls that stay on one line.
    [[nodiscard]] QSize minimumSize() const override;
    // Every control on one line.
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        QLayoutItem *item = nullptr;
        bool keepWithNext = false;
        int gap = 0; // before it, unless it starts a line
    };

    // Lays the controls out in rect, or only measures when place is false;
    // the height they take.
    int arrange(const QRect &rect, bool place) const;
    // Between two controls, and between two lines.
    [[nodiscard]] int spacingBetween() const;

    QList<Entry> entries_;
    int pendingGap_ = 0;
};
