// How the windows put a refusal or a warning to the user, the same in the
// main window's message line and in the batch window's table.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>

namespace wording {

// Fixed light tints with dark text, so that either reads on any desktop
// theme, light or dark.
inline const QColor kRefusalBackground {0xfd, 0xe2, 0xe1};
inline const QColor kRefusalText {0x7a, 0x0c, 0x0c};
inline const QColor kWarningBackground {0xff, 0xf4, 0xcc};
inline const QColor kWarningText {0x5c, 0x44, 0x00};

// The list reader gives its notes as clauses, for a line of the converter
// after FILE:LINE: ("the text has 2 words, ..."), and the conversion core
// gives whole sentences; standing on its own, either ends as a sentence.
inline QString EndedAsSentence(QString text)
{
    const QChar last = text.isEmpty() ? QChar() : text.back();
    if (!text.isEmpty() && last != QLatin1Char('.') && last != QLatin1Char('!')
        && last != QLatin1Char('?'))
        text += QLatin1Char('.');
    return text;
}

inline QString AsSentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return EndedAsSentence(std::move(text));
}

inline QString Refused(const QString &reason)
{
    return QCoreApplication::translate("Marvolt", "Not converted. ") + AsSentence(reason);
}

// After the colon a clause keeps its case.
inline QString Check(const QString &warning)
{
    return QCoreApplication::translate("Marvolt", "Converted, but check: ")
        + EndedAsSentence(warning);
}

} // namespace wording
