#include "window/batch_form.h"
#include "window/list_input.h"
#include "window/main_form.h"

#include "conversion/sirc_frame.h"
#include "conversion/testing/sirc_pronto.h"
#include "window/signal_view.h"
#include "window/testing/event_loop_idle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>

// AddressSanitizer keeps the heap itself, and glibc's mallinfo2 then reports
// no growth whatever the program allocates: the heap is measured only in
// the plain build.
#if defined(__SANITIZE_ADDRESS__)
#define MARVOLT_HEAP_MEASURED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARVOLT_HEAP_MEASURED 0
#endif
#endif
#ifndef MARVOLT_HEAP_MEASURED
#define MARVOLT_HEAP_MEASURED 1
#endif

using conversion::SircKey;

namespace {

QString Pronto(const SircKey &key)
{
    return QString::fromStdU32String(conversion::testing::SircPronto(key));
}

// A table row as Ctrl+C copies it: a converted key, its three codes from the
// twelve characters they share.
QString Converted(const QString &name, int bits, int device, int second, int function,
                  const QString &codeStart, const QString &note = {})
{
    return QStringList {name,
                        QString::number(bits),
                        QString::number(device),
                        QString::number(second),
                        QString::number(function),
                        codeStart + "00000003",
                        codeStart + "00000083",
                        codeStart + "00000081",
                        note.isEmpty() ? QString() : "Converted, but check: " + note}
        .join('\t');
}

QString Refused(const QString &name, const QString &reason)
{
    return name + "\t\t\t\t\t\t\t\tNot converted. " + reason;
}

// The frame of a key as on/off durations in microseconds, its last off time
// the gap to the next frame: what a capture of a Sony remote holds.
QStringList SircFrame(int bits, unsigned value, unsigned gap)
{
    QStringList durations {"2400", "600"};
    for (int bit = 0; bit < bits; ++bit)
        durations << ((value >> bit) & 1 ? "1200" : "600") << "600";
    durations.last() = QString::number(gap);
    return durations;
}

// A Flipper Zero file of a key of each count, a key of another protocol and
// a key learned raw (three frames, at the 38 kHz a Flipper records).
QString FlipperFile()
{
    QStringList raw = SircFrame(12, conversion::FrameBits({12, 1, 0, 20}), 25'000)
        + SircFrame(12, conversion::FrameBits({12, 1, 0, 20}), 25'000)
        + SircFrame(12, conversion::FrameBits({12, 1, 0, 20}), 25'000);
    raw.removeLast();
    return "Filetype: IR signals file\r\nVersion: 1\r\n#\r\n"
           "name: Power\r\ntype: parsed\r\nprotocol: SIRC\r\naddress: 01 00 00 00\r\n"
           "command: 15 00 00 00\r\n#\r\n"
           "name: Input\r\ntype: parsed\r\nprotocol: SIRC15\r\naddress: A4 00 00 00\r\n"
           "command: 3A 00 00 00\r\n#\r\n"
           "name: Guide\r\ntype: parsed\r\nprotocol: SIRC20\r\naddress: 5A 1C 00 00\r\n"
           "command: 64 00 00 00\r\n#\r\n"
           "name: Fan\r\ntype: parsed\r\nprotocol: NECext\r\naddress: 01 00 00 00\r\n"
           "command: 02 00 00 00\r\n#\r\n"
           "name: Mute\r\ntype: raw\r\nfrequency: 38000\r\nduty_cycle: 0.330000\r\ndata: "
        + raw.join(' ') + "\r\n";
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

// A Pronto text of a 12-bit key at 38 kHz (word 2 006D), as a learning
// remote writes it: its 0 bursts of 600 us are 0017, which the main window
// reads as 1s.
QString Pronto38(unsigned function, unsigned device)
{
    QString text = "0000 006D 0000 000D 005B 0017";
    const unsigned value = conversion::FrameBits({12, device, 0, function});
    for (int bit = 0; bit < 12; ++bit)
        text += QString((value >> bit) & 1 ? " 002E" : " 0017") + (bit == 11 ? " 0400" : " 0017");
    return text;
}

} // namespace

class BatchFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheMainWindowWithFocusInItsInput();
    void listsGiveTheirTableAndCodeLines_data();
    void listsGiveTheirTableAndCodeLines();
    void copiesTheSelectedCells();
    void copiesNamesWithTheirCodes();
    void bitsChoiceGivesTheCountWordFourLacks();
    void rowNoteSaysItsLineOnceAndHowToSetANameOff();
    void statusLineStaysOneLineHigh();
    void fitsTheScreenAndScrollsToEveryControl();
    void chosenRowShowsItsSignal();
    void savesCodeLinesOrTheTable();
    void saveSuggestsANameForEachChoice();
    void saveNeverSuggestsTheListsOwnFileAndAsksBeforeReplacingIt();
    void typedSuffixPicksTheOutput_data();
    void typedSuffixPicksTheOutput();
    void savesEachOutputAsItsWriterWrites();
    void failedSaveLeavesTheOldFileAsItWas();
    void chosenRowIsShownInTheMainWindow();
    void flipperAndLircFilesGiveTheirKeysWithOrigins();
    void fromChoiceForcesAFormat();
    void literalChoiceReadsProntoAsTheMainWindowDoes();
    void chosenKeysOfEachFormatAreShownInTheMainWindow_data();
    void chosenKeysOfEachFormatAreShownInTheMainWindow();
    void fileOfNoListIsSaidOnce_data();
    void fileOfNoListIsSaidOnce();
    void strayLinesOfALircFileAreWarnings();
    void droppedFilesAndListsOpenTheBatchWindow();
    void emptiedInputLeavesNoTable();
    void aListNotKeptIsAskedForBeforeItGoes_data();
    void aListNotKeptIsAskedForBeforeItGoes();
    void largeListConvertsInSlices();
    void pastesOfLargeListsKeepNoHistory();
    void largePasteGoesInBySlicesWhole();

private:
    Batch_form *batch() const { return batch_; }
    QPlainTextEdit *input() const
    {
        return batch_->findChild<QPlainTextEdit *>(QStringLiteral("listInput"));
    }
    QTableView *table() const
    {
        return batch_->findChild<QTableView *>(QStringLiteral("keyTable"));
    }
    QLabel *status() const { return batch_->findChild<QLabel *>(QStringLiteral("batchStatus")); }
    // The status line's whole text: its tooltip holds it when it is cut.
    QString statusText() const
    {
        return status()->toolTip().isEmpty() ? status()->text() : status()->toolTip();
    }
    // The row made current by a click on its name, as a user picks it.
    void clickRow(int row)
    {
        const QRect cell = table()->visualRect(batch_->model()->index(row, KeyTableModel::Name));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
        VERIFY_GOES_IDLE();
    }
    // An item of one of the window's choosers, by keyboard.
    void choose(const char *chooser, int item)
    {
        auto *box = batch_->findChild<QComboBox *>(QLatin1String(chooser));
        QVERIFY(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        VERIFY_GOES_IDLE();
        QCOMPARE(box->currentIndex(), item);
    }
    QString clipboard() const { return QApplication::clipboard()->text(); }
    // A row's name, origin, bits and fields, as the table shows them.
    QStringList cells(int row) const
    {
        QStringList cells;
        for (int column :
             {KeyTableModel::Name, KeyTableModel::Origin, KeyTableModel::Bits,
              KeyTableModel::Device, KeyTableModel::Subdevice, KeyTableModel::Function})
            cells << batch_->model()->cellText(row, column);
        return cells;
    }
    QString mainText(int number) const
    {
        return main_->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(number))->text();
    }
    // The row chosen by Return, as a user shows it in the main window.
    void chooseByReturn(int row)
    {
        table()->setFocus();
        table()->setCurrentIndex(batch_->model()->index(row, KeyTableModel::Name));
        QTest::keyClick(table(), Qt::Key_Return);
        VERIFY_GOES_IDLE();
    }
    bool statusIsProblem() const { return status()->property("problem").toBool(); }

    void openBatch()
    {
        QTest::keyClick(main_.get(), Qt::Key_B, Qt::ControlModifier);
        VERIFY_GOES_IDLE();
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (auto *found = qobject_cast<Batch_form *>(window))
                batch_ = found;
        }
        QVERIFY(batch_ && batch_->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(batch_));
        activate(batch_);
    }
    // The user comes back to the batch window (a shortcut works in the
    // active window only).
    void activate(QWidget *window)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // The list pasted into the input area and converted with Ctrl+Return.
    void convertList(const QString &list)
    {
        activate(batch_);
        input()->selectAll();
        QApplication::clipboard()->setText(list);
        input()->setFocus();
        QTest::keySequence(input(), QKeySequence::Paste);
        VERIFY_GOES_IDLE();
        QTest::keyClick(input(), Qt::Key_Return, Qt::ControlModifier);
        waitUntilConverted();
    }
    void waitUntilConverted()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!batch_->converting(), 60000);
        VERIFY_GOES_IDLE();
    }
    // Every cell, by Ctrl+A and Ctrl+C in the table.
    QString copiedTable()
    {
        table()->setFocus();
        QTest::keySequence(table(), QKeySequence::SelectAll);
        QTest::keySequence(table(), QKeySequence::Copy);
        return clipboard();
    }
    void copyCodeLines()
    {
        activate(batch_);
        QTest::keyClick(batch_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Ctrl+S, the output chosen among the dialog's file types, the file's
    // name typed and Return; yes to the dialog's question when the file is
    // there already. The file types are in the order of the outputs.
    void saveAs(const QString &path, std::string_view outputName)
    {
        const auto outputs = formats::Outputs();
        const formats::Output *output = formats::OutputNamed(outputName);
        QVERIFY(output);
        answerFileDialog(Qt::Key_S, QFileDialog::AcceptSave, path, int(output - outputs.data()));
    }
    void open(const QString &path)
    {
        answerFileDialog(Qt::Key_O, QFileDialog::AcceptOpen, path, 0);
    }
    // Ctrl+S or Ctrl+O, the file's name typed into the dialog and Return;
    // yes to the dialog's question when a file to save is there already.
    void answerFileDialog(Qt::Key key, QFileDialog::AcceptMode mode, const QString &path,
                          int filter)
    {
        activate(batch_);
        QTest::keyClick(batch_, key, Qt::ControlModifier);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = batch_->findChild<QFileDialog *>()) && dialog->isVisible());
        // As a window manager would, the new window gets the keyboard.
        activate(dialog);
        QCOMPARE(dialog->acceptMode(), mode);
        QCOMPARE(dialog->directory().absolutePath(), expectedFolder_);
        // Opening, every list first, then each format's files, then any.
        if (mode == QFileDialog::AcceptOpen) {
            const QStringList offered = dialog->nameFilters();
            QCOMPARE(offered.size(), int(formats::Inputs().size()) + 2);
            QVERIFY2(offered.front().startsWith("Lists of keys (*.txt *.csv *.ir"),
                     qPrintable(offered.front()));
            // Each type headed by its format's title, capitalized.
            for (std::size_t i = 0; i < formats::Inputs().size(); ++i) {
                const formats::Input &input = formats::Inputs()[i];
                QString title
                    = QString::fromUtf8(input.title.data(), qsizetype(input.title.size()));
                title[0] = title[0].toUpper();
                QCOMPARE(offered.at(int(i) + 1),
                         QStringLiteral("%1 (%2)").arg(
                             title,
                             QString::fromLatin1(input.patterns.data(),
                                                 qsizetype(input.patterns.size()))));
            }
            QCOMPARE(offered.back(), QStringLiteral("All files (*)"));
        }
        dialog->selectNameFilter(dialog->nameFilters().at(filter));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTRY_COMPARE(QApplication::focusWidget(), name);
        name->selectAll();
        QTest::keyClicks(name, path);
        // Typing offers completions; Escape takes the name as typed.
        if (name->completer() && name->completer()->popup()->isVisible())
            QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
        const bool overwrite = mode == QFileDialog::AcceptSave && QFile::exists(path);
        bool asked = false;
        if (overwrite) {
            QTimer::singleShot(0, this, [&asked] {
                auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!question)
                    return;
                asked = true;
                QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
            });
        }
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(asked, overwrite);
        VERIFY_GOES_IDLE();
        QTRY_VERIFY(!fileDialog(mode));
        expectedFolder_ = QFileInfo(path).absolutePath();
    }
    // Answers the questions the windows ask from now on with these buttons,
    // in turn, keeping each question's text in questions_, whether it comes
    // at once or once the event loop has run (after a file dialog has
    // closed, or a drop is done); a question that follows the last one at
    // once is closed by its Escape button.
    void answerQuestions(QList<QMessageBox::StandardButton> answers)
    {
        answers_ = std::move(answers);
        answerer_.start();
    }
    void answerQuestion()
    {
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!question)
            return;
        questions_ << question->text() + ' ' + question->informativeText();
        QAbstractButton *button = answers_.isEmpty() ? question->escapeButton()
                                                     : question->button(answers_.takeFirst());
        if (answers_.isEmpty()) {
            answerer_.stop();
            QTimer::singleShot(0, this, [this] { answerQuestion(); });
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A file dropped or a list dragged onto a widget, as a desktop delivers
    // them; whether it was taken.
    static bool drop(QWidget *onto, QMimeData *data)
    {
        const QPoint at = onto->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(onto, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(onto, &dropped);
        return dropped.isAccepted();
    }
    // The file dialog of the batch window open for that, shown or not yet
    // gone.
    QFileDialog *fileDialog(QFileDialog::AcceptMode mode) const
    {
        const auto dialogs = batch_->findChildren<QFileDialog *>();
        const auto found = std::find_if(dialogs.begin(), dialogs.end(),
                                        [mode](QFileDialog *d) { return d->acceptMode() == mode; });
        return found == dialogs.end() ? nullptr : *found;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<QTemporaryDir> files_;
    QString expectedFolder_;
    QStringList questions_;
    QList<QMessageBox::StandardButton> answers_;
    QTimer answerer_;
    std::unique_ptr<Main_form> main_;
    Batch_form *batch_ = nullptr;
};

void BatchFormTest::initTestCase()
{
    // Often enough for a question to be answered at once, seldom enough for
    // the event loop to go idle between two looks.
    answerer_.setInterval(20);
    connect(&answerer_, &QTimer::timeout, this, &BatchFormTest::answerQuestion);
    // The remembered folder and model go to a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    expectedFolder_ = QDir::homePath();
}

void BatchFormTest::init()
{
    questions_.clear();
    // Each test starts as on a first run: nothing remembered.
    QSettings(QStringLiteral("Marvolt"), QStringLiteral("Marvolt")).clear();
    expectedFolder_ = QDir::homePath();
    files_ = std::make_unique<QTemporaryDir>();
    main_ = std::make_unique<Main_form>();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    activate(main_.get());
    openBatch();
}

void BatchFormTest::cleanup()
{
    answerer_.stop();
    main_.reset();
    batch_ = nullptr;
    VERIFY_GOES_IDLE();
}

void BatchFormTest::opensFromTheMainWindowWithFocusInItsInput()
{
    QCOMPARE(QApplication::focusWidget(), input());
    QCOMPARE(input()->accessibleName(), QStringLiteral("List of keys"));
    QCOMPARE(table()->accessibleName(), QStringLiteral("Converted keys"));

    // Closed by Escape, as a dialog is, and opened again by the button
    // beside Convert: the same window.
    QTest::keyClick(input(), Qt::Key_Escape);
    VERIFY_GOES_IDLE();
    QVERIFY(!batch_->isVisible());
    QTest::mouseClick(main_->findChild<QPushButton *>(QStringLiteral("BatchButton")),
                      Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QVERIFY(batch_->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), input());

    // Keyboard order: input, how it is read, the buttons and the chooser in
    // their row, table.
    QStringList order;
    QWidget *widget = input();
    for (int i = 0; i < 10; ++i) {
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QCOMPARE(
        order,
        (QStringList {"formatChoice", "literalChoice", "bitsChoice", "openButton", "convertButton",
                      "modelChooser", "copyButton", "copyNamedButton", "saveButton", "keyTable"}));

    // Closing the main window closes this one too, so the program ends.
    main_->close();
    VERIFY_GOES_IDLE();
    QVERIFY(!batch_->isVisible());
}

void BatchFormTest::listsGiveTheirTableAndCodeLines_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("codeLines");
    QTest::addColumn<QString>("status");

    // Read by their timing, a text cut short and one of a header alone are
    // refused, with what was found, in the words a user reads in the table.
    const QString cut = Pronto({20, 26, 73, 100}).left(134);
    // A 0 burst of 0017 is a 0 by its time; the main window reads it as 1.
    QString learned = Pronto({15, 16, 1, 18});
    learned.replace(5 * 13 - 5, 4, "0017");
    QTest::newRow("Pronto lines: names, a comment, refusals, a key to check")
        << "# The TV\r\nPower\t" + Pronto({12, 1, 0, 21}) + "\r\n\n" + Pronto({15, 4, 5, 58})
               + "\nHalf\t0000 0067\nGuide\t" + cut + "\nLearned\t" + learned + "\n"
        << 0
        << QStringList {
               Converted("Power", 12, 1, 0, 21, "010100000015"),
               Converted("4", 15, 4, 5, 58, "02040500003A"),
               Refused("Half", "The text has 2 words, fewer than the 4 of a Pronto header."),
               Refused("Guide", "The text ends inside bit 11 of the frame (the text has 27 "
                                "words, its header promises 46)."),
               Converted("Learned", 15, 16, 1, 18, "021001000012",
                         "the main window reads bit 4 (0017) as 1: Sony 15, device 16.1, function 26."),
           }
        << "01010000001500000003\n02040500003A00000003\n02100100001200000003\n"
        << "Read as Pronto lines: 5 keys, 3 converted, 1 of them to check; 2 not converted, "
           "marked in red.";

    // Characters outside the Basic Multilingual Plane through the clipboard,
    // the box and back to UTF-8; a NUL makes the rest no text to read.
    QTest::newRow("a name past the BMP, and a NUL")
        << QString::fromUtf8("\U0001F507 Mute\t") + Pronto({12, 1, 0, 20}) + "\nnul" + QChar(0)
               + "\t" + Pronto({12, 1, 0, 21}) + "\n"
        << 1
        << QStringList {
               Converted(QString::fromUtf8("\U0001F507 Mute"), 12, 1, 0, 20, "010100000014"),
           }
        << "01010000001400000083\n"
        << "Read as Pronto lines: 1 key, 1 converted. Not a text file (a NUL byte at byte";

    QTest::newRow("CSV of each variant, with a refused row, for the AX1400")
        << "\xEF\xBB\xBF" "functionname,protocol,device,subdevice,function\n"
           "Power,Sony12,1,-1,21\n\"Input, next\",Sony15,164,-1,58\n"
           "Fan,NEC1,1,-1,2\nGuide,Sony20,26,73,100"
        << 2
        << QStringList {
               Converted("Power", 12, 1, 0, 21, "010100000015"),
               Converted("Input, next", 15, 4, 5, 58, "02040500003A"),
               Refused("Fan", "The protocol \u201CNEC1\u201D is not Sony12, Sony15 or Sony20."),
               Converted("Guide", 20, 26, 73, 100, "031A49000064"),
           }
        << "01010000001500000081\n02040500003A00000081\n031A4900006400000081\n"
        << "Read as IR database CSV: 4 keys, 3 converted; 1 not converted, marked in red.";
}

void BatchFormTest::listsGiveTheirTableAndCodeLines()
{
    QFETCH(QString, list);
    QFETCH(int, model);
    QFETCH(QStringList, rows);
    QFETCH(QString, codeLines);
    QFETCH(QString, status);

    choose("modelChooser", model);
    convertList(list);
    QVERIFY2(statusText().startsWith(status), qPrintable(statusText()));
    // A refused row, or a file left unread, is a problem to see.
    const int refused = int(rows.filter("Not converted.").size());
    QCOMPARE(statusIsProblem(), refused > 0 || status.contains("Not a text file"));
    QCOMPARE(copiedTable(), rows.join('\n') + '\n');
    VERIFY_GOES_IDLE();
    copyCodeLines();
    VERIFY_GOES_IDLE();
    QCOMPARE(clipboard(), codeLines);
    // The copy's own line says how many it copied, and that the keys not
    // converted are left out.
    const qsizetype lines = codeLines.count('\n');
    const QString copied
        = (lines == 1 ? QStringLiteral("Copied 1 %2 code: paste it into the remote's text file.")
                      : QStringLiteral("Copied %1 %2 codes, a line each: paste them into the "
                                       "remote's text file.")
                            .arg(lines))
              .arg(KeyTableModel::modelName(std::size_t(model)));
    const QString leftOut = refused == 0 ? QString()
        : refused == 1                   ? QStringLiteral(" The key not converted is left out.")
                       : QStringLiteral(" The %1 keys not converted are left out.").arg(refused);
    QCOMPARE(statusText(), copied + leftOut);

    // Refused rows stand out.
    QCOMPARE(statusIsProblem(), false); // the copy's own line
    KeyTableModel *keys = batch_->model();
    for (int row = 0; row < keys->rowCount(); ++row) {
        const bool marked = rows[row].contains("Not converted.") || rows[row].contains("check:");
        QCOMPARE(keys->index(row, KeyTableModel::Name).data(Qt::BackgroundRole).isValid(), marked);
        QCOMPARE(!keys->index(row, KeyTableModel::Name).data(Qt::DecorationRole).isNull(), marked);
    }
    QCOMPARE(keys->refusedCount(), refused);
}

void BatchFormTest::copiesTheSelectedCells()
{
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\nMute\t" + Pronto({12, 1, 0, 20}) + "\n");
    // The names and bits of both rows: a click, then a shift-click.
    const auto click = [this](int row, int column, Qt::KeyboardModifiers modifiers) {
        const QRect cell = table()->visualRect(batch_->model()->index(row, column));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell.center());
        VERIFY_GOES_IDLE();
    };
    click(0, KeyTableModel::Name, {});
    click(1, KeyTableModel::Bits, Qt::ShiftModifier);
    QTest::keySequence(table(), QKeySequence::Copy);
    QCOMPARE(clipboard(), QStringLiteral("Power\t12\nMute\t12\n"));
}

void BatchFormTest::copiesNamesWithTheirCodes()
{
    // A refused key between two converted ones: each code keeps its name.
    choose("modelChooser", 1);
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\nHalf\t0000 0067\n" + Pronto({12, 1, 0, 20})
                + "\n");
    const auto copyNamed = [this] {
        QTest::mouseClick(batch_->findChild<QPushButton *>(QStringLiteral("copyNamedButton")),
                          Qt::LeftButton);
        VERIFY_GOES_IDLE();
    };
    copyNamed();
    QCOMPARE(clipboard(), QStringLiteral("Power\t01010000001500000083\n3\t01010000001400000083\n"));
    QCOMPARE(statusText(),
             QStringLiteral("Copied 2 AX4000 codes, each after its key's name and "
                            "a tab. The key not converted is left out."));
    QVERIFY(!statusIsProblem());

    // A CSV name may hold a tab or a line break: it stays one cell.
    convertList("functionname,protocol,device,subdevice,function\n"
                "\"In\tput\",Sony15,164,-1,58\n\"Two\nlines\",Sony12,1,-1,21\n");
    copyNamed();
    QCOMPARE(clipboard(), QStringLiteral("In put\t02040500003A00000083\n"));
}

void BatchFormTest::bitsChoiceGivesTheCountWordFourLacks()
{
    // Word 4 of the second key names no count; the third names its own.
    // Only the main window's reading takes its count from word 4: Bits is
    // for that reading alone.
    auto *bits = batch_->findChild<QComboBox *>(QStringLiteral("bitsChoice"));
    auto *literal = batch_->findChild<QCheckBox *>(QStringLiteral("literalChoice"));
    QVERIFY(bits && literal);
    QVERIFY(!bits->isEnabled());
    QTest::mouseClick(literal, Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QVERIFY(literal->isChecked() && bits->isEnabled());

    const QString noCount = Pronto({15, 4, 5, 58}).replace(15, 4, "0000");
    const QString list = "Power\t" + Pronto({12, 1, 0, 21}) + "\nInput\t" + noCount + "\nGuide\t"
        + Pronto({20, 26, 73, 100}) + "\n";
    convertList(list);
    QVERIFY(!batch_->model()->row(1).key.converted());

    // Chosen beside the remote, it converts the list in the table again.
    QCOMPARE(bits->currentText(), QStringLiteral("from word 4"));
    choose("bitsChoice", 2);
    QCOMPARE(bits->currentText(), QStringLiteral("15"));
    waitUntilConverted();
    QCOMPARE(copiedTable(),
             (QStringList {Converted("Power", 12, 1, 0, 21, "010100000015"),
                           Converted("Input", 15, 4, 5, 58, "02040500003A"),
                           Converted("Guide", 20, 26, 73, 100, "031A49000064")}
                  .join('\n')
              + '\n'));
    QCOMPARE(statusText(),
             QStringLiteral("Read as Pronto lines: 3 keys, 3 converted. Pronto codes are read as "
                            "the main window reads them. Bits gives 15 bits to the texts whose "
                            "word 4 names none."));

    // Convert keeps to the choice; back to word 4, the key is refused again.
    convertList(list);
    QVERIFY(batch_->model()->row(1).key.converted());
    choose("bitsChoice", 0);
    waitUntilConverted();
    QVERIFY(!batch_->model()->row(1).key.converted());
    QCOMPARE(statusText(),
             QStringLiteral("Read as Pronto lines: 3 keys, 2 converted; 1 not converted, marked "
                            "in red. Pronto codes are read as the main window reads them."));
}

void BatchFormTest::rowNoteSaysItsLineOnceAndHowToSetANameOff()
{
    const QString misread = "Word 1 is \u201CPowe\u201D, not four hexadecimal digits: it holds a "
                            "character that is not a hexadecimal digit, and the words after it "
                            "may be misread. Check the text and convert again.";
    const QString hint = "If the line starts with the key's name, set the name off with a tab, "
                         "not a space: a Pronto code starts with the word 0000.";
    const QString list = "# names\nPower " + Pronto({12, 1, 0, 21}) + "\nTV\tPower "
        + Pronto({12, 1, 0, 21}) + "\nMute\t" + Pronto({12, 1, 0, 20}).left(60)
        + "\nPower is not a code, but it has words enough\n";
    // Read by timing, a name may be set off by blanks as well as a tab: the
    // words before the header are the name.
    convertList(list);
    QCOMPARE(cells(0).first(), QStringLiteral("Power"));
    QCOMPARE(cells(1).first(), QStringLiteral("TV\tPower"));
    QCOMPARE(batch_->model()->convertedCount(), 2);
    clickRow(2);
    QCOMPARE(statusText(),
             QStringLiteral("Line 4, Mute: Not converted. The text ends inside bit 4 "
                            "of the frame (the text has 12 words, its header "
                            "promises 30)."));
    QVERIFY(statusIsProblem());

    // Read as the main window reads it, the names are found the same way;
    // a line with no code, whose first word is its name, gets the hint.
    QTest::mouseClick(batch_->findChild<QCheckBox *>(QStringLiteral("literalChoice")),
                      Qt::LeftButton);
    waitUntilConverted();
    QCOMPARE(cells(0).first(), QStringLiteral("Power"));
    QCOMPARE(cells(1).first(), QStringLiteral("TV\tPower"));
    QVERIFY(batch_->model()->row(0).key.converted());
    QVERIFY(batch_->model()->row(1).key.converted());
    clickRow(3);
    QCOMPARE(statusText(), "Line 5: Not converted. " + misread + ' ' + hint);
    QVERIFY(statusIsProblem());
    // A code cut short gives no code there either, and no hint.
    clickRow(2);
    QVERIFY2(statusText().startsWith("Line 4, Mute: Not converted. The text ends in word 12")
                 && !statusText().contains("tab"),
             qPrintable(statusText()));
    QVERIFY(statusIsProblem());
}

void BatchFormTest::chosenRowShowsItsSignal()
{
    // Keys of numbers are the frame the remote sends; a raw capture is read
    // by its timing, three frames; a key of another protocol has none.
    convertList(FlipperFile());
    Signal_view *view = batch_->signalView();
    QVERIFY(view && view->isVisible());
    const struct
    {
        int row;
        bool fromNumbers;
        std::size_t frames;
    } rows[] = {{0, true, 1}, {2, true, 1}, {4, false, 3}, {3, false, 0}, {1, true, 1}};
    for (const auto &row : rows) {
        clickRow(row.row);
        const timing::SignalPicture &picture = view->picture();
        QCOMPARE(picture.fromNumbers, row.fromNumbers);
        QCOMPARE(picture.frameStartsUs.size(), row.frames);
        QCOMPARE(picture.bars.empty(), row.row == 3);
    }
    clickRow(2);
    QCOMPARE(view->picture().key, (conversion::SircKey {20, 26, 226, 100}));
    // A learned Pronto code: the window's reading of each bit beside the
    // timing's.
    convertList("Power\t" + Pronto({12, 1, 0, 21}).replace(6 * 5, 4, "0017") + "\n");
    clickRow(0);
    int differing = 0;
    for (const timing::PictureBit &bit : view->picture().bits)
        differing += bit.differs();
    QCOMPARE(differing, 1);
    // The arrow keys tell each bar in the status line.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Right);
    VERIFY_GOES_IDLE();
    QCOMPARE(statusText(), QString::fromStdString(timing::DescribeBar(view->picture(), 0)));
}

void BatchFormTest::statusLineStaysOneLineHigh()
{
    batch_->resize(640, 480);
    VERIFY_GOES_IDLE();
    const QString longName = "A long name for a key, longer than any a remote would show";
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\n" + longName + "\t0000 0067\n");
    const int height = status()->height();
    const QRect tableAt = table()->geometry();
    QVERIFY(height < 2 * status()->fontMetrics().lineSpacing());

    // A note longer than the window is wide: cut on one line, whole in the
    // tip, and the table stays where it was.
    clickRow(1);
    const QString whole = "Line 2, " + longName + ": Not converted. The text has 2 words";
    QVERIFY2(status()->toolTip().startsWith(whole), qPrintable(status()->toolTip()));
    QVERIFY2(status()->text().endsWith(QChar(0x2026)), qPrintable(status()->text()));
    QVERIFY(status()->text().size() < status()->toolTip().size());
    QCOMPARE(status()->height(), height);
    QCOMPARE(table()->geometry(), tableAt);

    // While a list converts the progress bar stands beside it: the same.
    QString list;
    for (int key = 0; key < 30'000; ++key)
        list += Pronto({12, 1, 0, unsigned(key % 128)}) + '\n';
    input()->setPlainText(list);
    QTest::keyClick(input(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(batch_->converting());
    QVERIFY(batch_->findChild<QProgressBar *>()->isVisible());
    QCOMPARE(status()->height(), height);
    waitUntilConverted();
    QCOMPARE(table()->geometry(), tableAt);

    // A short text has no tip; a wider window shows more of a long one.
    const QString keys = QLocale().toString(30'000);
    QCOMPARE(statusText(),
             QStringLiteral("Read as Pronto lines: %1 keys, %1 converted.").arg(keys));
    QVERIFY(status()->toolTip().isEmpty());
}

void BatchFormTest::fitsTheScreenAndScrollsToEveryControl()
{
    // Run at 200 % on a screen of 1366 by 768 too (the ctest runs whose
    // names end in _200), where the window's content is taller and wider
    // than the screen: the window, opened from the main window, fits the
    // screen, and its content scrolls.
    const QRect room = batch_->screen()->availableGeometry();
    QVERIFY2(batch_->frameGeometry().width() <= room.width()
                 && batch_->frameGeometry().height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                            .arg(batch_->frameGeometry().width())
                            .arg(batch_->frameGeometry().height())
                            .arg(room.width())
                            .arg(room.height())));
    QString list;
    for (unsigned function = 0; function < 40; ++function)
        list += "Key " + QString::number(function) + '\t' + Pronto({12, 1, 0, function}) + '\n';
    convertList(list);

    const auto place = [this](const QWidget *control) {
        return QRect(control->mapTo(batch_, QPoint(0, 0)), control->size());
    };
    const auto whollyInView
        = [&](const QWidget *control) { return batch_->rect().contains(place(control)); };
    auto *page = batch_->findChild<QScrollArea *>(QStringLiteral("batchScroll"));
    QVERIFY(page);
    // Never sideways: the rows of controls go on to further lines.
    QVERIFY(!page->horizontalScrollBar()->isVisible());
    // The rows' controls, within the window, none over another, each label
    // before its control on its line, and each line from the left edge of
    // the input area, below it and above the status line.
    QList<QWidget *> controls;
    for (const char *name :
         {"formatChoice", "literalChoice", "bitsChoice", "openButton", "convertButton",
          "modelChooser", "copyButton", "copyNamedButton", "saveButton"})
        controls << batch_->findChild<QWidget *>(QLatin1String(name));
    const auto labels = batch_->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy())
            controls << label;
    }
    const auto rowsLaidOut = [&]() {
        const QRect inputAt = place(input()), statusAt = place(status());
        for (const QWidget *control : controls) {
            const QRect at = place(control);
            const auto *label = qobject_cast<const QLabel *>(control);
            const QString name = label ? label->text() : control->objectName();
            QVERIFY2(at.right() < batch_->width(), qPrintable(name));
            QVERIFY2(at.top() > inputAt.bottom() && at.bottom() < statusAt.top(), qPrintable(name));
            if (label) {
                const QRect of = place(label->buddy());
                QVERIFY2(at.center().y() >= of.top() && at.center().y() <= of.bottom()
                             && at.right() < of.left(),
                         qPrintable(name));
            }
            bool startsALine = true;
            for (const QWidget *other : controls) {
                const QRect there = place(other);
                QVERIFY2(other == control || !at.intersects(there), qPrintable(name));
                if (there.right() < at.left() && there.bottom() >= at.top()
                    && there.top() <= at.bottom())
                    startsALine = false;
            }
            if (startsALine)
                QVERIFY2(at.left() == inputAt.left(), qPrintable(name));
        }
    };
    rowsLaidOut();
    // So at any width, down to the widest label and its control.
    const QSize size = batch_->size();
    for (int width = 800; width >= 380; width -= 7) {
        batch_->resize(width, size.height());
        VERIFY_GOES_IDLE();
        QVERIFY(!page->horizontalScrollBar()->isVisible());
        rowsLaidOut();
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at a width of %1").arg(width)));
    }
    batch_->resize(size);
    VERIFY_GOES_IDLE();

    // Tab from the input area to the table brings each control into view,
    // the table whole.
    input()->setFocus();
    QStringList reached;
    while (QApplication::focusWidget() != table() && reached.size() < 12) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        VERIFY_GOES_IDLE();
        reached << QApplication::focusWidget()->objectName();
        QVERIFY2(whollyInView(QApplication::focusWidget()), qPrintable(reached.last()));
    }
    QCOMPARE(QApplication::focusWidget(), table());
    // It shows rows enough to work in, and its scroll bars.
    const int rowsShown = table()->viewport()->height() / table()->rowHeight(0);
    QVERIFY2(rowsShown >= 5, qPrintable(QString::number(rowsShown)));
    QVERIFY(table()->verticalScrollBar()->isVisible());

    // At the foot of the page, the picture of the chosen row; at the far
    // end of the table, its last columns.
    clickRow(3);
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    VERIFY_GOES_IDLE();
    QVERIFY(whollyInView(batch_->findChild<QWidget *>(QStringLiteral("signalScroll"))));
    QVERIFY(!batch_->signalView()->picture().bars.empty());
    table()->horizontalScrollBar()->setValue(table()->horizontalScrollBar()->maximum());
    VERIFY_GOES_IDLE();
    QVERIFY(whollyInView(table()));
    for (int column : {int(KeyTableModel::FirstCode) + 2, int(KeyTableModel::Note)}) {
        const int at = table()->columnViewportPosition(column);
        QVERIFY2(at >= 0 && at < table()->viewport()->width(), qPrintable(QString::number(at)));
    }

    // A window as large as the content would like shows the whole of it,
    // unscrolled.
    batch_->resize(1180, 660);
    VERIFY_GOES_IDLE();
    QVERIFY(!page->verticalScrollBar()->isVisible());
    QVERIFY(!page->horizontalScrollBar()->isVisible());
}

void BatchFormTest::savesCodeLinesOrTheTable()
{
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\nHalf\t0000 0067\n");
    const QString codes = files_->filePath("tv-NX7000.txt");
    saveAs(codes, "codes");
    QCOMPARE(read(codes), QByteArray("01010000001500000003\n"));
    QVERIFY(!statusIsProblem());

    // Each code after its key's name, for a list of one's own.
    const QString named = files_->filePath("tv-NX7000.tsv");
    saveAs(named, "names-and-codes");
    QCOMPARE(read(named), QByteArray("Power\t01010000001500000003\n"));
    QCOMPARE(statusText(),
             QStringLiteral("Saved 1 NX7000 code line, after its key's name, to tv-NX7000.tsv. "
                            "The key not converted is left out."));

    // The whole table, over the code file: the dialog asks first.
    saveAs(codes, "table");
    const QList<QByteArray> lines = read(codes).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0],
             QByteArray("Name\tBits\tDevice\tSubdevice\tFunction\tNX7000\tAX4000\tAX1400\tNote"));
    QVERIFY(lines[1].startsWith("Power\t12\t1\t0\t21\t01010000001500000003\t"));
    QVERIFY(lines[2].startsWith("Half\t\t\t\t\t\t\t\tNot converted. "));

    // A window opened later offers the folder used last, and the model.
    auto *chooser = batch_->findChild<QComboBox *>(QStringLiteral("modelChooser"));
    chooser->setCurrentIndex(1);
    VERIFY_GOES_IDLE();
    main_ = std::make_unique<Main_form>();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    activate(main_.get());
    openBatch();
    QCOMPARE(batch_->findChild<QComboBox *>(QStringLiteral("modelChooser"))->currentIndex(), 1);
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\n");
    saveAs(files_->filePath("again.txt"), "codes");
    QCOMPARE(read(files_->filePath("again.txt")), QByteArray("01010000001500000083\n"));
}

void BatchFormTest::saveSuggestsANameForEachChoice()
{
    const QString path = files_->filePath("device40.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Pronto({12, 1, 0, 21}).toLatin1() + '\n');
    }
    QVERIFY(batch_->openFile(path));
    waitUntilConverted();
    activate(batch_);
    QTest::keyClick(batch_, Qt::Key_S, Qt::ControlModifier);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = batch_->findChild<QFileDialog *>()) && dialog->isVisible());
    activate(dialog);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *choices = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(name && choices);
    QCOMPARE(name->text(), QStringLiteral("device40-NX7000.txt"));
    // The choices as a user goes through them: only the outputs of one
    // model's code lines name the model.
    choices->setFocus();
    QStringList suggested;
    for (int i = 1; i < choices->count(); ++i) {
        QTest::keyClick(choices, Qt::Key_Down);
        suggested << name->text();
    }
    QTest::keyClick(choices, Qt::Key_Home);
    suggested << name->text();
    // Never the file the list was read from, which would lose its keys not
    // converted.
    QCOMPARE(suggested,
             (QStringList {"device40.tsv", "device40-converted.txt", "device40.ir",
                           "device40.lircd.conf", "device40-converted.txt", "device40.csv",
                           "device40-NX7000.tsv", "device40-converted.txt", "device40.sh",
                           "device40.toml", "device40-converted.txt", "device40-converted.txt",
                           "device40.json", "device40.json", "device40.md", "device40.yaml",
                           "device40.notations.tsv", "device40-NX7000.txt"}));
    // A name of the user's own stays.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "mine");
    if (name->completer() && name->completer()->popup()->isVisible())
        QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
    choices->setFocus();
    QTest::keyClick(choices, Qt::Key_End);
    QCOMPARE(name->text(), QStringLiteral("mine"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    VERIFY_GOES_IDLE();
    QTRY_VERIFY(!batch_->findChild<QFileDialog *>());
}

void BatchFormTest::saveNeverSuggestsTheListsOwnFileAndAsksBeforeReplacingIt()
{
    // A Flipper file of five keys, one of them of another protocol.
    const QString path = files_->filePath("tv.ir");
    write(path, FlipperFile().toUtf8());
    QVERIFY(batch_->openFile(path));
    waitUntilConverted();
    QCOMPARE(batch_->model()->convertedCount(), 4);
    activate(batch_);
    QTest::keyClick(batch_, Qt::Key_S, Qt::ControlModifier);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = batch_->findChild<QFileDialog *>()) && dialog->isVisible());
    activate(dialog);
    QCOMPARE(dialog->directory().absolutePath(), files_->path());
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *choices = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(name && choices);
    // The Flipper file type, fourth, offers a name of its own beside the
    // list's file.
    choices->setFocus();
    QTest::keyClick(choices, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(choices, Qt::Key_Down);
    VERIFY_GOES_IDLE();
    QVERIFY2(choices->currentText().startsWith("Flipper"), qPrintable(choices->currentText()));
    QCOMPARE(name->text(), QStringLiteral("tv-converted.ir"));

    // The list's own file, chosen anyway: the question says so and what it
    // would lose; No leaves the file as it was and the dialog open.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "tv.ir");
    if (name->completer() && name->completer()->popup()->isVisible())
        QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
    answerQuestions({QMessageBox::No});
    QTest::keyClick(name, Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE(questions_,
             QStringList {"tv.ir is the file this list was read from. Saved over, it would hold "
                          "the 4 converted keys alone: its key not converted would be lost. "
                          "Replace tv.ir? To keep it as it is, save under another name."});
    QCOMPARE(read(path), FlipperFile().toUtf8());
    QVERIFY(dialog->isVisible());

    // Yes: asked once, not once more by the dialog, and saved.
    answerQuestions({QMessageBox::Yes});
    QTest::keyClick(name, Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QTRY_VERIFY(!batch_->findChild<QFileDialog *>());
    QCOMPARE(questions_.size(), 2);
    QVERIFY(read(path).startsWith("Filetype: IR signals file\n"));
    QCOMPARE(read(path).count("\nname: "), 4);
    QCOMPARE(statusText(),
             QStringLiteral("Saved 4 keys to tv.ir (Flipper Zero infrared file). The key not "
                            "converted is left out."));
}

void BatchFormTest::typedSuffixPicksTheOutput_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("tv.ir with the CSV type") << "csv"
                                             << "tv.ir"
                                             << "flipper";
    QTest::newRow("tv.csv with the Flipper type") << "flipper"
                                                  << "tv.csv"
                                                  << "csv";
    QTest::newRow("TV.LIRCD.CONF with code lines") << "codes"
                                                   << "TV.LIRCD.CONF"
                                                   << "lirc";
    // A suffix that several outputs share leaves the type chosen.
    QTest::newRow("tv.txt with the CSV type") << "csv"
                                              << "tv.txt"
                                              << "csv";
    QTest::newRow("tv.tsv with the Pronto type") << "pronto"
                                                 << "tv.tsv"
                                                 << "pronto";
}

void BatchFormTest::typedSuffixPicksTheOutput()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QFETCH(QString, written);
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\nInput\t" + Pronto({15, 4, 5, 58}) + "\n");
    const QString path = files_->filePath(name);
    saveAs(path, chosen.toStdString());
    const formats::Output *output = formats::OutputNamed(written.toStdString());
    const std::vector<formats::NamedKey> keys {{"Power", {12, 1, 0, 21}},
                                               {"Input", {15, 4, 5, 58}}};
    const formats::WriteResult expected = formats::WriteKeys(*output, keys, {});
    QCOMPARE(read(path), QByteArray::fromStdString(expected.text));
    QVERIFY2(statusText().startsWith("Saved 2 "), qPrintable(statusText()));
}

void BatchFormTest::savesEachOutputAsItsWriterWrites()
{
    // Keys of each count for the AX4000, a refused one, and a name that no
    // Flipper or LIRC name may be.
    choose("modelChooser", 1);
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\nHalf\t0000 0067\n"
                + QString::fromUtf8("Input \u00BB next\t") + Pronto({15, 4, 5, 58}) + "\nGuide\t"
                + Pronto({20, 26, 73, 100}) + "\n");
    const std::vector<formats::NamedKey> keys {
        {"Power", {12, 1, 0, 21}},
        {"Input \u00BB next", {15, 4, 5, 58}},
        {"Guide", {20, 26, 73, 100}},
    };
    const formats::Output *last = nullptr;
    for (const formats::Output &output : formats::Outputs()) {
        if (output.writtenBy != formats::WrittenBy::Writer)
            continue;
        const QString path = files_->filePath(
            QStringLiteral("keys-%1.%2")
                .arg(QString::fromLatin1(output.name.data(), output.name.size()),
                     QString::fromLatin1(output.suffix.data(), output.suffix.size())));
        saveAs(path, output.name);
        const formats::WriteResult expected = formats::WriteKeys(output, keys, {1, {}});
        QCOMPARE(read(path), QByteArray::fromStdString(expected.text));
        QVERIFY(!statusIsProblem());
        // The key left out is counted; each change of a name is said once,
        // and the tip has every one.
        QVERIFY2(status()->accessibleName().contains("The key not converted is left out."),
                 qPrintable(status()->accessibleName()));
        for (const std::string &change : expected.changes) {
            const QString said = QString::fromStdString(change);
            QCOMPARE(status()->accessibleName().count(said), 1);
            QVERIFY2(status()->toolTip().contains(said), qPrintable(status()->toolTip()));
        }
        last = &output;
    }
    QVERIFY(last);

    // The output chosen last is offered first next time, with its own name.
    activate(batch_);
    QTest::keyClick(batch_, Qt::Key_S, Qt::ControlModifier);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = batch_->findChild<QFileDialog *>()) && dialog->isVisible());
    activate(dialog);
    QVERIFY2(dialog->selectedNameFilter().startsWith(
                 QString::fromUtf8(last->title.data(), last->title.size()).arg("AX4000")),
             qPrintable(dialog->selectedNameFilter()));
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(),
             QStringLiteral("codes.")
                 + QString::fromLatin1(last->suffix.data(), last->suffix.size()));
    QTest::keyClick(dialog, Qt::Key_Escape);
    VERIFY_GOES_IDLE();
    QTRY_VERIFY(!batch_->findChild<QFileDialog *>());
}

void BatchFormTest::failedSaveLeavesTheOldFileAsItWas()
{
    QString list;
    for (unsigned function = 0; function < 128; ++function)
        list += Pronto({12, 1, 0, function}) + '\n';
    convertList(list);
    const QString path = files_->filePath("kept.tsv");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\n");
    }
    // A file size limit makes the write fail as a full disk does (and holds
    // for root, as permissions do not).
    struct rlimit before
    {
    };
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    saveAs(path, "table");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(read(path), QByteArray("the old file\n"));
    QVERIFY(statusIsProblem());
    QVERIFY2(status()->text().startsWith("Not saved: kept.tsv"), qPrintable(status()->text()));
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(files_->path()).entryList(QDir::Files), QStringList {"kept.tsv"});
}

void BatchFormTest::chosenRowIsShownInTheMainWindow()
{
    const auto mainText = [this](int number) {
        return main_->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(number))->text();
    };
    // Something of an earlier key in the main window, to be cleared.
    main_->findChild<QLineEdit *>("Text50")->setText("15");
    // Read as the main window reads it, so that a key refused here is
    // refused there for the same reason.
    QTest::mouseClick(batch_->findChild<QCheckBox *>(QStringLiteral("literalChoice")),
                      Qt::LeftButton);
    VERIFY_GOES_IDLE();

    convertList("Power\t" + Pronto({20, 26, 73, 100}) + "\nNo count\t"
                + Pronto({15, 4, 5, 58}).replace(15, 4, "0011") + "\n");
    // The main window minimized meanwhile: the key chosen brings it back.
    main_->showMinimized();
    VERIFY_GOES_IDLE();
    QVERIFY(main_->isMinimized());
    activate(batch_);
    const QRect cell = table()->visualRect(batch_->model()->index(0, KeyTableModel::Name));
    QSignalSpy chosen(batch_, &Batch_form::keyChosen);
    // A double-click as a mouse makes it: a click, then the second press.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    VERIFY_GOES_IDLE();
    QCOMPARE(chosen.count(), 1);
    QVERIFY(!main_->isMinimized());
    QVERIFY(main_->isVisible());
    QCOMPARE(main_->findChild<QPlainTextEdit *>("Text1")->toPlainText(), Pronto({20, 26, 73, 100}));
    QCOMPARE(mainText(57), QStringLiteral("031A4900006400000003"));
    QCOMPARE(mainText(48), QStringLiteral("00100110101110010010"));

    // A refused key is refused there too, for the same reason, whatever the
    // Bits box held before.
    table()->setFocus();
    table()->setCurrentIndex(batch_->model()->index(1, KeyTableModel::Name));
    QTest::keyClick(table(), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    auto *message = main_->findChild<QLabel *>("Label24");
    QVERIFY(message->isVisible());
    // Each window names its own control for the bit count.
    QCOMPARE(batch_->model()->cellText(1, KeyTableModel::Note),
             QStringLiteral("Not converted. Word 4 (0011) gives no bit count: choose 12, 15 or 20 "
                            "in the Bits choice and convert again."));
    QCOMPARE(message->text(),
             QStringLiteral("Not converted. Word 4 (0011) gives no bit count: type 12, 15 or 20 "
                            "into the Bits box and convert again."));
    QCOMPARE(mainText(57), QString());

    // A CSV row: its numbers and variant, and the decimal conversion.
    convertList("functionname,protocol,device,subdevice,function\nInput,Sony15,164,-1,58\n"
                "Fan,NEC1,1,-1,2\n");
    table()->setFocus();
    table()->setCurrentIndex(batch_->model()->index(0, KeyTableModel::Bits));
    QTest::keyClick(table(), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE((QStringList {mainText(65), mainText(66), mainText(67)}),
             (QStringList {"4", "5", "58"}));
    QCOMPARE(main_->findChild<QComboBox *>("Combo1")->currentText(), QStringLiteral("Sony 15"));
    QCOMPARE(mainText(63), QStringLiteral("02040500003A00000081"));
    QVERIFY(main_->findChild<QPlainTextEdit *>("Text1")->toPlainText().isEmpty());

    // A row that was never read as numbers has nothing to show: it says so.
    table()->setCurrentIndex(batch_->model()->index(1, KeyTableModel::Name));
    QTest::keyClick(table(), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE(mainText(65), QStringLiteral("4"));
    QVERIFY(statusIsProblem());
    QVERIFY(status()->text().startsWith("Line 3 gives no key"));
}

void BatchFormTest::flipperAndLircFilesGiveTheirKeysWithOrigins()
{
    convertList(FlipperFile());
    KeyTableModel *keys = batch_->model();
    QCOMPARE(keys->rowCount(), 5);
    const auto fields = [this](int row) { return cells(row).mid(2); };
    QCOMPARE(fields(0), (QStringList {"12", "1", "0", "21"}));
    QCOMPARE(fields(1), (QStringList {"15", "4", "5", "58"}));
    QCOMPARE(fields(2), (QStringList {"20", "26", "226", "100"}));
    QVERIFY(!keys->row(3).key.converted());
    QVERIFY2(keys->cellText(3, KeyTableModel::Note).contains("NECext"),
             qPrintable(keys->cellText(3, KeyTableModel::Note)));
    QCOMPARE(fields(4), (QStringList {"12", "1", "0", "20"}));
    QCOMPARE(keys->cellText(4, KeyTableModel::Name), QStringLiteral("Mute"));
    QVERIFY2(statusText().startsWith("Read as Flipper Zero infrared files: 5 keys, 4 converted"),
             qPrintable(statusText()));
    // One device's file, whatever its keys' protocols: no column of origins.
    QVERIFY(table()->isColumnHidden(KeyTableModel::Origin));

    // Keys of two remotes: each row says which, and copies say it too.
    convertList(LircFile());
    QCOMPARE(keys->rowCount(), 3);
    QVERIFY(!table()->isColumnHidden(KeyTableModel::Origin));
    QCOMPARE(cells(0), (QStringList {"KEY_POWER", "Sony_TV", "12", "1", "0", "21"}));
    QCOMPARE(cells(1), (QStringList {"KEY_MUTE", "Sony_TV", "12", "1", "0", "20"}));
    QCOMPARE(cells(2), (QStringList {"KEY_POWER", "Sony_VCR", "15", "16", "1", "21"}));
    QVERIFY(copiedTable().startsWith("KEY_POWER\tSony_TV\t12\t1\t0\t21\t"));
    QVERIFY2(statusText().startsWith("Read as LIRC remote definitions: 3 keys, 3 converted."),
             qPrintable(statusText()));

    // A list of one remote has no such column.
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\n");
    QVERIFY(table()->isColumnHidden(KeyTableModel::Origin));
    QCOMPARE(copiedTable(), Converted("Power", 12, 1, 0, 21, "010100000015") + '\n');
}

void BatchFormTest::fromChoiceForcesAFormat()
{
    // A remote's own text file: its code lines, told as such, each model
    // named as where the key came from.
    const QString codeLines = "Power\t01010000001500000003\nMute\t01010000001400000083\n";
    convertList(codeLines);
    KeyTableModel *keys = batch_->model();
    QCOMPARE(keys->convertedCount(), 2);
    QCOMPARE(cells(1), (QStringList {"Mute", "AX4000", "12", "1", "0", "20"}));
    // The format's title within the sentence: not a name, so not capitalized.
    QVERIFY2(statusText().startsWith("Read as code lines of the remotes: 2 keys, 2 converted."),
             qPrintable(statusText()));

    // Read as Pronto lines, as chosen: neither line is a Pronto code.
    auto *from = batch_->findChild<QComboBox *>(QStringLiteral("formatChoice"));
    QVERIFY(from);
    QCOMPARE(from->currentText(), QStringLiteral("Told from the file"));
    QCOMPARE(from->count(), int(formats::Inputs().size()) + 1);
    choose("formatChoice", 1);
    waitUntilConverted();
    QCOMPARE(from->currentText(), QStringLiteral("Pronto lines"));
    QCOMPARE(keys->rowCount(), 2);
    QCOMPARE(keys->convertedCount(), 0);
    QVERIFY2(statusText().startsWith("Read as Pronto lines, as chosen under From: 2 keys, 0 "
                                     "converted; 2 not converted"),
             qPrintable(statusText()));

    // Convert keeps to the choice; told again, the lines are code lines.
    convertList(codeLines);
    QCOMPARE(keys->convertedCount(), 0);
    choose("formatChoice", 0);
    waitUntilConverted();
    QCOMPARE(keys->convertedCount(), 2);
}

void BatchFormTest::literalChoiceReadsProntoAsTheMainWindowDoes()
{
    // By its timing, a 38 kHz code is the key it is, and its note says what
    // the main window reads; read as that window reads it, every 0017 burst
    // is a 1.
    convertList("Power\t" + Pronto38(21, 1) + "\n");
    KeyTableModel *keys = batch_->model();
    QCOMPARE(cells(0).mid(2), (QStringList {"12", "1", "0", "21"}));
    QCOMPARE(keys->row(0).key.status, lists::KeySummary::Status::Check);
    QVERIFY2(keys->cellText(0, KeyTableModel::Note).contains("main window"),
             qPrintable(keys->cellText(0, KeyTableModel::Note)));
    // Its note in the status line, as for any row to check.
    clickRow(0);
    QVERIFY2(statusText().startsWith("Line 1, Power: Converted, but check: "),
             qPrintable(statusText()));

    auto *literal = batch_->findChild<QCheckBox *>(QStringLiteral("literalChoice"));
    literal->setFocus();
    QTest::keyClick(literal, Qt::Key_Space);
    waitUntilConverted();
    QVERIFY(literal->isChecked());
    QCOMPARE(cells(0).mid(2), (QStringList {"12", "31", "0", "127"}));
    QVERIFY2(statusText().endsWith("Pronto codes are read as the main window reads them."),
             qPrintable(statusText()));

    QTest::keyClick(literal, Qt::Key_Space);
    waitUntilConverted();
    QCOMPARE(cells(0).mid(2), (QStringList {"12", "1", "0", "21"}));
}

void BatchFormTest::chosenKeysOfEachFormatAreShownInTheMainWindow_data()
{
    // The row chosen by Return; a key read as numbers goes to the decimal
    // entries (variant, device, second device field, function) and is converted
    // there, a Pronto text goes to the Pronto box as the list gives it and
    // is read in the main window's own way. A row with no key to show says
    // so and leaves the main window as the row shown before it left it.
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("shownBefore"); // the row chosen first; -1 for none
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("entries"); // empty: as they were
    QTest::addColumn<QString>("pronto");
    QTest::addColumn<QString>("code"); // the NX7000 code
    QTest::addColumn<QString>("problem"); // how the status line starts; empty: none

    const QString csv = "functionname,protocol,device,subdevice,function\nInput,Sony15,164,-1,58\n"
                        "Fan,NEC1,1,-1,2\n";
    QTest::newRow("Flipper SIRC") << FlipperFile() << -1 << 0
                                  << QStringList {"Sony 12", "1", "0", "21"} << QString()
                                  << "01010000001500000003" << QString();
    QTest::newRow("Flipper SIRC15")
        << FlipperFile() << -1 << 1 << QStringList {"Sony 15", "4", "5", "58"} << QString()
        << "02040500003A00000003" << QString();
    QTest::newRow("Flipper SIRC20")
        << FlipperFile() << -1 << 2 << QStringList {"Sony 20", "26", "226", "100"} << QString()
        << "031AE200006400000003" << QString();
    QTest::newRow("Flipper raw") << FlipperFile() << -1 << 4
                                 << QStringList {"Sony 12", "1", "0", "20"} << QString()
                                 << "01010000001400000003" << QString();
    QTest::newRow("Flipper NECext")
        << FlipperFile() << 4 << 3 << QStringList() << QString() << "01010000001400000003"
        << "Line 22 gives no key to show in the main window: ";
    // The second remote of a lircd.conf, read with the lines before it.
    QTest::newRow("LIRC second remote")
        << LircFile() << -1 << 2 << QStringList {"Sony 15", "16", "1", "21"} << QString()
        << "02100100001500000003" << QString();
    QTest::newRow("CSV Sony15") << csv << -1 << 0 << QStringList {"Sony 15", "4", "5", "58"}
                                << QString() << "02040500003A00000003" << QString();
    QTest::newRow("CSV NEC1") << csv << 0 << 1 << QStringList() << QString()
                              << "02040500003A00000003"
                              << "Line 3 gives no key";
    QTest::newRow("sendir") << "Power\tsendir,1:1,1,40000,3,1,96,24,48,24,24,24,48,24,24,24,48,24,"
                               "24,24,24,24,48,24,24,24,24,24,24,24,24,1032\n"
                            << -1 << 0 << QStringList {"Sony 12", "1", "0", "21"} << QString()
                            << "01010000001500000003" << QString();
    QTest::newRow("code line") << "Input\t02040500003A00000083\n"
                               << -1 << 0 << QStringList {"Sony 15", "4", "5", "58"} << QString()
                               << "02040500003A00000003" << QString();
    // Learned at 38 kHz: the main window reads its 0017 bursts as 1s.
    QTest::newRow("Pronto 38 kHz")
        << "Power\t" + Pronto38(21, 1) + "\n"
        << -1 << 0 << QStringList() << Pronto38(21, 1) << "011F0000007F00000003" << QString();
}

void BatchFormTest::chosenKeysOfEachFormatAreShownInTheMainWindow()
{
    QFETCH(QString, list);
    QFETCH(int, shownBefore);
    QFETCH(int, row);
    QFETCH(QStringList, entries);
    QFETCH(QString, pronto);
    QFETCH(QString, code);
    QFETCH(QString, problem);

    auto *variant = main_->findChild<QComboBox *>("Combo1");
    const auto decimalEntries = [this, variant] {
        return QStringList {variant->currentText(), mainText(65), mainText(66), mainText(67)};
    };
    convertList(list);
    if (shownBefore >= 0)
        chooseByReturn(shownBefore);
    const QStringList before = decimalEntries();
    chooseByReturn(row);
    QCOMPARE(decimalEntries(), entries.isEmpty() ? before : entries);
    QCOMPARE(main_->findChild<QPlainTextEdit *>("Text1")->toPlainText(), pronto);
    QCOMPARE(mainText(57), code);
    if (problem.isEmpty()) {
        QVERIFY2(!statusText().contains("gives no key"), qPrintable(statusText()));
    } else {
        QVERIFY(statusIsProblem());
        QVERIFY2(status()->text().startsWith(problem), qPrintable(status()->text()));
    }
}

void BatchFormTest::strayLinesOfALircFileAreWarnings()
{
    // As lirc-remotes' files have it: a line of text before the comments,
    // and an include. Every key converts, so the status is no refusal, and
    // it names the first line passed over and how many more there were.
    convertList("Sony RM-Y168\ninclude \"common.conf\"\n" + LircFile());
    QCOMPARE(batch_->model()->rowCount(), 3);
    QCOMPARE(batch_->model()->convertedCount(), 3);
    QVERIFY2(!statusIsProblem(), qPrintable(statusText()));
    QVERIFY2(statusText().contains("Line 1: "), qPrintable(statusText()));
    QVERIFY2(statusText().contains("(and 1 more line passed over)"), qPrintable(statusText()));

    // Beside a refused key the status is red, as for any refusal.
    convertList("Sony RM-Y168\n" + QString(LircFile()).replace("0xA90", "0xZZZ"));
    QVERIFY(batch_->model()->refusedCount() > 0);
    QVERIFY(statusIsProblem());
}

void BatchFormTest::fileOfNoListIsSaidOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("rowsAsPronto"); // read as Pronto lines, chosen under From

    QTest::newRow("text in no format")
        << "notes.txt" << QByteArray("Buy batteries for the remote\nCall the shop\n")
        << "notes.txt: not a list of keys this program reads: " << 2;
    // The start of a PNG picture: its signature, then the length of its
    // first chunk, with NUL bytes.
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x14";
    QTest::newRow("a picture") << "key20.png" << QByteArray(kPng, sizeof kPng - 1)
                               << "key20.png: not a" << 0;
    QTest::newRow("comments alone")
        << "empty.txt" << QByteArray("# The TV\n\n")
        << "No keys from empty.txt: every line is blank or a comment." << 0;
}

void BatchFormTest::fileOfNoListIsSaidOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    QFETCH(int, rowsAsPronto);
    // One line, with the file's name, and no rows; the input area says that
    // the file holds none, not that its keys are in the table.
    const QString path = files_->filePath(name);
    write(path, bytes);
    QVERIFY(batch_->openFile(path));
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 0);
    QVERIFY(statusIsProblem());
    QVERIFY2(statusText().startsWith(status), qPrintable(statusText()));
    QVERIFY2(statusText().endsWith('.'), qPrintable(statusText()));
    QCOMPARE(input()->placeholderText(),
             name
                 + " holds no keys: the line below says why. Paste a list here, or open another "
                   "file.");

    // Read as a format chosen under From, its lines are that format's keys,
    // each refused, and the input area says that they are in the table.
    choose("formatChoice", 1);
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), rowsAsPronto);
    QCOMPARE(batch_->model()->refusedCount(), rowsAsPronto);
    QCOMPARE(input()->placeholderText().startsWith(name
                                                   + " is open: its keys are in the table "
                                                     "below"),
             rowsAsPronto > 0);
}

void BatchFormTest::droppedFilesAndListsOpenTheBatchWindow()
{
    batch_->close();
    VERIFY_GOES_IDLE();
    // Each list after the first takes the place of one not saved or copied:
    // let go each time.
    answerQuestions(
        {QMessageBox::Discard, QMessageBox::Discard, QMessageBox::Discard, QMessageBox::Discard});

    // A file onto the window: opened and converted at once.
    const QString path = files_->filePath("tv.csv");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("functionname,protocol,device,subdevice,function\nPower,Sony12,1,-1,21\n");
    }
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(drop(main_.get(), &file));
    waitUntilConverted();
    QVERIFY(batch_->isVisible());
    QCOMPARE(batch_->model()->rowCount(), 1);
    QCOMPARE(status()->text(),
             QStringLiteral("Read as IR database CSV: 1 key from tv.csv, 1 converted."));

    // Lines onto a decimal entry: a list, for the batch window.
    QMimeData lines;
    lines.setText(Pronto({12, 1, 0, 21}) + "\n" + Pronto({12, 1, 0, 20}) + "\n");
    QVERIFY(drop(main_->findChild<QLineEdit *>("Text65"), &lines));
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 2);
    QCOMPARE(input()->toPlainText(), lines.text());

    // The Pronto box keeps any text dropped on it, since a code may be
    // broken over lines; a decimal entry keeps a single line.
    auto *text1 = main_->findChild<QPlainTextEdit *>("Text1");
    QDragEnterEvent intoText1(QPoint(5, 5), Qt::CopyAction, &lines, Qt::LeftButton, {});
    QApplication::sendEvent(text1->viewport(), &intoText1);
    QMimeData number;
    number.setText("26");
    QDragEnterEvent intoEntry(QPoint(5, 5), Qt::CopyAction, &number, Qt::LeftButton, {});
    QApplication::sendEvent(main_->findChild<QLineEdit *>("Text65"), &intoEntry);
    VERIFY_GOES_IDLE();
    QCOMPARE(batch_->model()->rowCount(), 2);

    // A file dropped into the batch window's input area is opened, not
    // pasted as its name.
    QVERIFY(drop(input()->viewport(), &file));
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 1);
    QVERIFY(input()->toPlainText().isEmpty());

    // A file of another format dropped goes through the same reader.
    const QString flipper = files_->filePath("remote.ir");
    {
        QFile file(flipper);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FlipperFile().toUtf8());
    }
    QMimeData irFile;
    irFile.setUrls({QUrl::fromLocalFile(flipper)});
    QVERIFY(drop(batch_, &irFile));
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 5);
    QVERIFY2(statusText().startsWith("Read as Flipper Zero infrared files: 5 keys from remote.ir, "
                                     "4 converted"),
             qPrintable(statusText()));

    // Or through the file dialog, Ctrl+O; Convert with nothing pasted reads
    // the file again, as it is now.
    expectedFolder_ = files_->path();
    open(files_->filePath("tv.csv"));
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 1);
    {
        QFile more(path);
        QVERIFY(more.open(QIODevice::Append));
        more.write("Mute,Sony12,1,-1,20\n");
    }
    QTest::mouseClick(batch_->findChild<QPushButton *>(QStringLiteral("convertButton")),
                      Qt::LeftButton);
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 2);
    QCOMPARE(questions_.size(), 4);
}

void BatchFormTest::emptiedInputLeavesNoTable()
{
    convertList("Power\t" + Pronto({12, 1, 0, 21}) + "\n");
    QCOMPARE(batch_->model()->rowCount(), 1);
    // Ctrl+A, Delete, Ctrl+Return: no list, so no table, and nothing of
    // the list before to copy.
    input()->setFocus();
    QTest::keySequence(input(), QKeySequence::SelectAll);
    QTest::keyClick(input(), Qt::Key_Delete);
    QTest::keyClick(input(), Qt::Key_Return, Qt::ControlModifier);
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 0);
    QCOMPARE(statusText(),
             QStringLiteral("Paste a list of keys first, or open a file of them (Ctrl+O)."));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    copyCodeLines();
    VERIFY_GOES_IDLE();
    QCOMPARE(clipboard(), QStringLiteral("before"));
    QVERIFY(statusIsProblem());
    // Nor does another reading bring it back.
    choose("formatChoice", 1);
    waitUntilConverted();
    QCOMPARE(batch_->model()->rowCount(), 0);
}

void BatchFormTest::aListNotKeptIsAskedForBeforeItGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("choice");

    QTest::newRow("the program closed") << "close"
                                        << "Save them first, or close and lose them?";
    QTest::newRow("a file opened") << "open"
                                   << "Save them first, or open tv.csv and lose them?";
    QTest::newRow("a file dropped") << "drop file"
                                    << "Save them first, or open tv.csv and lose them?";
    QTest::newRow("a list dropped on the main window")
        << "drop list"
        << "Save them first, or convert the new list and lose them?";
}

void BatchFormTest::aListNotKeptIsAskedForBeforeItGoes()
{
    QFETCH(QString, how);
    QFETCH(QString, choice);
    const QString list = "Power\t" + Pronto({12, 1, 0, 21}) + "\nHalf\t0000 0067\n";
    const QString other = files_->filePath("tv.csv");
    write(other, "functionname,protocol,device,subdevice,function\nMute,Sony12,1,-1,20\n");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(other)});
    QMimeData dropped;
    dropped.setText(Pronto({12, 1, 0, 20}) + "\n" + Pronto({12, 1, 0, 19}) + "\n");
    // What takes the list's place, by the user's own input.
    const auto replace = [&]() {
        if (how == "close") {
            main_->close();
        } else if (how == "open") {
            open(other);
        } else if (how == "drop file") {
            // The drop is done before any question: the program the file
            // came from is not kept waiting.
            const qsizetype asked = questions_.size();
            QVERIFY(drop(batch_, &file));
            QCOMPARE(questions_.size(), asked);
        } else {
            QVERIFY(drop(main_->findChild<QLineEdit *>("Text65"), &dropped));
        }
        waitUntilConverted();
    };
    const auto listStays = [&]() {
        QVERIFY(main_->isVisible() && batch_->isVisible());
        QCOMPARE(batch_->model()->rowCount(), 2);
        QCOMPARE(batch_->model()->row(0).key.name, "Power");
        QCOMPARE(input()->toPlainText(), list);
    };
    const auto listWent = [&]() {
        if (how == "close")
            QVERIFY(!main_->isVisible() && !batch_->isVisible());
        else
            QCOMPARE(batch_->model()->row(0).key.name, how == "drop list" ? "1" : "Mute");
    };
    const QString question
        = "The list of keys holds a converted key that is not saved or copied. " + choice;
    convertList(list);

    // The converted key neither saved nor copied: asked, and Cancel keeps
    // the list, and both windows.
    answerQuestions({QMessageBox::Cancel});
    replace();
    QCOMPARE(questions_, QStringList {question});
    listStays();

    // Save opens the save dialog alone, and the list stays.
    answerQuestions({QMessageBox::Save});
    replace();
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = fileDialog(QFileDialog::AcceptSave)) && dialog->isVisible());
    QCOMPARE(batch_->findChildren<QFileDialog *>().size(), 1);
    activate(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    VERIFY_GOES_IDLE();
    QTRY_VERIFY(!batch_->findChild<QFileDialog *>());
    QCOMPARE(questions_.size(), 2);
    listStays();

    // Copied, the list goes without a question.
    copyCodeLines();
    VERIFY_GOES_IDLE();
    replace();
    QCOMPARE(questions_.size(), 2);
    listWent();
    // The list's own file, opened again, gives its keys again: nothing is
    // asked.
    if (how == "open" || how == "drop file") {
        replace();
        QCOMPARE(questions_.size(), 2);
        listWent();
    }

    // A list converted again is not kept until it is saved or copied; told
    // to, the window lets it go.
    if (how == "close") {
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        activate(main_.get());
        openBatch();
    }
    convertList(list);
    answerQuestions({QMessageBox::Discard});
    replace();
    QCOMPARE(questions_, (QStringList {question, question, question}));
    listWent();
}

void BatchFormTest::largeListConvertsInSlices()
{
    constexpr int kKeys = 100'000;
    const QString path = files_->filePath("large.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray lines;
        for (int key = 0; key < kKeys; ++key) {
            const int bits = key % 3 == 0 ? 12 : (key % 3 == 1 ? 15 : 20);
            lines += "key" + QByteArray::number(key) + '\t'
                + Pronto(conversion::KeyFromFrame(bits, unsigned(key % 32), unsigned(key % 256),
                                                  unsigned(key % 128)))
                      .toLatin1()
                + '\n';
        }
        file.write(lines);
    }
    // However fast the machine, a slice reads a bounded part of a list, so
    // this one of 20 MB takes several: the window answers between them. A key typed into
    // the input area while the table fills is taken at once.
    auto *progress = batch_->findChild<QProgressBar *>(QStringLiteral("batchProgress"));
    QVERIFY(batch_->openFile(path));
    QVERIFY(batch_->converting());
    int rowsWhenTyped = -1;
    const auto typed = connect(input(), &QPlainTextEdit::textChanged, this, [&] {
        rowsWhenTyped = batch_->converting() ? batch_->model()->rowCount() : kKeys;
    });
    input()->setFocus();
    QCoreApplication::postEvent(input(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    QCoreApplication::postEvent(input(),
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
    // The table fills in the list's order, and the progress bar with it.
    QList<int> rows, shown;
    while (batch_->converting()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int count = batch_->model()->rowCount();
        if (rows.isEmpty() || rows.last() != count) {
            QVERIFY(rows.isEmpty() || count > rows.last());
            QCOMPARE(batch_->model()->row(count - 1).key.name, "key" + std::to_string(count - 1));
            rows << count;
        }
        if (progress->isVisible()) {
            QVERIFY(shown.isEmpty() || progress->value() >= shown.last());
            shown << progress->value();
        }
    }
    disconnect(typed);
    VERIFY_GOES_IDLE();
    QVERIFY2(rowsWhenTyped > 0 && rowsWhenTyped < kKeys,
             qPrintable(QString::number(rowsWhenTyped)));
    QCOMPARE(input()->toPlainText(), QStringLiteral("x"));
    QVERIFY2(rows.size() >= 2 && rows.first() < kKeys, qPrintable(QString::number(rows.size())));
    QVERIFY(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 1000; }));
    QVERIFY(!progress->isVisible());
    QCOMPARE(batch_->model()->rowCount(), kKeys);
    QCOMPARE(batch_->model()->convertedCount(), kKeys);
    QCOMPARE(batch_->model()->row(kKeys - 1).key.name, std::string("key99999"));
    QCOMPARE(batch_->model()->codeLines().size(), qsizetype(kKeys) * 21);

    // The last row (of 12 bits), chosen, is its own key in the main window.
    chooseByReturn(kKeys - 1);
    const int last = kKeys - 1;
    QCOMPARE(main_->findChild<QPlainTextEdit *>("Text1")->toPlainText(),
             Pronto({12, unsigned(last % 32), 0, unsigned(last % 128)}));
    activate(batch_);

    // Scrolled to the end, the last key is on screen and the first is not.
    table()->scrollToBottom();
    VERIFY_GOES_IDLE();
    const QRect screen = table()->viewport()->rect();
    QVERIFY(screen.contains(table()->visualRect(batch_->model()->index(kKeys - 1, 0))));
    QVERIFY(!screen.intersects(table()->visualRect(batch_->model()->index(0, 0))));
    QCOMPARE(table()->verticalHeader()->model()->headerData(kKeys - 1, Qt::Vertical).toString(),
             QStringLiteral("100000"));
}

void BatchFormTest::pastesOfLargeListsKeepNoHistory()
{
    // A small list is pasted, and undone, as in any box.
    convertList(Pronto({12, 1, 0, 21}) + "\n");
    QVERIFY(input()->document()->isUndoAvailable());
    QTest::keySequence(input(), QKeySequence::Undo);
    VERIFY_GOES_IDLE();
    QVERIFY(input()->toPlainText().isEmpty());

    // A list of 3,000 keys pasted over itself again and again: the box keeps
    // no history of it, which would hold every list it replaced, and its
    // memory stays as it was after the second paste.
    QString list;
    for (int key = 0; key < 3'000; ++key)
        list += QStringLiteral("key%1\t").arg(key) + Pronto({12, 1, 0, unsigned(key % 128)}) + '\n';
    // The heap, large blocks that it maps of their own included.
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    std::size_t heapAfterSecond = 0;
    for (int time = 1; time <= 4; ++time) {
        convertList(list);
        QCOMPARE(batch_->model()->rowCount(), 3'000);
        QVERIFY(!input()->document()->isUndoAvailable());
        if (time == 2)
            heapAfterSecond = heap();
    }
#if MARVOLT_HEAP_MEASURED
    const std::size_t now = heap();
    const std::size_t growth = now - std::min(heapAfterSecond, now);
    // Each paste kept more than the list's 1.2 MB of text.
    QVERIFY2(growth < 512 * 1024, qPrintable(QStringLiteral("heap grew by %1 bytes").arg(growth)));
#else
    (void)heapAfterSecond;
#endif
    QTest::keySequence(input(), QKeySequence::Undo);
    VERIFY_GOES_IDLE();
    QCOMPARE(input()->document()->blockCount(), 3'001);

    // Emptied, the box takes a small list with its history again.
    QTest::keySequence(input(), QKeySequence::SelectAll);
    QTest::keyClick(input(), Qt::Key_Delete);
    VERIFY_GOES_IDLE();
    QVERIFY(input()->toPlainText().isEmpty());
    QTest::keyClicks(input(), "Power");
    QTest::keySequence(input(), QKeySequence::Undo);
    VERIFY_GOES_IDLE();
    QVERIFY(input()->toPlainText().isEmpty());
}

void BatchFormTest::largePasteGoesInBySlicesWhole()
{
    // CR LF line ends, characters outside the BMP, and a first line so long
    // that a slice would end between its CR and LF: the box holds, line for
    // line, what a box given the text at once holds.
    QString list = QString(ListInput::kSliceCharacters - 1, QLatin1Char('x')) + "\r\n";
    for (int key = 0; key < 3'000; ++key)
        list += QStringLiteral("key%1 \U0001F4FA\t").arg(key)
            + Pronto({12, 1, 0, unsigned(key % 128)}) + "\r\n";
    list += Pronto({20, 26, 73, 100}) + "\n";
    QPlainTextEdit atOnce;
    atOnce.setPlainText(list);

    activate(batch_);
    QApplication::clipboard()->setText(list);
    input()->setFocus();
    QTest::keySequence(input(), QKeySequence::Paste);
    // The event loop turns before the last slice is in, and no edit comes
    // between slices.
    QVERIFY(input()->isReadOnly());
    QVERIFY(input()->document()->characterCount() < atOnce.document()->characterCount());
    VERIFY_GOES_IDLE();
    QVERIFY(!input()->isReadOnly());
    QCOMPARE(input()->document()->blockCount(), atOnce.document()->blockCount());
    QCOMPARE(input()->toPlainText(), atOnce.toPlainText());
    QCOMPARE(input()->textCursor().position(), atOnce.document()->characterCount() - 1);

    // Convert at once takes the whole list, as does a list given to
    // convertText, dropped on the main window.
    input()->selectAll();
    QTest::keySequence(input(), QKeySequence::Paste);
    QTest::keyClick(input(), Qt::Key_Return, Qt::ControlModifier);
    waitUntilConverted();
    QCOMPARE(input()->toPlainText(), atOnce.toPlainText());
    const int rows = batch_->model()->rowCount();
    QCOMPARE(batch_->model()->row(3'000).key.name, "key2999 \U0001F4FA");
    answerQuestions({QMessageBox::Discard});
    batch_->convertText(list);
    QVERIFY(batch_->converting());
    waitUntilConverted();
    QCOMPARE(input()->toPlainText(), atOnce.toPlainText());
    QCOMPARE(input()->textCursor().position(), 0);
    QCOMPARE(batch_->model()->rowCount(), rows);
}

QTEST_MAIN(BatchFormTest)
#include "batch_form_test.moc"
