// The batch window's input area, which keeps an undo history only while its
// text is small. The history of an edit holds the text it replaced, and
// while undo is on the box's document keeps every character it ever held:
// each paste of a list of 100,000 keys over the last one kept another 50 MB,
// never given back. An edit that a large text takes part in, before or
// after, is made with the history off. Even then the document keeps what an
// edit removes until it is emptied, so an edit that replaces or removes the
// whole of a large text empties the box first, or builds it again from what
// is left. A small list is edited, and undone, as in any box.
//
// A large text goes in by slices, between which the event loop runs: Qt
// takes about 25 ms a megabyte to put text into the box, so a list of
// 100,000 keys put in at once would freeze the window for half a second.
// The box is read-only until the last slice is in.
#pragma once

#include <QPlainTextEdit>
#include <QString>

class ListInput : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    // Characters of the text before or after an edit from which it keeps no
    // history: about 1,300 Pronto lines.
    static constexpr qsizetype kUndoLimit = 256 * 1024;
    // Characters put in at a time, a few milliseconds' work.
    static constexpr qsizetype kSliceCharacters = 128 * 1024;

    // The whole text replaced by this one, as setPlainText does, by slices
    // when it is large; filled() says when it is all in.
    void fillWith(const QString &text);
    // Whether slices of a text are still to go in.
    [[nodiscard]] bool filling() const { return fillAt_ < fill_.size(); }
    // The slices still to go in, put in at once: before the text is read.
    void finishFilling();

signals:
    // The last slice of a text is in (at once for a small text).
    void filled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Whether the edit to come, bringing in so many characters, keeps its
    // history.
    bool keepHistoryFor(qsizetype incoming);
    // text goes in at the cursor's place, in slices.
    void startFilling(const QString &text);
    void fillSlice();
    void endFilling();

    QString fill_;
    qsizetype fillAt_ = 0;
    int fillPosition_ = 0; // where the next slice goes in the document
    bool wasReadOnly_ = false;
    bool cursorToStart_ = false; // once the text is in, as setPlainText leaves it
};
