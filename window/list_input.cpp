#include "window/list_input.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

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
    const QString text = source->hasText() ? source->text() : QString();
    if (keepHistoryFor(text.size())) {
        QPlainTextEdit::insertFromMimeData(source);
        keepHistoryFor(0);
        return;
    }
    QTextCursor cursor = textCursor();
    if (cursor.selectionStart() == 0 && cursor.selectionEnd() >= document()->characterCount() - 1)
        clear();
    else if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
    startFilling(text);
}

void ListInput::fillWith(const QString &text)
{
    if (filling())
        endFilling();
    if (text.size() < kUndoLimit) {
        setPlainText(text);
        keepHistoryFor(0);
        emit filled();
        return;
    }
    clear();
    keepHistoryFor(text.size());
    startFilling(text);
    // As after setPlainText, the cursor is at the start once the text is in.
    cursorToStart_ = true;
}

void ListInput::finishFilling()
{
    while (filling())
        fillSlice();
}

bool ListInput::keepHistoryFor(qsizetype incoming)
{
    const bool small = document()->characterCount() + incoming < kUndoLimit;
    if (isUndoRedoEnabled() != small)
        setUndoRedoEnabled(small);
    return small;
}

void ListInput::startFilling(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!filling())
        wasReadOnly_ = isReadOnly();
    fill_ = text;
    fillAt_ = 0;
    fillPosition_ = textCursor().position();
    setReadOnly(true);
    fillSlice();
}

void ListInput::fillSlice()
{
    if (!filling())
        return;
    // A slice ends after a line end where it can; never between a CR and its
    // LF, which go in as one line end, nor inside a surrogate pair.
    qsizetype end = std::min(fill_.size(), fillAt_ + kSliceCharacters);
    if (end < fill_.size()) {
        const qsizetype lineEnd = fill_.lastIndexOf(QLatin1Char('\n'), end - 1);
        if (lineEnd >= fillAt_)
            end = lineEnd + 1;
        else if (fill_.at(end - 1) == QLatin1Char('\r') || fill_.at(end - 1).isHighSurrogate())
            --end;
    }
    QTextCursor cursor(document());
    cursor.setPosition(fillPosition_);
    cursor.insertText(QStringView(fill_).mid(fillAt_, end - fillAt_).toString());
    fillPosition_ = cursor.position();
    fillAt_ = end;
    if (filling()) {
        QTimer::singleShot(0, this, &ListInput::fillSlice);
        return;
    }
    if (cursorToStart_)
        cursor.setPosition(0);
    setTextCursor(cursor);
    ensureCursorVisible();
    endFilling();
    emit filled();
}

void ListInput::endFilling()
{
    fill_.clear();
    fillAt_ = 0;
    cursorToStart_ = false;
    setReadOnly(wasReadOnly_);
    keepHistoryFor(0);
}
