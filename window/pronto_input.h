// The main window's Pronto box, which cuts each line of a paste or a drop
// to a length no code comes near. Qt lays out a line of a box whole, and a
// line of megabytes (a file's bytes pasted by mistake, a log with no line
// ends) would freeze the window for a second or more; no reading looks
// past the first 65,536 characters of the box in any case.
#pragma once

#include <QPlainTextEdit>

class ProntoInput : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    static constexpr qsizetype kLongestLine = 64 * 1024;

signals:
    // Lines of a paste or a drop were cut to kLongestLine characters.
    void linesCut(qsizetype lines);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
