/*
 * Sizes a table's rows and columns once from font metrics, then turns key presses into two
 * actions: copying the selected cells as text, and reporting the current row through onChosen. The
 * model supplies the cell text and captions; other keys go on to QTableView.
 */
#include "window/key_table_view.h"

#include "conversion/pc_code.h"
#include "window/key_table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

KeyTableView::KeyTableView(KeyTableModel *model, QWidget *parent)
    : QTableView(parent)
{
    // Must come before the resizing below: a header has no sections to resize until the view has a
    // model.
    setModel(model);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of from cell to cell.
    setTabKeyNavigation(false);
    // Rows of one height: the view then lays out 100,000 of them without
    // measuring each.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *header = horizontalHeader();
    header->setStretchLastSection(true);
    const QFontMetrics text = fontMetrics();
    header->resizeSection(KeyTableModel::Name, text.horizontalAdvance(QLatin1Char('M')) * 10);
    for (int column = KeyTableModel::Bits; column <= KeyTableModel::Function; ++column)
        header->resizeSection(
            column,
            text.horizontalAdvance(
                model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
                + 24);
    QFont bold = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    bold.setBold(true);
    const int codeWidth = QFontMetrics(bold).horizontalAdvance(QString(20, QLatin1Char('0'))) + 10;
    // With three models this ends at FirstCode + 2, just before Note; a fourth would run into that
    // column.
    for (std::size_t code = 0; code < conversion::kRemoteModels.size(); ++code)
        header->resizeSection(KeyTableModel::FirstCode + int(code), codeWidth);
}

void KeyTableView::copySelection() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    // The first range replaces both starting values. Ranges over rows 2 to 3 and row 7 give 2 to
    // 7; rows 4 to 6 then add no line.
    int top = std::numeric_limits<int>::max(), bottom = -1;
    for (const QItemSelectionRange &range : selection->selection()) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
    }
    QString text;
    const int columns = model()->columnCount();
    for (int row = top; row <= bottom; ++row) {
        QString line;
        bool any = false;
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model()->index(row, column);
            if (!selection->isSelected(index) || isColumnHidden(column))
                continue;
            // Tests any, not whether line is empty, so an empty first cell still gets its tab.
            if (any)
                line += QLatin1Char('\t');
            // A tab inside a cell would split it into two columns when pasted.
            line += index.data().toString().replace(QLatin1Char('\t'), QLatin1Char(' '));
            any = true;
        }
        if (any)
            text += line + QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(text);
}

void KeyTableView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copySelection();
        event->accept();
        return;
    }
    // Calling an empty std::function throws, so without onChosen the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && onChosen) {
        onChosen(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
