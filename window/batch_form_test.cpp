#include "batch_form.h"
#include "main_form.h"

#include "messages.h"
#include "pipeline.h"
#include "testing/dark_palette.h"
#include "testing/event_loop_idle.h"
#include "testing/sirc_pronto.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using conversion::testing::SircKey;

namespace {

QString Pronto(const SircKey &key)
{
    return QString::fromStdU32String(conversion::testing::SircPronto(key));
}

QString FromText(conversion::TextView text)
{
    return QString::fromStdU32String(std::u32string(text));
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
    void savesCodeLinesOrTheTable();
    void failedSaveLeavesTheOldFileAsItWas();
    void chosenRowIsShownInTheMainWindow();
    void droppedFilesAndListsOpenTheBatchWindow();
    void largeListConvertsInSlices();
    void renderForLookingOver();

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
    QString clipboard() const { return QApplication::clipboard()->text(); }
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
    // Ctrl+S, the file's name typed into the dialog and Return; yes to the
    // dialog's question when the file is there already.
    void saveAs(const QString &path, bool wholeTable)
    {
        answerFileDialog(Qt::Key_S, QFileDialog::AcceptSave, path, wholeTable ? 1 : 0);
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
        QTRY_VERIFY(!batch_->findChild<QFileDialog *>());
        expectedFolder_ = QFileInfo(path).absolutePath();
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<QTemporaryDir> files_;
    QString expectedFolder_;
    std::unique_ptr<Main_form> main_;
    Batch_form *batch_ = nullptr;
};

void BatchFormTest::initTestCase()
{
    // The remembered folder and model go to a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    expectedFolder_ = QDir::homePath();
}

void BatchFormTest::init()
{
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
    main_.reset();
    batch_ = nullptr;
    VERIFY_GOES_IDLE();
}

void BatchFormTest::opensFromTheMainWindowWithFocusInItsInput()
{
    QCOMPARE(QApplication::focusWidget(), input());
    QCOMPARE(input()->accessibleName(), QStringLiteral("List of keys"));
    QCOMPARE(table()->accessibleName(), QStringLiteral("Converted keys"));

    // Closed and opened again by the button beside Convert: the same window.
    batch_->close();
    VERIFY_GOES_IDLE();
    QTest::mouseClick(main_->findChild<QPushButton *>(QStringLiteral("BatchButton")),
                      Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QVERIFY(batch_->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), input());

    // Keyboard order: input, the buttons and the chooser in their row, table.
    QStringList order;
    QWidget *widget = input();
    for (int i = 0; i < 6; ++i) {
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QCOMPARE(order,
             (QStringList {"openButton", "convertButton", "modelChooser", "copyButton",
                           "saveButton", "keyTable"}));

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

    const QString cut = Pronto({20, 100, 26, 73}).left(134);
    const auto cutNote = [&cut] {
        const auto conversion = conversion::ConvertPronto(cut.toStdU32String());
        return FromText(
            conversion::DescribeLayoutWarning(conversion.warnings.front(), conversion.count));
    }();

    QTest::newRow("Pronto lines: names, a comment, a refusal, a warning")
        << "# The TV\r\nPower\t" + Pronto({12, 21, 1}) + "\r\n\n" + Pronto({15, 58, 164})
               + "\nHalf\t0000 0067\nGuide\t" + cut + "\n"
        << 0
        << QStringList {
               Converted("Power", 12, 1, 0, 21, "010100000015"),
               Converted("4", 15, 4, 5, 58, "02040500003A"),
               Refused("Half", FromText(conversion::NoCountReason({U"0000", U"0067", U"", U""}))),
               Converted("Guide", 20, 26, 255, 100, "031AFF000064", cutNote),
           }
        << "01010000001500000003\n02040500003A00000003\n031AFF00006400000003\n";

    // Characters outside the Basic Multilingual Plane, and a NUL, through
    // the clipboard, the box and back to UTF-8.
    QTest::newRow("a name past the BMP, and a NUL")
        << QString::fromUtf8("\U0001F507 Mute\t") + Pronto({12, 20, 1}) + "\nnul" + QChar(0)
               + "\t" + Pronto({12, 21, 1}) + "\n"
        << 1
        << QStringList {
               Converted(QString::fromUtf8("\U0001F507 Mute"), 12, 1, 0, 20, "010100000014"),
               Refused("2", "The line holds a NUL byte (byte 4): this is not a text file."),
           }
        << "01010000001400000083\n";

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
        << "01010000001500000081\n02040500003A00000081\n031A4900006400000081\n";
}

void BatchFormTest::listsGiveTheirTableAndCodeLines()
{
    QFETCH(QString, list);
    QFETCH(int, model);
    QFETCH(QStringList, rows);
    QFETCH(QString, codeLines);

    auto *chooser = batch_->findChild<QComboBox *>(QStringLiteral("modelChooser"));
    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_Home);
    for (int i = 0; i < model; ++i)
        QTest::keyClick(chooser, Qt::Key_Down);
    VERIFY_GOES_IDLE();
    QCOMPARE(chooser->currentIndex(), model);

    convertList(list);
    QCOMPARE(copiedTable(), rows.join('\n') + '\n');
    VERIFY_GOES_IDLE();
    copyCodeLines();
    VERIFY_GOES_IDLE();
    QCOMPARE(clipboard(), codeLines);

    // Refused rows stand out, and the status line counts them.
    const bool anyRefused = rows.join('\n').contains("Not converted.");
    QCOMPARE(statusIsProblem(), false); // the copy's own line
    KeyTableModel *keys = batch_->model();
    for (int row = 0; row < keys->rowCount(); ++row) {
        const bool refused = rows[row].contains("Not converted.");
        QCOMPARE(keys->index(row, KeyTableModel::Name).data(Qt::BackgroundRole).isValid(),
                 refused || rows[row].contains("check:"));
        QCOMPARE(!keys->index(row, KeyTableModel::Name).data(Qt::DecorationRole).isNull(),
                 refused || rows[row].contains("check:"));
    }
    QVERIFY(anyRefused);
    QCOMPARE(keys->refusedCount(), 1);
}

void BatchFormTest::copiesTheSelectedCells()
{
    convertList("Power\t" + Pronto({12, 21, 1}) + "\nMute\t" + Pronto({12, 20, 1}) + "\n");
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

void BatchFormTest::savesCodeLinesOrTheTable()
{
    convertList("Power\t" + Pronto({12, 21, 1}) + "\nHalf\t0000 0067\n");
    const QString codes = files_->filePath("tv-NX7000.txt");
    saveAs(codes, false);
    QCOMPARE(read(codes), QByteArray("01010000001500000003\n"));
    QVERIFY(!statusIsProblem());

    // The whole table, over the code file: the dialog asks first.
    saveAs(codes, true);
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
    convertList("Power\t" + Pronto({12, 21, 1}) + "\n");
    saveAs(files_->filePath("again.txt"), false);
    QCOMPARE(read(files_->filePath("again.txt")), QByteArray("01010000001500000083\n"));
}

void BatchFormTest::failedSaveLeavesTheOldFileAsItWas()
{
    QString list;
    for (unsigned function = 0; function < 128; ++function)
        list += Pronto({12, function, 1}) + '\n';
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
    saveAs(path, true);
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

    convertList("Power\t" + Pronto({20, 100, 26, 73}) + "\nNo count\t"
                + Pronto({15, 58, 164}).replace(15, 4, "0011") + "\n");
    const QRect cell = table()->visualRect(batch_->model()->index(0, KeyTableModel::Name));
    QSignalSpy chosen(batch_, &Batch_form::keyChosen);
    // A double-click as a mouse makes it: a click, then the second press.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    VERIFY_GOES_IDLE();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(main_->findChild<QPlainTextEdit *>("Text1")->toPlainText(), Pronto({20, 100, 26, 73}));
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
    QCOMPARE(message->text(), batch_->model()->cellText(1, KeyTableModel::Note));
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

void BatchFormTest::droppedFilesAndListsOpenTheBatchWindow()
{
    batch_->close();
    VERIFY_GOES_IDLE();
    const auto drop = [](QWidget *onto, QMimeData *data) {
        const QPoint at = onto->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(onto, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(onto, &dropped);
        return dropped.isAccepted();
    };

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
    QCOMPARE(status()->text(), QStringLiteral("1 key from tv.csv: 1 converted."));

    // Lines onto a decimal entry: a list, for the batch window.
    QMimeData lines;
    lines.setText(Pronto({12, 21, 1}) + "\n" + Pronto({12, 20, 1}) + "\n");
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
                + Pronto({bits, unsigned(key % 128), unsigned(key % 32), unsigned(key % 256)})
                      .toLatin1()
                + '\n';
        }
        file.write(lines);
    }
    // While it converts, the event loop runs between slices: a timer set
    // now fires before the conversion is done, and the progress bar moves.
    auto *progress = batch_->findChild<QProgressBar *>(QStringLiteral("batchProgress"));
    QList<int> seen;
    bool timerRan = false;
    QTimer::singleShot(0, this, [&] { timerRan = batch_->converting(); });
    QVERIFY(batch_->openFile(path));
    QVERIFY(batch_->converting());
    while (batch_->converting()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (progress->isVisible() && (seen.isEmpty() || seen.last() != progress->value()))
            seen << progress->value();
    }
    VERIFY_GOES_IDLE();
    QVERIFY(timerRan);
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
    QVERIFY(!progress->isVisible());
    QCOMPARE(batch_->model()->rowCount(), kKeys);
    QCOMPARE(batch_->model()->convertedCount(), kKeys);
    QCOMPARE(batch_->model()->row(kKeys - 1).key.name, std::string("key99999"));
    QCOMPARE(batch_->model()->codeLines().size(), qsizetype(kKeys) * 21);

    // The view keeps to the rows on screen: scrolling to the end is at once.
    table()->scrollToBottom();
    VERIFY_GOES_IDLE();
    QCOMPARE(table()->rowAt(table()->viewport()->height() - 2) < kKeys, true);
}

// With MARVOLT_RENDER_DIR set, saves both windows after a list with converted,
// doubtful and refused keys, on a light and a dark palette, for a person to
// look over; otherwise does nothing.
void BatchFormTest::renderForLookingOver()
{
    const QString dir = qEnvironmentVariable("MARVOLT_RENDER_DIR");
    if (dir.isEmpty())
        QSKIP("MARVOLT_RENDER_DIR not set");

    const QPalette dark = window_testing::DarkPalette();
    const QPalette light = QApplication::palette();

    QString list = "# Living-room TV\n";
    const char *names[]
        = {"Power", "Volume up", "Volume down", "Mute", "Channel up", "Channel down", "Input"};
    for (unsigned i = 0; i < 7; ++i)
        list += QString::fromLatin1(names[i]) + '\t' + Pronto({12, 21 + i, 1}) + '\n';
    list += "Guide\t" + Pronto({20, 100, 26, 73}).left(134) + '\n';
    list += "Sleep\t" + Pronto({15, 58, 164}).replace(15, 4, "0011") + '\n';
    list += "Menu\t" + Pronto({15, 77, 164}) + '\n';
    list += "Half a code\t0000 0067 0000 000d 0060\n";
    for (unsigned i = 0; i < 6; ++i)
        list += QStringLiteral("Digit %1\t").arg(i) + Pronto({12, i, 1}) + '\n';

    for (const auto &[name, palette] : {std::pair {"light", light}, std::pair {"dark", dark}}) {
        QApplication::setPalette(palette);
        main_ = std::make_unique<Main_form>();
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        activate(main_.get());
        openBatch();
        // Its own size, as on a desktop screen; the offscreen one is small.
        batch_->resize(1180, 660);
        convertList(list);
        table()->setCurrentIndex(batch_->model()->index(8, KeyTableModel::Name));
        QTest::keyClick(table(), Qt::Key_Return);
        VERIFY_GOES_IDLE();
        batch_->grab().save(QStringLiteral("%1/batch-%2.png").arg(dir, name));
        main_->grab().save(QStringLiteral("%1/main-from-list-%2.png").arg(dir, name));
    }
    QApplication::setPalette(light);
}

QTEST_MAIN(BatchFormTest)
#include "batch_form_test.moc"
