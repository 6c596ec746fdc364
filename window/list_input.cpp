#include "window/list_input.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void ListInput::keyPressEvent(QKeyEvent *event)
{
    const bool wasLarge = !keepHistoryFor(event->text().size());
    QPlainTextEdit::keyPressEvent(event);
    // Typing over, or deleting, most of a large text: what is left is
    // small enough to build again at once.
    if (wasLarge && document()->characterCount() < kUndoLimit) {
        const int position = textCursor().position();
        setPlainText(toPlainText());
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min(position, document()->characterCount() - 1));
        setTextCursor(cursor);
    }
    keepHistoryFor(0);
}

void ListInput::insertFromMimeData(const QMimeData *source)
{
    if (!keepHistoryFor(source->hasText() ? source->text().size() : 0)) {
        const QTextCursor cursor = textCursor();
        if (cursor.selectionStart() == 0
            && cursor.selectionEnd() >= document()->characterCount() - 1)
            clear();
    }
    QPlainTextEdit::insertFromMimeData(source);
    keepHistoryFor(0);
}

bool ListInput::keepHistoryFor(qsizetype incoming)
{
    const bool small = document()->characterCount() + incoming < kUndoLimit;
    if (isUndoRedoEnabled() != small)
        setUndoRedoEnabled(small);
    return small;
}
