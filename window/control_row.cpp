#include "window/control_row.h"

#include <QGuiApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

ControlRow::ControlRow()
{
    setContentsMargins(0, 0, 0, 0);
}

ControlRow::~ControlRow()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ControlRow::addControl(QWidget *control, bool keepWithNext)
{
    addWidget(control); // through addItem
    entries_.last().keepWithNext = keepWithNext;
}

void ControlRow::addGap(int width)
{
    pendingGap_ += width;
}

void ControlRow::addItem(QLayoutItem *item)
{
    entries_.append({item, false, pendingGap_});
    pendingGap_ = 0;
    invalidate();
}

int ControlRow::count() const
{
    return int(entries_.size());
}

QLayoutItem *ControlRow::itemAt(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_.at(index).item : nullptr;
}

QLayoutItem *ControlRow::takeAt(int index)
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    QLayoutItem *item = entries_.takeAt(index).item;
    invalidate();
    return item;
}

Qt::Orientations ControlRow::expandingDirections() const
{
    return {};
}

bool ControlRow::hasHeightForWidth() const
{
    return true;
}

int ControlRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

int ControlRow::spacingBetween() const
{
    // The spacing of the layout it lies in, as a box layout in its place
    // would space its controls (6 pixels when that gives none).
    const int set = spacing();
    return set >= 0 ? set : 6;
}

QSize ControlRow::minimumSize() const
{
    const int spacing = spacingBetween();
    int widest = 0, tallest = 0, group = 0;
    bool inGroup = false;
    for (const Entry &entry : entries_) {
        if (entry.item->isEmpty())
            continue;
        const QSize hint = entry.item->sizeHint();
        group += (inGroup ? spacing + entry.gap : 0) + hint.width();
        tallest = std::max(tallest, hint.height());
        inGroup = entry.keepWithNext;
        if (!inGroup) {
            widest = std::max(widest, group);
            group = 0;
        }
    }
    widest = std::max(widest, group);
    const QMargins margins = contentsMargins();
    return QSize(widest, tallest).grownBy(margins);
}

QSize ControlRow::sizeHint() const
{
    const int spacing = spacingBetween();
    int width = 0, tallest = 0;
    bool first = true;
    for (const Entry &entry : entries_) {
        if (entry.item->isEmpty())
            continue;
        const QSize hint = entry.item->sizeHint();
        width += (first ? 0 : spacing + entry.gap) + hint.width();
        tallest = std::max(tallest, hint.height());
        first = false;
    }
    return QSize(width, tallest).grownBy(contentsMargins());
}

void ControlRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ControlRow::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int spacing = spacingBetween();
    const Qt::LayoutDirection direction
        = parentWidget() ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();

    // The shown controls in groups that a line never ends inside.
    struct Group
    {
        qsizetype first = 0, end = 0; // entries
        int gap = 0, width = 0, height = 0;
    };
    QList<Group> groups;
    bool inGroup = false;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Entry &entry = entries_.at(i);
        if (entry.item->isEmpty())
            continue;
        const QSize hint = entry.item->sizeHint();
        if (!inGroup)
            groups.append({i, i, entry.gap, -spacing - entry.gap, 0});
        Group &group = groups.last();
        group.end = i + 1;
        group.width += spacing + entry.gap + hint.width();
        group.height = std::max(group.height, hint.height());
        inGroup = entry.keepWithNext;
    }

    int top = area.top();
    const auto placeLine = [&](qsizetype first, qsizetype end, int height) {
        if (!place)
            return;
        int x = area.left();
        bool lineStart = true;
        for (qsizetype g = first; g < end; ++g) {
            for (qsizetype i = groups.at(g).first; i < groups.at(g).end; ++i) {
                const Entry &entry = entries_.at(i);
                if (entry.item->isEmpty())
                    continue;
                if (!lineStart)
                    x += spacing + entry.gap;
                lineStart = false;
                const int width = entry.item->sizeHint().width();
                entry.item->setGeometry(
                    QStyle::visualRect(direction, area, QRect(x, top, width, height)));
                x += width;
            }
        }
    };
    qsizetype lineFirst = 0;
    int lineWidth = 0, lineHeight = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const Group &group = groups.at(g);
        const bool lineStart = g == lineFirst;
        if (!lineStart && lineWidth + spacing + group.gap + group.width > area.width()) {
            placeLine(lineFirst, g, lineHeight);
            top += lineHeight + spacing;
            lineFirst = g;
            lineWidth = group.width;
            lineHeight = group.height;
            continue;
        }
        lineWidth += (lineStart ? 0 : spacing + group.gap) + group.width;
        lineHeight = std::max(lineHeight, group.height);
    }
    placeLine(lineFirst, groups.size(), lineHeight);
    const QMargins margins = contentsMargins();
    return top + lineHeight - area.top() + margins.top() + margins.bottom();
}
