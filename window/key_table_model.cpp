/*
 * Holds the rows of a converted list and serves them to a Qt view and, as text or keys, to whoever
 * copies or saves them. append and clear keep the two counts and originsDiffer_ in step with
 * rows_, so reading them needs no pass over the list. cellText words the cells for both data and
 * wholeTable, so the screen and the saved table agree. chosenModel_ picks the code column set in
 * bold and the code that codeLines and namedCodeLines write.
 */
#include "window/key_table_model.h"

#include "conversion/pc_code.h"
#include "formats/table.h"
#include "lists/text_lines.h"
#include "window/wording.h"

#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QStyle>

#include <algorithm>
#include <array>
#include <string_view>

using lists::KeySummary;

// The index must be below the size of kRemoteModels; at() throws otherwise.
QString KeyTableModel::modelName(std::size_t model)
{
    const std::string_view name = conversion::kRemoteModels.at(model).name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Needs a running QApplication for the style and fonts. They are fetched once here because data is
// asked again and again while painting. codeFont_ has to be declared before chosenCodeFont_, which
// starts as its copy.
KeyTableModel::KeyTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , codeFont_(QFontDatabase::systemFont(QFontDatabase::FixedFont))
    , chosenCodeFont_(codeFont_)
    , refusedIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical))
    , checkIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
{
    chosenCodeFont_.setBold(true);
}

// A valid parent is a cell, and cells in a flat table have no children, so the answer there is 0.
int KeyTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int KeyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count;
}

// Number cells stay blank for a key not converted, so that its fields are not read as results.
// Note is worded for Refused and Check and blank for other states. Remaining columns are codes:
// FirstCode + 2 asks the key for the code of model 2. The row must exist, or at() throws.
QString KeyTableModel::cellText(int row, int column) const
{
    const KeySummary &key = rows_.at(std::size_t(row)).key;
    const bool converted = key.converted();
    switch (column) {
    case Name:
        return QString::fromStdString(key.name);
    case Origin:
        return QString::fromStdString(key.origin);
    case Bits:
        return converted ? QString::number(key.bits) : QString();
    case Device:
        return converted ? QString::number(key.device) : QString();
    case Subdevice:
        return converted ? QString::number(key.second) : QString();
    case Function:
        return converted ? QString::number(key.function) : QString();
    case Note: {
        const QString note = QString::fromStdString(key.note);
        if (key.status == KeySummary::Status::Refused)
            return wording::Refused(note);
        return key.status == KeySummary::Status::Check ? wording::Check(note) : QString();
    }
    default:
        return QString::fromStdString(key.code(std::size_t(column - FirstCode)));
    }
}

QVariant KeyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= rows_.size())
        return {};
    const KeySummary &key = rows_[std::size_t(index.row())].key;
    const int column = index.column();
    const bool isCode = column >= FirstCode && column < Note;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return cellText(index.row(), column);
    // The name cell carries the note as its tip as well, since the icon stands there. Without a
    // note an invalid QVariant is returned, which means no tip.
    case Qt::ToolTipRole:
        // A long reason is cut at the column's edge; the tip has all of it.
        if (column == Note || column == Name)
            return cellText(index.row(), Note).isEmpty() ? QVariant()
                                                         : QVariant(cellText(index.row(), Note));
        if (column == Origin && !key.origin.empty())
            return cellText(index.row(), Origin);
        return {};
    case Qt::DecorationRole:
        if (column != Name || key.status == KeySummary::Status::Converted)
            return {};
        return key.status == KeySummary::Status::Refused ? refusedIcon_ : checkIcon_;
    // No column is tested here or for the text colour, so the colours run across the whole row.
    case Qt::BackgroundRole:
        if (key.status == KeySummary::Status::Converted)
            return {};
        return key.status == KeySummary::Status::Refused ? wording::kRefusalBackground
                                                         : wording::kWarningBackground;
    case Qt::ForegroundRole:
        if (key.status == KeySummary::Status::Converted)
            return {};
        return key.status == KeySummary::Status::Refused ? wording::kRefusalText
                                                         : wording::kWarningText;
    // Column FirstCode + chosenModel_ gets the bold font and the other code columns the plain one;
    // the rest fall back to the view's font.
    case Qt::FontRole:
        if (!isCode)
            return {};
        return std::size_t(column - FirstCode) == chosenModel_ ? chosenCodeFont_ : codeFont_;
    case Qt::TextAlignmentRole:
        // Relies on the number columns standing together in the enum, from Bits to Function. A
        // column put between them would be aligned right as well.
        if (column >= Bits && column <= Function)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant KeyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Rows are numbered by their line in the list, as the command-line
        // converter reports them.
        if (role == Qt::DisplayRole && std::size_t(section) < rows_.size())
            return QString::number(rows_[std::size_t(section)].key.line);
        return {};
    }
    if (role == Qt::ToolTipRole && section == Subdevice)
        return tr("The second device field: the upper device bits of a 15-bit code, the "
                  "extended field of a 20-bit code");
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return tr("Name");
    case Origin:
        return tr("Origin");
    case Bits:
        return tr("Bits");
    case Device:
        return tr("Device");
    case Subdevice:
        return tr("Subdevice");
    case Function:
        return tr("Function");
    case Note:
        return tr("Note");
    default:
        // Code columns lie between Function and Note and take their captions from the models,
        // untranslated.
        return section > Function && section < Note ? modelName(std::size_t(section - FirstCode))
                                                    : QVariant();
    }
}

void KeyTableModel::clear()
{
    beginResetModel();
    rows_.clear();
    // clear() alone keeps the capacity; this asks for the memory of a long list back.
    rows_.shrink_to_fit();
    // chosenModel_ is not reset, so the next list shows the same code column in bold.
    converted_ = check_ = 0;
    originsDiffer_ = false;
    endResetModel();
}

// Takes the rows over and leaves the caller's vector empty, ready to be filled with the next
// batch.
void KeyTableModel::append(std::vector<Row> &rows)
{
    // With no rows the range below would end before it starts, which beginInsertRows does not
    // allow.
    if (rows.empty())
        return;
    const int first = int(rows_.size());
    // The last row is inclusive: 3 rows added to 10 are announced as 10 to 12.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (Row &row : rows) {
        // Comparing with the first row is enough: if no row differs from it, no two differ. The
        // very first row has nothing to compare with. This must come before the move below, which
        // may empty the origin.
        if (!originsDiffer_ && !rows_.empty() && row.key.origin != rows_.front().key.origin)
            originsDiffer_ = true;
        converted_ += row.key.converted() ? 1 : 0;
        check_ += row.key.status == KeySummary::Status::Check ? 1 : 0;
        rows_.push_back(std::move(row));
    }
    endInsertRows();
    rows.clear();
}

int KeyTableModel::refusedCount() const
{
    // Whatever converted() denies counts as refused: 10 rows with 8 converted give 2.
    return int(rows_.size()) - converted_;
}

void KeyTableModel::setChosenModel(std::size_t model)
{
    if (model == chosenModel_ || model >= conversion::kRemoteModels.size())
        return;
    chosenModel_ = model;
    // Only the fonts change, so views are told of that role alone, over the code columns. An empty
    // table has no last row to name.
    if (!rows_.empty())
        emit dataChanged(index(0, FirstCode), index(int(rows_.size()) - 1, Note - 1),
                         {Qt::FontRole});
}

// One code to a line, the last one ended too. Keys not converted are skipped, so line numbers here
// need not match rows; with none converted the result is empty.
QByteArray KeyTableModel::codeLines() const
{
    QByteArray lines;
    // Only a first guess at the room needed; the array grows if the codes take more.
    lines.reserve(qsizetype(converted_) * 21);
    for (const Row &row : rows_) {
        if (!row.key.converted())
            continue;
        lines += row.key.code(chosenModel_);
        lines += '\n';
    }
    return lines;
}

QByteArray KeyTableModel::namedCodeLines() const
{
    QByteArray lines;
    for (const Row &row : rows_) {
        if (!row.key.converted())
            continue;
        lines += lists::OneCell(row.key.name);
        lines += '\t';
        lines += row.key.code(chosenModel_);
        lines += '\n';
    }
    return lines;
}

std::vector<formats::NamedKey> KeyTableModel::namedKeys() const
{
    std::vector<formats::NamedKey> keys;
    // Exactly the number pushed below, since append counts with the same converted() test.
    keys.reserve(std::size_t(converted_));
    for (const Row &row : rows_) {
        if (!row.key.converted())
            continue;
        // The numbers are given by position, so their order must follow the fields of SircKey,
        // here and in wholeTable.
        keys.push_back(
            {row.key.name, {row.key.bits, row.key.device, row.key.second, row.key.function}});
    }
    return keys;
}

std::string KeyTableModel::wholeTable() const
{
    // A name may hold a tab only in a CSV field in quotes.
    const auto cell = [](const QString &text) {
        // replace works in place, hence the copy of the const text. A tab left in a cell would
        // split it in two.
        return QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')).toStdString();
    };
    // Captions come from headerData, so the file is headed in the same words, translated or not,
    // as the window.
    const auto caption = [this, &cell](int column) {
        return cell(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    };
    // These strings own the text that headings merely views, so they have to stay alive as long as
    // the writer uses the headings. The order is the writer's column order, and the code columns
    // are left out.
    const std::array<std::string, formats::table::kColumns> captions {
        caption(Name),      caption(Origin),   caption(Bits), caption(Device),
        caption(Subdevice), caption(Function), caption(Note)};
    std::array<std::string_view, formats::table::kColumns> headings;
    std::copy(captions.begin(), captions.end(), headings.begin());
    // The window's table is saved whole: a key not converted keeps its row,
    // with the reason, so that the file read back is the list as it was.
    const formats::table::Writer writer(formats::table::RefusedKeys::Kept, originsDiffer_,
                                        headings);
    std::string table;
    writer.AppendHeader(table);
    for (int row = 0; row < int(rows_.size()); ++row) {
        const KeySummary &key = rows_[std::size_t(row)].key;
        const std::string name = cell(cellText(row, Name));
        // Left empty when the origins are all alike, in keeping with the flag given to the writer.
        const std::string origin = originsDiffer_ ? cell(cellText(row, Origin)) : std::string();
        const std::string note = cell(cellText(row, Note));
        // Filled for every row, but handed over only for a converted key; a null pointer tells the
        // writer there are no numbers.
        const conversion::SircKey numbers {key.bits, key.device, key.second, key.function};
        writer.Append({name, origin, key.converted() ? &numbers : nullptr, note}, table);
    }
    return table;
}
