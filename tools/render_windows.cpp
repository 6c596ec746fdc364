// Saves pictures of the main window and the batch window, on a light and a
// dark palette, for a person to look over after a change to either window
// (and for the picture in the README). It checks nothing: the window tests
// do that.
//   render_windows DIR
// Run it on a display, or with QT_QPA_PLATFORM=offscreen, or under
// tools/with-xvfb.sh for the look of a real X server.
#include "window/batch_form.h"
#include "window/key_table_model.h"
#include "window/main_form.h"

#include "conversion/sirc_frame.h"
#include "conversion/testing/sirc_pronto.h"
#include "window/testing/dark_palette.h"
#include "window/testing/event_loop_idle.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

using conversion::SircKey;

namespace {

QString Pronto(const SircKey &key)
{
    return QString::fromStdU32String(conversion::testing::SircPronto(key));
}

// A 12-bit key at 38 kHz (word 2 006D), as a learning remote writes it:
// its 0 bursts of 600 us are 0017, which the main window reads as 1s.
QString Pronto38(unsigned function, unsigned device)
{
    QString text = "0000 006D 0000 000D 005B 0017";
    const unsigned value = conversion::FrameBits({12, device, 0, function});
    for (int bit = 0; bit < 12; ++bit)
        text += QString((value >> bit) & 1 ? " 002E" : " 0017") + (bit == 11 ? " 0400" : " 0017");
    return text;
}

// An NEC code as it is published: 38 kHz, a lead-in of 9 ms on, 4.5 ms off.
const QString kNec = QStringLiteral(
    "0000 006D 0022 0002 0156 00AB 0015 0015 0015 0040 0015 0040 0015 0015 0015 0040 0015 0015 "
    "0015 0040 0015 0015 0015 0015 0015 0040 0015 0015 0015 0040 0015 0015 0015 0040 0015 0015 "
    "0015 0015 0015 0040 0015 0015 0015 0040 0015 0040 0015 0015 0015 0015 0015 0040 0015 0015 "
    "0015 0040 0015 0040 0015 0015 0015 0040 0015 0040 0015 0040 0015 0040 0015 0040 0015 05F7 "
    "0156 0055 0015 0E47");

// A 15-bit code that sends 11 pairs once, then its repeated frame from word 27.
QString WithOncePart(const SircKey &key)
{
    QString text = QStringLiteral("0000 0067 000B 0010 0060 0018");
    for (int pair = 0; pair < 10; ++pair)
        text += QStringLiteral(" 0018 0018");
    return text + Pronto(key).mid(19);
}

// A learned code: key's text with the ON words of the given bits (counted
// from 1) replaced, as a learning remote measures a 0.
QString WithOnWords(const SircKey &key, const QList<std::pair<int, QString>> &onWords)
{
    QString text = Pronto(key);
    for (const auto &[bit, word] : onWords)
        text.replace((2 * bit + 5 - 1) * 5, 4, word);
    return text;
}

// A 20-bit code of all 0s with a short burst in every other bit, each of its
// own length, and a word too many for its header.
QString ScatteredShortBursts()
{
    QList<std::pair<int, QString>> scattered;
    for (int bit = 1; bit <= 19; bit += 2) {
        const int burst = 0x11 + bit / 2 + (bit > 13 ? 2 : 0); // past 0018 and 0019
        scattered.append({bit, QStringLiteral("%1").arg(burst, 4, 16, QLatin1Char('0')).toUpper()});
    }
    return WithOnWords({20, 0, 0, 0}, scattered) + " 0018";
}

// A 20-bit code written at 38 kHz, where 600 us is 0017 and 1200 us 002E:
// function 64, device 4, extension 48.
QString At38kHz()
{
    const unsigned frame = conversion::FrameBits({20, 4, 48, 64});
    QString text = QStringLiteral("0000 006D 0000 0015 005B 0017");
    for (int bit = 1; bit <= 20; ++bit)
        text += (frame >> (bit - 1) & 1 ? QStringLiteral(" 002E") : QStringLiteral(" 0017"))
            + (bit == 20 ? QStringLiteral(" 0300") : QStringLiteral(" 0017"));
    return text;
}

// A lircd.conf of two Sony remotes, one of 12 bits and one of 15.
QString LircFile()
{
    const QString timings = "  flags SPACE_ENC|CONST_LENGTH\n  eps 30\n  aeps 100\n"
                            "  header 2400 600\n  one 1200 600\n  zero 600 600\n"
                            "  gap 45000\n  frequency 40000\n";
    return "# Two remotes of one room\n"
           "begin remote\n  name Sony_TV\n  bits 12\n"
        + timings
        + "  begin codes\n    KEY_POWER 0xA90\n    KEY_MUTE 0x290\n  end codes\nend remote\n\n"
          "begin remote\n  name Sony_VCR\n  bits 15\n"
        + timings + "  begin codes\n    KEY_POWER 0x540C\n  end codes\nend remote\n";
}

[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "render_windows: %s\n", qPrintable(what));
    std::exit(1);
}

// What a user's input set going: every event it led to handled.
void Settle()
{
    const window_testing::IdleReport report = window_testing::RunUntilIdle();
    if (!report.idle)
        Fail(report.problem);
}

template <typename T> T *Child(QWidget *window, const QString &name)
{
    auto *child = window->findChild<T *>(name);
    if (!child)
        Fail("no " + name);
    return child;
}

void Show(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        Fail("a window was never shown");
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        Fail("a window was never made active");
    Settle();
}

void Save(QWidget *window, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name + ".png");
    if (!window->grab().save(path))
        Fail("cannot save " + path);
    std::printf("%s\n", qPrintable(path));
}

void Paste(QWidget *into, const QString &text)
{
    QApplication::clipboard()->setText(text);
    into->setFocus();
    QTest::keySequence(into, QKeySequence::SelectAll);
    QTest::keySequence(into, QKeySequence::Paste);
    Settle();
}

void Click(QWidget *window, const QString &button)
{
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
    Settle();
}

void ConvertPronto(Main_form &main, const QString &text)
{
    Paste(Child<QPlainTextEdit>(&main, "Text1"), text);
    Click(&main, "Command1");
}

void ConvertDecimal(Main_form &main, const QString &device, const QString &second,
                    const QString &function, const QString &variant)
{
    for (const auto &[number, typed] :
         {std::pair {65, device}, std::pair {66, second}, std::pair {67, function}}) {
        auto *box = Child<QLineEdit>(&main, QStringLiteral("Text%1").arg(number));
        box->selectAll();
        box->del();
        QTest::keyClicks(box, typed);
    }
    auto *combo = Child<QComboBox>(&main, "Combo1");
    combo->setEditText(QString());
    QTest::keyClicks(combo, variant);
    Settle();
    Click(&main, "Command2");
}

void RenderMainWindow(const QString &dir, const QString &palette)
{
    auto main = std::make_unique<Main_form>();
    Show(main.get());
    ConvertPronto(*main, Pronto({20, 26, 73, 100}));
    ConvertDecimal(*main, "26", "73", "100", "Sony 20");
    Save(main.get(), dir, "converted-" + palette);
    // The panel below the layout, drawn whole as its page is (the window
    // shows it a scroll away on a small screen).
    Click(main.get(), "KeyPanelButton");
    Save(Child<QWidget>(main.get(), "Page"), dir, "key-panel-" + palette);
    ConvertPronto(*main, WithOnWords({15, 16, 1, 26}, {{1, "0017"}, {9, "001A"}, {14, "0017"}}));
    Save(Child<QWidget>(main.get(), "KeyPanel"), dir, "key-panel-learned-" + palette);
    ConvertPronto(*main, Pronto({20, 26, 73, 100}));
    main = std::make_unique<Main_form>();
    Show(main.get());
    const std::pair<QString, QString> shown[] = {
        {"refused", Pronto({20, 31, 255, 127}).replace(15, 4, "0011")},
        {"warning", Pronto({20, 26, 73, 100}).insert(40, ' ')},
        {"tidy-refused", "Sony TV Power: " + Pronto({12, 1, 0, 21})},
        {"once-part", WithOncePart({15, 4, 5, 58})},
        {"not-sirc", kNec},
    };
    for (const auto &[name, text] : shown) {
        ConvertPronto(*main, text);
        Save(main.get(), dir, name + "-" + palette);
    }
    ConvertDecimal(*main, "100", "7", "200", "Sony 12");
    Save(main.get(), dir, "outside-frame-" + palette);
    const std::pair<QString, QString> learned[] = {
        {"short-bursts-38kHz", At38kHz()},
        {"short-bursts-learned",
         WithOnWords({15, 16, 1, 26}, {{1, "0017"}, {9, "001A"}, {14, "0017"}})},
        {"short-bursts-longest", ScatteredShortBursts()},
        {"code-line", "02040500003A00000083"},
    };
    for (const auto &[name, text] : learned) {
        ConvertPronto(*main, text);
        Save(main.get(), dir, name + "-" + palette);
    }
    Click(main.get(), "DecimalStepButton");
    Save(main.get(), dir, "code-line-converted-" + palette);
    ConvertPronto(*main, "01010000001500000004");
    Save(main.get(), dir, "code-line-refused-" + palette);
}

Batch_form *OpenBatch(Main_form &main)
{
    QTest::keyClick(&main, Qt::Key_B, Qt::ControlModifier);
    Settle();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *batch = qobject_cast<Batch_form *>(window); batch && batch->isVisible())
            return batch;
    Fail("Ctrl+B opened no batch window");
}

void WaitUntilConverted(Batch_form *batch)
{
    for (int waited = 0; batch->converting(); waited += 10) {
        if (waited > 60000)
            Fail("the list was never converted");
        QTest::qWait(10);
    }
    Settle();
}

void ConvertList(Batch_form *batch, const QString &list)
{
    batch->activateWindow();
    auto *input = Child<QPlainTextEdit>(batch, "listInput");
    Paste(input, list);
    QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
    WaitUntilConverted(batch);
}

void Choose(Batch_form *batch, const QString &chooser, int item)
{
    auto *box = Child<QComboBox>(batch, chooser);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    WaitUntilConverted(batch);
}

void ToggleLiteral(Batch_form *batch)
{
    QTest::mouseClick(Child<QCheckBox>(batch, "literalChoice"), Qt::LeftButton);
    WaitUntilConverted(batch);
}

// A list with converted, doubtful and refused keys.
QString KeyList()
{
    QString list = "# Living-room TV\n";
    const char *names[]
        = {"Power", "Volume up", "Volume down", "Mute", "Channel up", "Channel down", "Input"};
    // Two of them learned at 38 kHz, which the main window reads otherwise.
    for (unsigned i = 0; i < 7; ++i)
        list += QString::fromLatin1(names[i]) + '\t'
            + (i == 5 ? Pronto38(21 + i, 1) : Pronto({12, 1, 0, 21 + i})) + '\n';
    list += "Guide\t" + Pronto({20, 26, 73, 100}).left(134) + '\n';
    list += "Sleep\t" + Pronto({15, 4, 5, 58}).replace(15, 4, "0011") + '\n';
    list += "Menu\t" + Pronto38(77, 4) + '\n';
    list += "Half a code\t0000 0067 0000 000d 0060\n";
    for (unsigned i = 0; i < 6; ++i)
        list += QStringLiteral("Digit %1\t").arg(i) + Pronto({12, 1, 0, i}) + '\n';
    return list;
}

void RenderBatchWindow(const QString &dir, const QString &palette)
{
    auto main = std::make_unique<Main_form>();
    Show(main.get());
    Batch_form *batch = OpenBatch(*main);
    Show(batch);
    auto *table = Child<QTableView>(batch, "keyTable");
    // Its own size, as on a desktop screen; the offscreen one is small.
    batch->resize(1180, 660);
    ConvertList(batch, KeyList());
    table->setFocus();
    table->setCurrentIndex(batch->model()->index(8, KeyTableModel::Name));
    QTest::keyClick(table, Qt::Key_Return);
    Settle();
    Save(batch, dir, "batch-" + palette);
    Save(main.get(), dir, "main-from-list-" + palette);
    // Narrower, with a row's note longer than the status line; then with a
    // count chosen under Bits.
    batch->activateWindow();
    batch->resize(820, 560);
    table->setCurrentIndex(batch->model()->index(10, KeyTableModel::Name));
    Settle();
    Save(batch, dir, "batch-narrow-" + palette);
    batch->resize(1180, 660);
    ToggleLiteral(batch);
    Choose(batch, "bitsChoice", 2);
    Save(batch, dir, "batch-bits-" + palette);
    // Keys of two remotes, with the column that tells them apart, and a
    // format chosen under From.
    ToggleLiteral(batch);
    ConvertList(batch, LircFile());
    Choose(batch, "formatChoice", 4);
    Save(batch, dir, "batch-lirc-" + palette);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_windows DIR\n");
        return 2;
    }
    // Nothing remembered, as on a first run, and nothing of the user's
    // settings changed.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir))
        Fail("cannot make " + dir);
    const QPalette light = QApplication::palette();
    for (const auto &[name, palette] :
         {std::pair {"light", light}, std::pair {"dark", window_testing::DarkPalette()}}) {
        QApplication::setPalette(palette);
        RenderMainWindow(dir, name);
        RenderBatchWindow(dir, name);
    }
    return 0;
}
