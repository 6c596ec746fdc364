// The Pronto Convert action on a shown window (offscreen): one click, with
// and without the repaint that follows it; and a 5 MB line pasted into the
// Pronto box with Ctrl+V, until the event loop is idle again.
#include "window/main_form.h"

#include "conversion/testing/sirc_pronto.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

struct Shown
{
    Main_form window;
    QPushButton *command1;

    explicit Shown(const conversion::Text &prontoText)
    {
        window.show();
        QApplication::processEvents();
        window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))
            ->setPlainText(QString::fromStdU32String(prontoText));
        command1 = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    }
};

void BM_ProntoClick(benchmark::State &state)
{
    Shown shown(conversion::testing::SircPronto({20, 26, 73, 100}));
    for (auto _ : state)
        shown.command1->click();
}
BENCHMARK(BM_ProntoClick)->Unit(benchmark::kMicrosecond);

// Two codes in turn, so that every click changes what the boxes show, and the
// paint of what changed, as the event loop does it after the click.
void BM_ProntoClickAndRepaint(benchmark::State &state)
{
    Shown shown(conversion::testing::SircPronto({20, 26, 73, 100}));
    auto *text1 = shown.window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    const QString codes[] = {
        QString::fromStdU32String(conversion::testing::SircPronto({20, 26, 73, 100})),
        QString::fromStdU32String(conversion::testing::SircPronto({12, 1, 0, 21})),
    };
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text1->setPlainText(codes[turn ^= 1]);
        QApplication::processEvents();
        state.ResumeTiming();
        shown.command1->click();
        QApplication::processEvents(); // the update requests: paints the changed boxes
    }
}
BENCHMARK(BM_ProntoClickAndRepaint)->Unit(benchmark::kMicrosecond);

// Everything painted again, as when the window is uncovered.
void BM_WholeWindowRepaint(benchmark::State &state)
{
    Shown shown(conversion::testing::SircPronto({20, 26, 73, 100}));
    shown.command1->click();
    for (auto _ : state)
        shown.window.repaint();
}
BENCHMARK(BM_WholeWindowRepaint)->Unit(benchmark::kMicrosecond);

// A page pasted by mistake: a Pronto code over and over on one 5 MB line,
// pasted over itself. The whole iteration is one stretch in which the window
// does not answer, so its time is the stall a user sees.
void BM_FiveMegabytePaste(benchmark::State &state)
{
    Shown shown(conversion::testing::SircPronto({20, 26, 73, 100}));
    const QString code = QString::fromStdU32String(conversion::testing::SircPronto({12, 1, 0, 21}));
    QString line;
    while (line.size() < 5 * 1000 * 1000)
        line += code + QLatin1Char(' ');
    QApplication::clipboard()->setText(line);
    auto *text1 = shown.window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    text1->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        // What Ctrl+A and Ctrl+V in the box do.
        text1->selectAll();
        text1->paste();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_FiveMegabytePaste)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the same paste into a bare box of the Pronto box's size and
// wrapping, in a window of its own.
void BM_FiveMegabytePasteIntoBareBox(benchmark::State &state)
{
    QPlainTextEdit box;
    box.resize(569, 43);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.show();
    const QString code = QString::fromStdU32String(conversion::testing::SircPronto({12, 1, 0, 21}));
    QString line;
    while (line.size() < 5 * 1000 * 1000)
        line += code + QLatin1Char(' ');
    QApplication::clipboard()->setText(line);
    box.setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        box.selectAll();
        box.paste();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_FiveMegabytePasteIntoBareBox)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
