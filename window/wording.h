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

// The reason a sentence of its own, as the timing decoder's clauses are not.
inline QString Refused(const QString &reason)
{
    QString sentence = reason;
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return QCoreApplication::translate("Marvolt", "Not converted. ") + sentence;
}

inline QString Check(const QString &warning)
{
    return QCoreApplication::translate("Marvolt", "Converted, but check: ") + warning;
}

} // namespace wording
