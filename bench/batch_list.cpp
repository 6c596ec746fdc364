// A list of keys through the batch window, as a user gives it: opened as a
// file, or pasted into the input area and converted ("paste"). Prints how
// long the box and then the table took to fill and the longest the event
// loop waited for its turn meanwhile;
// bench/run.sh times the whole process and its peak memory beside the same
// window given an empty list. "repaste N" pastes the list through the
// clipboard N times over itself, converting each time, and prints the
// resident memory after each: a box that kept what each paste replaced
// would grow by the list's size every time.
#include "window/batch_form.h"
#include "window/list_input.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The process's resident memory now, in KiB, from /proc.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

void WaitUntilConverted(const Batch_form &window)
{
    while (window.converting())
        QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: batch_list FILE [paste | repaste COUNT]\n");
        return 2;
    }
    const bool paste = argc > 2 && std::strcmp(argv[2], "paste") == 0;
    Batch_form window;
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();

    if (argc > 3 && std::strcmp(argv[2], "repaste") == 0) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        QApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
        auto *input = window.findChild<QPlainTextEdit *>(QStringLiteral("listInput"));
        std::fprintf(stderr, "before the first paste: %ld KiB resident\n", ResidentKiB());
        for (int time = 1, times = std::atoi(argv[3]); time <= times; ++time) {
            // What Ctrl+A, Ctrl+V and Ctrl+Return do.
            input->selectAll();
            input->paste();
            window.convert();
            WaitUntilConverted(window);
            std::fprintf(stderr, "after paste %d: %d keys, %ld KiB resident\n", time,
                         window.model()->rowCount(), ResidentKiB());
        }
        return 0;
    }

    QElapsedTimer clock;
    if (paste) {
        // As a user pastes a list: Ctrl+V in the input area, and Convert
        // (Ctrl+Return) once the box holds it. The text is on the clipboard
        // before the clock starts; only the clipboard keeps it then.
        {
            QFile file(QString::fromLocal8Bit(argv[1]));
            if (!file.open(QIODevice::ReadOnly))
                return 2;
            QApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
        }
        auto *input = window.findChild<ListInput *>(QStringLiteral("listInput"));
        input->setFocus();
        QApplication::processEvents();
        clock.start();
        input->paste();
        const qint64 pasted = clock.elapsed();
        qint64 longestWait = 0, last = pasted;
        while (input->filling()) {
            QApplication::processEvents();
            const qint64 now = clock.elapsed();
            longestWait = std::max(longestWait, now - last);
            last = now;
        }
        QApplication::processEvents();
        std::fprintf(stderr,
                     "pasted into the box after %lld ms, of which %lld ms before the first turn "
                     "of the event loop; longest wait for the loop after that %lld ms\n",
                     static_cast<long long>(clock.elapsed()), static_cast<long long>(pasted),
                     static_cast<long long>(longestWait));
        clock.start();
        window.convert();
    } else {
        clock.start();
        if (!window.openFile(QString::fromLocal8Bit(argv[1])))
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
                 "turn of the event loop; longest wait for the loop after that %lld ms; "
                 "longest blocking stretch %lld ms\n",
                 window.model()->rowCount(), paste ? "pasted" : "opened",
                 static_cast<long long>(clock.elapsed()), static_cast<long long>(started),
                 static_cast<long long>(longestWait),
                 static_cast<long long>(std::max(started, longestWait)));
    return 0;
}
