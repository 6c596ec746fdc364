// The batch window's view of its table: rows of one height, so that it lays
// out 100,000 of them without measuring each, and columns as wide as what
// they hold. Ctrl+C copies every selected cell, tab-separated, a line per
// row, as spreadsheets take them; Return on a row chooses it as a
// double-click does.
#pragma once

#include <QTableView>

#include <functional>

class KeyTableModel;

class KeyTableView : public QTableView
{
public:
    KeyTableView(KeyTableModel *model, QWidget *parent);

    // Called with the row chosen by Return.
    std::function<void(int)> onChosen;

    void copySelection() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
