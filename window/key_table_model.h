// The batch window's table: one row per key of a list, in the list's order.
//
// A model over compact summaries rather than a widget per cell, so that a
// list of 100,000 keys costs a few megabytes and the view draws only the
// rows on screen.
#pragma once

#include "formats/listed_key.h"
#include "lists/key_summary.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KeyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Origin, where the key came from, is for a file that mixes remotes or
    // formats: the window shows it only when originsDiffer().
    enum Column {
        Name,
        Origin,
        Bits,
        Device,
        Subdevice,
        Function,
        FirstCode,
        Note = FirstCode + 3,
        Count
    };

    struct Row
    {
        lists::KeySummary key;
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
    // Every converted key by its name and numbers, in order: what a format's
    // writer takes.
    [[nodiscard]] std::vector<formats::NamedKey> namedKeys() const;
    [[nodiscard]] int convertedCount() const { return converted_; }
    [[nodiscard]] int checkCount() const { return check_; }
    [[nodiscard]] int refusedCount() const;
    // Two keys of the list came from different remotes or formats.
    [[nodiscard]] bool originsDiffer() const { return originsDiffer_; }

    // A cell as the table shows it.
    [[nodiscard]] QString cellText(int row, int column) const;
    // Every row, refused ones too, as the table shows it (the origin only
    // where originsDiffer()), under its columns' captions: the table a save
    // writes, in UTF-8.
    [[nodiscard]] std::string wholeTable() const;

private:
    std::vector<Row> rows_;
    std::size_t chosenModel_ = 0;
    int converted_ = 0, check_ = 0;
    bool originsDiffer_ = false;
    QFont codeFont_, chosenCodeFont_;
    QIcon refusedIcon_, checkIcon_;
};
