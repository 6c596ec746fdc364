// From process start to the window shown, then out: the program's own
// window, or with BARE_WINDOW an empty window of the same size to compare,
// or with BARE_LABEL one that shows a line of text (and so, like any window
// with text, loads the desktop's fonts).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#ifndef BARE_WINDOW
#include "window/main_form.h"
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef BARE_WINDOW
    QWidget window;
    window.resize(601, 531);
#ifdef BARE_LABEL
    QLabel label(QStringLiteral("Convert"), &window);
#endif
#else
    Main_form window;
#endif
    window.show();
    // Shown means exposed and painted once.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    return 0;
}
