// A list of keys through the batch window, as a user gives it: opened as a
// file, or pasted into the input area ("paste"). Prints how long the table
// took to fill and the longest the event loop waited for its turn meanwhile;
// bench/run.sh times the whole process and its peak memory beside the same
// window given an empty list.
#include "batch_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: batch_list FILE [paste]\n");
        return 2;
    }
    const bool paste = argc > 2 && std::strcmp(argv[2], "paste") == 0;
    Batch_form window;
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    if (paste) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        window.convertText(QString::fromUtf8(file.readAll()));
    } else if (!window.openFile(QString::fromLocal8Bit(argv[1]))) {
        return 2;
    }
    const qint64 started = clock.elapsed();
    qint64 longestWait = 0, last = clock.elapsed();
    while (window.converting()) {
        QApplication::processEvents();
        const qint64 now = clock.elapsed();
        longestWait = std::max(longestWait, now - last);
        last = now;
    }
    QApplication::processEvents();
    std::fprintf(stderr,
                 "%d keys (%s): table full after %lld ms, of which %lld ms before the first "
                 "turn of the event loop; longest wait for the loop after that %lld ms\n",
                 window.model()->rowCount(), paste ? "pasted" : "opened",
                 static_cast<long long>(clock.elapsed()), static_cast<long long>(started),
                 static_cast<long long>(longestWait));
    return 0;
}
