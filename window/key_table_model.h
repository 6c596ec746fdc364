// The batch window's table: one row per key of a list, in the list's order.
//
// A model over compact summaries rather than a widget per cell, so that a
// list of 100,000 keys costs a few megabytes and the view draws only the
// rows on screen.
#pragma once

#include "key_summary.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>

#include <cstddef>
#include <cstdint>
#include <vector>

class KeyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Bits, Device, Subdevice, Function, FirstCode, Note = FirstCode + 3, Count };

    // A key and where its line lies in the text it was read from.
    struct Row
    {
        lists::KeySummary key;
        std::uint32_t offset = 0, length = 0;
    };

    explicit KeyTableModel(QObject *parent = nullptr);

    // "NX7000" for the model labelled "NX7000 Code".
    [[nodiscard]] static QString modelName(std::size_t model);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

    void clear();
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    // Rows at the end, moved out of rows.
    void append(std::vector<Row> &rows);
    [[nodiscard]] const Row &row(int row) const { return rows_.at(std::size_t(row)); }

    // The model whose code column stands out, and whose codes codeLines gives.
    void setChosenModel(std::size_t model);
    [[nodiscard]] std::size_t chosenModel() const { return chosenModel_; }

    // The chosen model's code of every converted key, a line each, in order:
    // what goes into the remote's text file.
    [[nodiscard]] QByteArray codeLines() const;
    // The same lines, each after its key's name and a tab (UTF-8), for a list
    // of one's own in which each code can be told by its key.
    [[nodiscard]] QByteArray namedCodeLines() const;
    [[nodiscard]] int convertedCount() const { return converted_; }
    [[nodiscard]] int checkCount() const { return check_; }
    [[nodiscard]] int refusedCount() const;

    // Cells as the table shows them, tab-separated, a line per row.
    [[nodiscard]] QString cellText(int row, int column) const;
    [[nodiscard]] QByteArray headerLine() const;
    void appendTableLine(int row, QByteArray &to) const;

private:
    std::vector<Row> rows_;
    std::size_t chosenModel_ = 0;
    int converted_ = 0, check_ = 0;
    QFont codeFont_, chosenCodeFont_;
    QIcon refusedIcon_, checkIcon_;
};
