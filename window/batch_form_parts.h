// What the batch window's files share: its settings, how it shows the
// core's UTF-8, and the conversion under way.
#pragma once

#include "lists/list_feed.h"
#include "window/batch_form.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSettings>
#include <QString>

#include <string_view>
#include <vector>

namespace batch_form {

inline QSettings Settings()
{
    return QSettings(QStringLiteral("Marvolt"), QStringLiteral("Marvolt"));
}

// The bit count control, as this window's captions and messages name it.
inline QString BitsControlName()
{
    return QCoreApplication::translate("Batch_form", "Bits");
}

inline QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A format's title as a heading: a file type, an item of From.
inline QString Heading(std::string_view title)
{
    QString text = Utf8(title);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace batch_form

struct Batch_form::Job
{
    explicit Job(const lists::ReadOptions &options)
        : feed(options)
    { }

    QByteArray bytes; // shares the window's copy of the list
    qsizetype at = 0;
    lists::ListFeed feed;
    std::vector<KeyTableModel::Row> rows;
    QString source;
    QString notice; // what the reader said of the file as a whole
    // The first line the reader passed over with a warning, and how many
    // it passed over: a stray line beside keys that all converted is no
    // refusal.
    QString firstWarning;
    int warnings = 0;
};
