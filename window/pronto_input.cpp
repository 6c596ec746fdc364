/*
 * Shortens overlong lines on their way into the box: text with such a line is rebuilt and inserted
 * as plain text, linesCut then says how many were cut, and anything else goes to the base class
 * unchanged.
 */
#include "window/pronto_input.h"

#include <QMimeData>
#include <QStringView>

void ProntoInput::insertFromMimeData(const QMimeData *source)
{
    const QString text = source->hasText() ? source->text() : QString();
    // A text within the limit has no line over it, and data without text gives size 0 here.
    if (text.size() <= kLongestLine)
        return QPlainTextEdit::insertFromMimeData(source);
    QString kept;
    kept.reserve(text.size());
    qsizetype cut = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        if (line.size() > kLongestLine) {
            // Never between the halves of a character outside the BMP.
            qsizetype length = kLongestLine;
            if (line[length - 1].isHighSurrogate())
                --length;
            line = line.first(length);
            ++cut;
        }
        kept += line;
        if (end < text.size())
            kept += QLatin1Char('\n');
        start = end + 1;
    }
    if (cut == 0)
        return QPlainTextEdit::insertFromMimeData(source);
    insertPlainText(kept);
    emit linesCut(cut);
}
