// The batch window's input area, which keeps an undo history only while its
// text is small. The history of an edit holds the text it replaced, and
// while undo is on the box's document keeps every character it ever held:
// each paste of a list of 100,000 keys over the last one kept another 50 MB,
// never given back. An edit that a large text takes part in, before or
// after, is made with the history off. Even then the document keeps what an
// edit removes until it is emptied, so an edit that replaces or removes the
// whole of a large text empties the box first, or builds it again from what
// is left. A small list is edited, and undone, as in any box.
#pragma once

#include <QPlainTextEdit>

class ListInput : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Characters of the text before or after an edit from which it keeps no
    // history: about 1,300 Pronto lines.
    static constexpr qsizetype kUndoLimit = 256 * 1024;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Whether the edit to come, bringing in so many characters, keeps its
    // history.
    bool keepHistoryFor(qsizetype incoming);
};
