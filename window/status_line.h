// The batch window's status line: one line high whatever it says, so that
// the table below never moves under the pointer. A text too long for the
// window is cut with an ellipsis, and its tooltip holds the whole of it.
#pragma once

#include <QLabel>
#include <QString>

class StatusLine : public QLabel
{
public:
    explicit StatusLine(QWidget *parent);

    // The line's text, in red where it says what went wrong. tip, when
    // given, is the tooltip whether or not the text is cut: a list that the
    // line can only begin.
    void setStatus(const QString &text, bool problem, const QString &tip = {});
    void setFullText(QString text, QString tip = {});

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();

    QString full_, tip_;
};
