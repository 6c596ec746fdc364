#include "window/main_form.h"

#include "conversion/messages.h"
#include "conversion/pipeline.h"
#include "conversion/sirc_frame.h"
#include "conversion/testing/keys_both_ways.h"
#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"
#include "formats/notations.h"
#include "lists/key_list.h"
#include "timing/window_reading.h"
#include "window/key_panel.h"
#include "window/signal_view.h"
#include "window/testing/dark_palette.h"
#include "window/testing/event_loop_idle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include <memory>

using conversion::CodeParts;
using conversion::SircKey;

namespace {

// A word takes five characters, four digits and a blank, with no blank after the last one, so word
// n starts at offset (n - 1) * 5: word 3 at 10, word 4 at 15, and word 7, the ON time of bit 1, at
// 30. The replace(), insert(), left() and mid() calls in the tests rest on this layout and break
// if it changes.
QString Pronto(const SircKey &key, bool upperCase = false)
{
    return QString::fromStdU32String(conversion::testing::SircPronto(key, upperCase));
}

// Function 21, device 1, exactly as the remote's code is published.
const QString kFunction21Device1 = QStringLiteral(
    "0000 0067 0000 000d 0060 0018 0030 0018 0018 0018 0030 0018 0018 0018 0030 0018 0018 0018 "
    "0018 0018 0030 0018 0018 0018 0018 0018 0018 0018 0018 03f6");

// An NEC code as it is published: 38 kHz, a lead-in of 9 ms on, 4.5 ms off.
const QString kNec = QStringLiteral(
    "0000 006D 0022 0002 0156 00AB 0015 0015 0015 0040 0015 0040 0015 0015 0015 0040 0015 0015 "
    "0015 0040 0015 0015 0015 0015 0015 0040 0015 0015 0015 0040 0015 0015 0015 0040 0015 0015 "
    "0015 0015 0015 0040 0015 0015 0015 0040 0015 0040 0015 0015 0015 0015 0015 0040 0015 0015 "
    "0015 0040 0015 0040 0015 0015 0015 0040 0015 0040 0015 0040 0015 0040 0015 0040 0015 05F7 "
    "0156 0055 0015 0E47");
// The times follow from kNec's own words: word 2, 006D, is 109 steps of about 0.2412 us, so one
// carrier period is about 26.3 us. The lead-in 0156 is 342 periods, 9.0 ms, and 00AB is 171
// periods, 4.5 ms. Change the first six words of kNec and this sentence must change with them.
const QString kNotSirc = QStringLiteral(
    "This is not a Sony SIRC code: its lead-in is 9.0 ms on, 4.5 ms off; a SIRC code starts with "
    "2.4 ms on, 0.6 ms off.");

// A 15-bit code that sends 11 pairs once, then its repeated frame from word 27.
QString WithOncePart(const SircKey &key)
{
    // Word 3, 000B, counts the pairs sent once: the lead-in pair here and the ten added by the
    // loop. Word 4, 0010, is 16 pairs: the lead-in and 15 bits. The six words here and the twenty
    // of the loop end at word 26.
    QString text = QStringLiteral("0000 0067 000B 0010 0060 0018");
    for (int pair = 0; pair < 10; ++pair)
        text += QStringLiteral(" 0018 0018");
    // Offset 19 is the blank before word 5, so the key's own header is dropped and its lead-in
    // becomes word 27, joined with exactly one blank.
    return text + Pronto(key).mid(19);
}

// A 15-bit code whose once part opens with a start-up burst (0015 0018)
// before the first 10 pairs of its frame, which it then repeats from word 27.
QString WithStartUpBurst(const SircKey &key)
{
    // Offset 20 is the first digit of word 5, one past the blank that WithOncePart keeps, because
    // the literal below already ends in a blank.
    const QString frame = Pronto(key).mid(20);
    // The burst pair and 20 words (5 * 20 characters) of the frame make the 11 pairs that word 3
    // promises, and the whole frame follows from word 27. Read by position, the frame thus lies
    // one pair late: the lead-in 0060 sits in word 7, where bit 1 is expected, and frame bit 1 is
    // taken for bit 2.
    return "0000 0067 000B 0010 0015 0018 " + frame.left(5 * 20) + frame;
}

// A learned code: key's text with the ON words of the given bits (counted
// from 1) replaced, as a learning remote measures a 0.
QString WithOnWords(const SircKey &key, const QList<std::pair<int, QString>> &onWords)
{
    // The text comes from an ideal key, so a test can state exactly which bits were bent and what
    // the key was before.
    QString text = Pronto(key);
    // Bit b has its ON time in word 2 * b + 5, which starts at (2 * b + 5 - 1) * 5: bit 1 is word
    // 7 at offset 30, bit 9 is word 23 at offset 110. A replacement must be four characters long,
    // or the words after it shift.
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
        // Bits 1 to 13 give 0011 to 0017 and bits 15, 17 and 19 give 001A to 001C. The jump of 2
        // leaves out 0018, the exact length of a 0, and 0019. With ten different words, none in
        // neighbouring bits, the warning can neither shorten the bit list to ranges nor list fewer
        // words.
        const int burst = 0x11 + bit / 2 + (bit > 13 ? 2 : 0); // past 0018 and 0019
        scattered.append({bit, QStringLiteral("%1").arg(burst, 4, 16, QLatin1Char('0')).toUpper()});
    }
    // The extra word is number 47, while 0015 in word 4 promises 21 pairs, which with the header
    // make 46 words. That mismatch is why the timing gives no key for this text.
    return WithOnWords({20, 0, 0, 0}, scattered) + " 0018";
}

// A 20-bit code written at 38 kHz (word 2 006D), where 600 us is 0017 and
// 1200 us 002E: function 64, device 4, extension 48.
QString At38kHz()
{
    // FrameBits holds the bit sent first in its lowest place: bit n of the frame is frame >> (n -
    // 1) & 1. Function 64 is thus a 1 in bit 7 alone of the seven function bits, device 4 a 1 in
    // bit 10, and extension 48 a 1 in bits 17 and 18.
    const unsigned frame = conversion::FrameBits({20, 4, 48, 64});
    // Word 4, 0015, is 21 pairs: the lead-in and 20 bits. 005B is 91 periods of about 26.3 us, the
    // 2.4 ms of a SIRC lead-in written at this carrier.
    QString text = QStringLiteral("0000 006D 0000 0015 005B 0017");
    for (int bit = 1; bit <= 20; ++bit)
        text += (frame >> (bit - 1) & 1 ? QStringLiteral(" 002E") : QStringLiteral(" 0017"))
            + (bit == 20 ? QStringLiteral(" 0300") : QStringLiteral(" 0017"));
    return text;
}

} // namespace

class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithThreeVariantsAndFocusOnConvert();
    void tabOrderFollowsTheWork();
    void keyboardAlonePastesAndConverts();
    void boxesAreNamedForScreenReaders();
    void boxesWhoseUseIsNotPlainHaveTips_data();
    void boxesWhoseUseIsNotPlainHaveTips();
    void firstProntoConversionFillsEveryBox();
    void prontoCodesOfEachLength_data();
    void prontoCodesOfEachLength();
    void sameTextTwiceGivesSameBoxes();
    void countTypedIntoBitsBoxServesAnUnknownWord4();
    void countLeftFromEarlierConversionServes();
    void twelveBitAfterTwentyBitEmptiesCmdHi();
    void upperCaseWord4IsTwelveBits();
    void decimalConversion_data();
    void decimalConversion();
    void variantReplacesOrKeepsEarlierBitsCode();
    void bothPathsAgree_data();
    void bothPathsAgree();
    void refusals_data();
    void refusals();
    void refusedDecimalLeavesRecordAsItWas();
    void nextSuccessClearsTheRefusal();
    void layoutWarnings_data();
    void layoutWarnings();
    void nextConversionClearsTheWarning();
    void tidyStepRewritesTheCodeAndConverts_data();
    void tidyStepRewritesTheCodeAndConverts();
    void shortBurstWarningGivesTheTimingReading_data();
    void shortBurstWarningGivesTheTimingReading();
    void codeLineIsDescribedAndConvertedInOneStep_data();
    void codeLineIsDescribedAndConvertedInOneStep();
    void codeLineNoModelUsesIsRefusedWithItsReason_data();
    void codeLineNoModelUsesIsRefusedWithItsReason();
    void listKeyKeepsTheCountItWasConvertedWith();
    void missingCountRefusalPointsAtTheCause_data();
    void missingCountRefusalPointsAtTheCause();
    void refusalThenExampleGoesIdle();
    void prontoBoxGoesIdleAtAnyLengthAndFont();
    void pastedLinesLongerThanAnyCodeAreCut();
    void variantPickedFromTheListGoesIdle();
    void pipelineGivesWhatTheWindowShows_data();
    void pipelineGivesWhatTheWindowShows();
    void codeBoxesAreCopiedWholeInOneStep();
    void batchButtonLiesInFreeSpace();
    void keyPanelOpensBelowTheLayoutAndCopiesEachNotation();
    void signalPictureShowsWhatTheTimingReadsAndSaves();
    void pageScrollsInAWindowTooSmallForIt();
    void variantBoxReadsAsTheBoxesOnADarkTheme();
    void closingTheWindowEndsTheProgram();

private:
    // Finds the line edits Text2 and up; Text1 is a QPlainTextEdit and gives null here. The result
    // is null for a number that has no line edit, and text() and type() use it unchecked, so they
    // need a number that exists.
    QLineEdit *box(int number) const
    {
        return window_->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(number));
    }
    QString text(int number) const { return box(number)->text(); }
    QLabel *message() const { return window_->findChild<QLabel *>(QStringLiteral("Label24")); }
    QComboBox *combo() const { return window_->findChild<QComboBox *>(QStringLiteral("Combo1")); }

    void paste(const QString &prontoText)
    {
        auto *text1 = window_->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
        text1->selectAll();
        QApplication::clipboard()->setText(prontoText);
        text1->setFocus();
        QTest::keySequence(text1, QKeySequence::Paste);
        VERIFY_GOES_IDLE();
    }
    void type(int number, const QString &typed)
    {
        box(number)->selectAll();
        box(number)->del();
        QTest::keyClicks(box(number), typed);
        VERIFY_GOES_IDLE();
    }
    void click(const char *button)
    {
        QTest::mouseClick(window_->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        VERIFY_GOES_IDLE();
    }
    void convertPronto(const QString &prontoText)
    {
        paste(prontoText);
        click("Command1");
    }
    void convertDecimal(const QString &device, const QString &second, const QString &function,
                        const QString &variant)
    {
        type(65, device);
        type(66, second);
        type(67, function);
        combo()->setEditText(QString());
        QTest::keyClicks(combo(), variant);
        VERIFY_GOES_IDLE();
        click("Command2");
    }
    QPlainTextEdit *text1() const
    {
        return window_->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    }
    // Every character of Text1 lies within its width: none is cut off or
    // needs sideways scrolling to be seen.
    bool prontoTextFitsItsWidth() const
    {
        QTextCursor cursor(text1()->document());
        const int width = text1()->viewport()->width();
        for (int position = 0; position <= text1()->document()->characterCount() - 1; ++position) {
            cursor.setPosition(position);
            if (text1()->cursorRect(cursor).left() > width)
                return false;
        }
        return text1()->horizontalScrollBar()->value() == 0;
    }
    QStringList codes() const { return {text(57), text(58), text(63)}; }
    QPushButton *tidyButton() const
    {
        return window_->findChild<QPushButton *>(QStringLiteral("TidyButton"));
    }
    QPushButton *decimalStepButton() const
    {
        return window_->findChild<QPushButton *>(QStringLiteral("DecimalStepButton"));
    }
    QPushButton *timingStepButton() const
    {
        return window_->findChild<QPushButton *>(QStringLiteral("TimingStepButton"));
    }
    // The whole message is on show, inside the window, and the step offered
    // with it (Tidy, the decimal entries, the timing reading), at most one,
    // below it and as visible.
    bool messageFullyShown() const
    {
        const QRect line = message()->geometry();
        if (!message()->isVisible() || !window_->rect().contains(line)
            || message()->heightForWidth(line.width()) > line.height())
            return false;
        QPushButton *step = nullptr;
        for (QPushButton *button : {tidyButton(), decimalStepButton(), timingStepButton()}) {
            if (!button->isVisible())
                continue;
            if (step)
                return false;
            step = button;
        }
        if (!step)
            return true;
        const QRect button = step->geometry();
        return window_->rect().contains(button) && button.top() > line.bottom()
            && button.width() >= step->sizeHint().width()
            && button.height() >= step->sizeHint().height();
    }
    // The widget with the keyboard focus by the name the window gives it:
    // the line of an editable list is the list's own.
    static QString focusName()
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->objectName().isEmpty() && qobject_cast<QComboBox *>(focus->parent()))
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QString();
    }
    // The Sircs area reads as the code line beside it: its count, bits,
    // reversals and hex values are the code's fields.
    bool sircsAreaReadsAs(const QString &code) const
    {
        const QString count = code.startsWith("01") ? "12" : code.startsWith("02") ? "15" : "20";
        const auto hexOf = [](const QString &reversedBits) {
            return QStringLiteral("%1").arg(reversedBits.toUInt(nullptr, 2), 2, 16, QChar('0'));
        };
        QString reversed = text(48);
        std::reverse(reversed.begin(), reversed.end());
        return text(50) == count && text(48).size() == count.toInt()
            && text(48) == text(51) + text(53) + text(52) && text(49) == reversed
            && text(61) == code.mid(2, 2) && text(60) == code.mid(4, 2)
            && text(59) == code.mid(10, 2) && hexOf(text(56)).toUpper() == text(61)
            && hexOf(text(55)).toUpper() == text(60) && hexOf(text(54)).toUpper() == text(59);
    }
    bool refused() const
    {
        return message()->isVisible() && message()->property("kind").toString() == "refusal";
    }

    // Null outside a test: init() fills it and cleanup() empties it. The helpers above dereference
    // it, so they can be called from a running test only.
    std::unique_ptr<Main_form> window_;
};

// Qt Test calls this before every test and every data row. A new Main_form starts with empty
// boxes, no count and no bits code, so rows can be run singly or in another order with the same
// result.
void MainFormTest::init()
{
    window_ = std::make_unique<Main_form>();
    window_->show();
    // Geometry, visibility and painting are settled once the window is exposed; without the wait
    // the first checks could run before the platform has shown it.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void MainFormTest::cleanup()
{
    window_.reset();
}

// Fixes the state the other tests start from: empty boxes, no variant chosen, no message, and the
// fixed window size of 601 by 531.
void MainFormTest::startsEmptyWithThreeVariantsAndFocusOnConvert()
{
    QCOMPARE(window_->windowTitle(), QStringLiteral("Marvolt"));
    QCOMPARE(window_->size(), QSize(601, 531));
    QVERIFY(!window_->windowIcon().pixmap(16, 16).isNull());
    QVERIFY(window_->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText().isEmpty());
    // The box is tested before its text, so a missing box fails with its number as the message and
    // is not dereferenced.
    for (int number = 2; number <= 67; ++number)
        QVERIFY2(box(number) && text(number).isEmpty(), qPrintable(QString::number(number)));

    QCOMPARE(combo()->count(), 3);
    QCOMPARE(combo()->itemText(0), QStringLiteral("Sony 12"));
    QCOMPARE(combo()->itemText(1), QStringLiteral("Sony 15"));
    QCOMPARE(combo()->itemText(2), QStringLiteral("Sony 20"));
    // Index -1 means no item is current. The three variants are offered but none is preselected,
    // which keeps "no variant chosen" a state of its own.
    QCOMPARE(combo()->currentIndex(), -1);
    QVERIFY(combo()->currentText().isEmpty());

    auto *instruction = window_->findChild<QLabel *>(QStringLiteral("Label13"));
    QVERIFY(instruction->isVisible());
    QCOMPARE(instruction->text(),
             QStringLiteral("Copy the Pronto Discrete into this box and press the convert button. "
                            "The resultant code for your PC programmable Sony remote will appear "
                            "in the appropriate box. Cut and paste this into a text file for the "
                            "remote."));
    QVERIFY(!message()->isVisible());

    auto *command1 = window_->findChild<QPushButton *>(QStringLiteral("Command1"));
    // QWidget::focusWidget() gives the focus the window keeps for itself, so this needs no active
    // window, unlike QApplication::focusWidget() in the keyboard tests.
    QCOMPARE(window_->focusWidget(), command1);
    QCOMPARE(command1->nextInFocusChain()->objectName(), QStringLiteral("Text1"));

    // The word boxes of the ON times stand out in light yellow.
    QCOMPARE(box(8)->palette().color(QPalette::Base), QColor(255, 255, 128));
    QCOMPARE(box(9)->palette().color(QPalette::Base), QColor(Qt::white));
}

// Walks the whole ring by Tab and compares the names in one go, so a control that is missing,
// added or out of place shows in the difference. The key panel is closed here, so its lines are
// not part of the ring.
void MainFormTest::tabOrderFollowsTheWork()
{
    window_->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the keys below would have
    // no target.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QStringList expected {"Command1", "Text1",    "Text65", "Text66", "Text67",
                          "Combo1",   "Command2", "Text57", "Text58", "Text63"};
    for (int number = 2; number <= 47; ++number)
        expected << QStringLiteral("Text%1").arg(number);
    // The bit boxes go in reading order, not by number: the full bits and their three groups with
    // the count, then the reversed row, then the hexadecimal one. 57, 58, 63 and 65 to 67 are
    // absent because they come earlier in the list.
    for (int number : {48, 51, 52, 53, 50, 62, 49, 54, 55, 56, 64, 59, 60, 61})
        expected << QStringLiteral("Text%1").arg(number);
    expected << "BatchButton"
             << "KeyPanelButton"
             << "Command1";

    QStringList reached {focusName()};
    // The walk ends on its return to Command1. The bound of five more than expected stops a ring
    // that does not come back, and the longer list then fails the comparison.
    while (reached.size() < expected.size() + 5) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        VERIFY_GOES_IDLE();
        reached << focusName();
        if (reached.last() == "Command1")
            break;
    }
    QCOMPARE(reached, expected);
}

// One continuous session without the mouse. The later steps send keys to whatever holds the focus,
// so the tab order is tested along with the values: a number typed into the wrong box gives a
// wrong code.
void MainFormTest::keyboardAlonePastesAndConverts()
{
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));

    // The first thing after start: Ctrl+V with the focus on Convert.
    QApplication::clipboard()->setText(kFunction21Device1);
    QCOMPARE(focusName(), QStringLiteral("Command1"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    VERIFY_GOES_IDLE();
    QCOMPARE(text1()->toPlainText(), kFunction21Device1);
    QCOMPARE(focusName(), QStringLiteral("Text1"));

    // Return makes a new line, Ctrl+Return converts.
    QTest::keyClick(text1(), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE(text1()->toPlainText(), kFunction21Device1 + "\n");
    QCOMPARE(text(57), QString());
    QTest::keyClick(text1(), Qt::Key_Return, Qt::ControlModifier);
    VERIFY_GOES_IDLE();
    QCOMPARE(text1()->toPlainText(), kFunction21Device1 + "\n");
    // The numbers of the code can be read off: 01 for 12 bits, 01 for the device, 00 for the
    // number after the dot, then 0000, 15 hexadecimal for function 21, and the suffix 00000003.
    QCOMPARE(text(57), QStringLiteral("01010000001500000003"));

    // Ctrl+V on another button replaces the Pronto box's text.
    window_->findChild<QPushButton *>(QStringLiteral("Command2"))->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(Pronto({15, 4, 5, 58}));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    VERIFY_GOES_IDLE();
    QCOMPARE(text1()->toPlainText(), Pronto({15, 4, 5, 58}));

    // Tab on to the numbers; Return in the variant converts them, and so
    // does Return in an entry. A box's own Ctrl+V stays its own.
    QTest::keyClick(text1(), Qt::Key_Tab);
    // Tab left Text1 for the device entry without adding a tab character to the text; the
    // comparison of Text1 further down would show one.
    QTest::keyClicks(QApplication::focusWidget(), "26");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "73");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::clipboard()->setText(QStringLiteral("100"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    VERIFY_GOES_IDLE();
    QCOMPARE(focusName(), QStringLiteral("Combo1"));
    QCOMPARE(text(67), QStringLiteral("100"));
    QCOMPARE(text1()->toPlainText(), Pronto({15, 4, 5, 58}));
    QTest::keyClicks(QApplication::focusWidget(), "Sony 20");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    // Device 26 is 1A, 73 is 49 and function 100 is 64, after 03 for 20 bits.
    QCOMPARE(text(57), QStringLiteral("031A4900006400000003"));

    // Only the device changes, from 26 to 1, so just the second pair of digits differs from the
    // code above; the variant and the other two entries still hold what was typed.
    type(65, "1");
    QTest::keyClick(box(65), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE(text(57), QStringLiteral("03014900006400000003"));
}

// Word k lies in Text(k + 1), so the numbers in the names are one lower than those of the boxes:
// Text47 is word 46, the last word of a 20-bit code.
void MainFormTest::boxesAreNamedForScreenReaders()
{
    QCOMPARE(box(2)->accessibleName(), QStringLiteral("Word 1"));
    QCOMPARE(box(8)->accessibleName(), QStringLiteral("Word 7"));
    QCOMPARE(box(47)->accessibleName(), QStringLiteral("Word 46"));
    QCOMPARE(box(54)->accessibleName(), QStringLiteral("Function bits reversed"));
    QCOMPARE(box(50)->accessibleName(), QStringLiteral("Bits"));
    QCOMPARE(box(57)->accessibleName(), QStringLiteral("NX7000 Code"));
    QCOMPARE(box(63)->accessibleName(), QStringLiteral("AX1400 Code"));
}

void MainFormTest::boxesWhoseUseIsNotPlainHaveTips_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("tip");
    QTest::newRow("the box after the dot")
        << 66
        << "The number after the dot, 0 to 255: the upper device bits of a Sony 15 code, the "
           "extended field of a Sony 20 code, 0 for Sony 12";
    QTest::newRow("the Bits box") << 50
                                  << "The bit count, 12, 15 or 20, from word 4 of the Pronto "
                                     "code; type one here for a code whose word 4 names none";
}

// A tip is plain text, so it is compared whole and a reworded tip must be changed in the table as
// well.
void MainFormTest::boxesWhoseUseIsNotPlainHaveTips()
{
    QFETCH(int, number);
    QFETCH(QString, tip);
    // The pointer resting on the box.
    const QPoint at = box(number)->rect().center();
    // Sending the help event directly replaces the delay a resting pointer needs before a tip
    // appears.
    QHelpEvent rest(QEvent::ToolTip, at, box(number)->mapToGlobal(at));
    QApplication::sendEvent(box(number), &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
    VERIFY_GOES_IDLE();
}

// The example has 30 words: four of header, the lead-in pair and twelve pairs of bits. Boxes for
// words 31 to 46 must therefore be empty, not filled with leftovers.
void MainFormTest::firstProntoConversionFillsEveryBox()
{
    convertPronto(kFunction21Device1);

    const QStringList words = kFunction21Device1.split(QLatin1Char(' '));
    for (int k = 1; k <= 46; ++k)
        QCOMPARE(text(k + 1), k <= words.size() ? words[k - 1] : QString());
    QCOMPARE(text(50), QStringLiteral("12"));
    // The bits stand in the order sent, lowest first: 1010100 is the function and 10000 the
    // device. Reversed they read 0010101, which is 21 or 15 hexadecimal, and 00001, which is 1.
    // The reversal of the full text swaps the groups too, so it starts with the device.
    QCOMPARE(text(48), QStringLiteral("101010010000"));
    QCOMPARE(text(51), QStringLiteral("1010100"));
    // A 12-bit code has no third group: the box stays empty, yet its hexadecimal box shows 00,
    // since the code line has two digits for that field in every length.
    QCOMPARE(text(52), QString());
    QCOMPARE(text(53), QStringLiteral("10000"));
    QCOMPARE(text(49), QStringLiteral("000010010101"));
    QCOMPARE(text(54), QStringLiteral("0010101"));
    QCOMPARE(text(55), QString());
    QCOMPARE(text(56), QStringLiteral("00001"));
    QCOMPARE(text(59), QStringLiteral("15"));
    QCOMPARE(text(60), QStringLiteral("00"));
    QCOMPARE(text(61), QStringLiteral("01"));
    QCOMPARE(codes(),
             QStringList({"01010000001500000003", "01010000001500000083", "01010000001500000081"}));
    QCOMPARE(window_->codeParts(), (CodeParts {U"01", U"01", U"00", U"15"}));
    QVERIFY(!message()->isVisible());
    // The decimal area and the note boxes are not touched.
    for (int number : {62, 64, 65, 66, 67})
        QVERIFY(text(number).isEmpty());
}

// The groups are written lowest bit first. Device 26 is 11010, sent as 01011; 73 is 01001001, sent
// as 10010010. Device 164 of the 15-bit row is 4 + 5 * 32, so its low five bits give 4 and its
// upper three give 5.
void MainFormTest::prontoCodesOfEachLength_data()
{
    QTest::addColumn<QString>("prontoText");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("cmdHi");
    QTest::addColumn<QString>("cmdLo");
    QTest::addColumn<QString>("nx7000");

    QTest::newRow("12-bit, function 100") << Pronto({12, 1, 0, 100}) << "12"
                                          << ""
                                          << "10000"
                                          << "01010000006400000003";
    // 15 bits: the upper three device bits follow the five of Cmd Lo.
    QTest::newRow("15-bit, device 164") << Pronto({15, 4, 5, 58}) << "15"
                                        << "101"
                                        << "00100"
                                        << "0204050000"
                                           "3A00000003";
    // 20 bits: an extended field of eight bits.
    QTest::newRow("20-bit, extended 73") << Pronto({20, 26, 73, 100}) << "20"
                                         << "10010010"
                                         << "01011"
                                         << "031A4900006400000003";
}

void MainFormTest::prontoCodesOfEachLength()
{
    QFETCH(QString, prontoText);
    QFETCH(QString, count);
    QFETCH(QString, cmdHi);
    QFETCH(QString, cmdLo);
    QFETCH(QString, nx7000);

    convertPronto(prontoText);
    QCOMPARE(text(50), count);
    QCOMPARE(text(52), cmdHi);
    QCOMPARE(text(53), cmdLo);
    // The full bit text must be as long as the count says, which ties the slicing of the words to
    // the count taken from word 4.
    QCOMPARE(text(48).size(), count.toInt());
    QCOMPARE(text(57), nx7000);
    // The first 12 digits hold the key and the last 8 the model, so the codes of two models differ
    // in the suffix alone.
    QCOMPARE(text(58), nx7000.left(12) + "00000083");
}

// A conversion writes all its boxes anew and adds nothing to what stood there; a second run on the
// same text would show any value that builds on its own earlier result.
void MainFormTest::sameTextTwiceGivesSameBoxes()
{
    convertPronto(Pronto({20, 26, 73, 100}));
    QStringList first;
    for (int number = 2; number <= 63; ++number)
        first << text(number);
    convertPronto(Pronto({20, 26, 73, 100}));
    for (int number = 2; number <= 63; ++number)
        QCOMPARE(text(number), first[number - 2]);
}

// Word 4, 0011, is 17 pairs, which is the lead-in and 16 bits, a length SIRC does not have. The
// count in the Bits box then serves, so it is typed before the conversion and must survive it.
void MainFormTest::countTypedIntoBitsBoxServesAnUnknownWord4()
{
    QString prontoText = Pronto({15, 4, 5, 58});
    prontoText.replace(15, 4, QStringLiteral("0011"));
    type(50, QStringLiteral("15"));
    convertPronto(prontoText);

    QCOMPARE(text(50), QStringLiteral("15"));
    QCOMPARE(text(52), QStringLiteral("101"));
    QCOMPARE(text(53), QStringLiteral("00100"));
    // 02 is the bits code of 15 bits. It follows from the typed count here, because word 4 named
    // none.
    QCOMPARE(window_->codeParts().bitsCode, U"02");
    QCOMPARE(text(57), QStringLiteral("02040500003A00000003"));
}

void MainFormTest::countLeftFromEarlierConversionServes()
{
    // The count that word 3 names, typed after its refusal, converts a frame
    // sent once.
    const QString onceTwenty = Pronto({20, 26, 73, 100}).replace(10, 9, "0015 0000");
    convertPronto(kFunction21Device1);
    convertPronto(onceTwenty);
    QVERIFY(refused());
    type(50, "20");
    click("Command1");
    QVERIFY(!refused());
    QCOMPARE(text(57), QStringLiteral("031A4900006400000003"));

    convertPronto(Pronto({20, 2, 3, 1}));
    QString prontoText = Pronto({20, 26, 73, 100});
    prontoText.replace(15, 4, QStringLiteral("0016"));
    convertPronto(prontoText);

    QCOMPARE(text(5), QStringLiteral("0016"));
    QCOMPARE(text(50), QStringLiteral("20"));
    QCOMPARE(text(57), QStringLiteral("031A4900006400000003"));
}

// The longer code comes first on purpose: its 10010010 in Cmd Hi must be gone after the shorter
// one, both from the boxes and from the record, or the 12-bit code would carry 49 where 00
// belongs.
void MainFormTest::twelveBitAfterTwentyBitEmptiesCmdHi()
{
    convertPronto(Pronto({20, 26, 73, 100}));
    QCOMPARE(text(52), QStringLiteral("10010010"));
    convertPronto(kFunction21Device1);

    QCOMPARE(text(52), QString());
    QCOMPARE(text(55), QString());
    QCOMPARE(text(60), QStringLiteral("00"));
    QCOMPARE(window_->codeParts().cmdHiHex, U"00");
    QCOMPARE(text(57), QStringLiteral("01010000001500000003"));
}

// Word 4 reads 000D here, not 000d. The 20-bit conversion before it makes a miss visible: if the
// capital letter were not understood, the count of 20 left in the Bits box would be used.
void MainFormTest::upperCaseWord4IsTwelveBits()
{
    convertPronto(Pronto({20, 26, 73, 100}));
    convertPronto(Pronto({12, 1, 0, 21}, true));
    QCOMPARE(text(50), QStringLiteral("12"));
    QCOMPARE(text(57), QStringLiteral("01010000001500000003"));
}

// Numbers are written into the code as typed, two hexadecimal digits each, even when the chosen
// frame is too small: 100.7 and 200 give 64, 07 and C8 with Sony 12. The limits named in the
// warnings follow from the field widths: 5 device bits reach 31, 7 function bits 127, and 3 or 8
// bits after the dot 7 or 255.
void MainFormTest::decimalConversion_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("says"); // a warning; none when empty

    QTest::newRow("Sony 12, 1.0, 21")
        << "1"
        << "0"
        << "21"
        << "Sony 12"
        << QStringList {"01010000001500000003", "01010000001500000083", "01010000001500000081"}
        << "";
    QTest::newRow("Sony 20, device 26.73, 100")
        << "26"
        << "73"
        << "100"
        << "Sony 20"
        << QStringList {"031A4900006400000003", "031A4900006400000083", "031A4900006400000081"}
        << "";
    QTest::newRow("picked from the list, blanks around")
        << " 4"
        << "5 "
        << "58"
        << "Sony 15"
        << QStringList {"02040500003A00000003", "02040500003A00000083", "02040500003A00000081"}
        << "";
    // Written as typed, with a word on what the frame cannot carry.
    QTest::newRow("Sony 12, 100.7, 200: outside the frame")
        << "100"
        << "7"
        << "200"
        << "Sony 12"
        << QStringList {"0164070000C800000003", "0164070000C800000083", "0164070000C800000081"}
        << "Converted, but check: A Sony 12 frame cannot carry device 100 (0 to 31), the number "
           "after the dot 7 (0 only) or function 200 (0 to 127): the code is written as typed, "
           "but no Sony 12 key sends it.";
    QTest::newRow("Sony 15, 31.8, 127: one past the second device field")
        << "31"
        << "8"
        << "127"
        << "Sony 15"
        << QStringList {"021F0800007F00000003", "021F0800007F00000083", "021F0800007F00000081"}
        << "the number after the dot 8 (0 to 7)";
    QTest::newRow("Sony 20, 31.255, 127: the largest it carries")
        << "31"
        << "255"
        << "127"
        << "Sony 20"
        << QStringList {"031FFF00007F00000003", "031FFF00007F00000083", "031FFF00007F00000081"}
        << "";
}

// An empty "says" demands silence, not just any message, so a warning that appears for a valid key
// fails the row.
void MainFormTest::decimalConversion()
{
    QFETCH(QString, device);
    QFETCH(QString, second);
    QFETCH(QString, function);
    QFETCH(QString, variant);
    QFETCH(QStringList, expected);
    QFETCH(QString, says);

    convertDecimal(device, second, function, variant);
    QCOMPARE(codes(), expected);
    if (says.isEmpty()) {
        QVERIFY(!message()->isVisible());
    } else {
        QCOMPARE(message()->property("kind").toString(), QStringLiteral("warning"));
        QVERIFY2(message()->text().contains(says), qPrintable(message()->text()));
        QVERIFY(messageFullyShown());
    }
    // Only the record and the code boxes change.
    for (int number = 2; number <= 64; ++number) {
        if (number != 57 && number != 58 && number != 63)
            QVERIFY(text(number).isEmpty());
    }
}

void MainFormTest::variantReplacesOrKeepsEarlierBitsCode()
{
    // A count kept rather than chosen is said: which, and where from.
    const QString kept = "Converted, but check: No protocol variant is chosen: the code is Sony %1 "
                         "(%1 bits), kept from the last code converted. Choose Sony 12, Sony 15 or "
                         "Sony 20 to convert the numbers as another.";
    convertPronto(Pronto({20, 26, 73, 100}));
    convertDecimal("1", "0", "21", "");
    QCOMPARE(text(57), QStringLiteral("03010000001500000003"));
    QCOMPARE(message()->text(), kept.arg(20));
    QVERIFY(messageFullyShown());
    convertDecimal("1", "0", "21", "Sony 15");
    // With a number its frame cannot carry, both are said.
    convertDecimal("1", "8", "21", "");
    QCOMPARE(text(57), QStringLiteral("02010800001500000003"));
    QVERIFY2(message()->text().startsWith(kept.arg(15)
                                          + " A Sony 15 frame cannot carry the number "
                                            "after the dot 8 (0 to 7)"),
             qPrintable(message()->text()));
    QVERIFY(messageFullyShown());
    convertDecimal("1", "0", "21", "Sony 12");
    QCOMPARE(text(57), QStringLiteral("01010000001500000003"));
    QVERIFY(!message()->isVisible());
    QCOMPARE(window_->codeParts(), (CodeParts {U"01", U"01", U"00", U"15"}));
    // The hex boxes still show the Pronto conversion.
    QCOMPARE(text(59), QStringLiteral("64"));
}

// The table is shared with the tests of the conversion core, so a key added there is tried through
// the window too.
void MainFormTest::bothPathsAgree_data()
{
    QTest::addColumn<int>("index");
    int index = 0;
    for (const auto &c : conversion::testing::kKeysBothWays) {
        // The row carries an index, not the key. Its label is the first eight words, the header,
        // the lead-in and bit 1, so two keys of one length may share it and the index is what
        // tells them apart.
        QTest::newRow(qPrintable(Pronto(c.key).left(40) + "...")) << index++;
    }
}

// The keys of the core's table, through the window's own two actions.
void MainFormTest::bothPathsAgree()
{
    QFETCH(int, index);
    const auto &c = conversion::testing::kKeysBothWays[index];
    const auto q = [](const conversion::Text &t) { return QString::fromStdU32String(t); };

    convertPronto(Pronto(c.key));
    QCOMPARE(window_->codeParts(), c.parts);
    QCOMPARE(text(57), q(c.nx7000));
    // Kept before the second conversion overwrites the code boxes, so that the two ways are
    // compared with each other and not just with the table.
    const QStringList fromPronto = codes();
    convertDecimal(q(c.device), q(c.second), q(c.function), q(c.variant));
    QCOMPARE(window_->codeParts(), c.parts);
    QCOMPARE(codes(), fromPronto);
}

void MainFormTest::refusals_data()
{
    // How to reach the refusal, and words its message must hold.
    QTest::addColumn<std::function<void(MainFormTest *)>>("act");
    QTest::addColumn<QString>("says");

    QString word4Unknown = kFunction21Device1;
    word4Unknown.replace(15, 4, QStringLiteral("0011"));

    QTest::newRow("word 4 gives no count")
        << std::function([word4Unknown](MainFormTest *t) { t->convertPronto(word4Unknown); })
        << "Word 4 (0011) gives no bit count: type 12, 15 or 20 into the Bits box";
    QTest::newRow("empty text") << std::function([](MainFormTest *t) { t->convertPronto(""); })
                                << "no word 4";
    // A code of another kind offers no count to type, so none to follow.
    QTest::newRow("not SIRC: an NEC lead-in")
        << std::function([](MainFormTest *t) { t->convertPronto(kNec); })
        << "Not converted. " + kNotSirc;
    QTest::newRow("not SIRC: word 1")
        << std::function([word4Unknown](MainFormTest *t) {
               t->convertPronto(QString(word4Unknown).replace(0, 4, "5000"));
           })
        << "Not converted. This is not a Sony SIRC code: its word 1 is 5000; a SIRC code "
           "starts with 0000.";
    // A text that holds no SIRC frame gets no code, whatever count the Bits
    // box carries over or the user types, and no advice leads to one.
    const QString twenty = Pronto({20, 26, 73, 100});
    QTest::newRow("not SIRC, a count carried over") << std::function([twenty](MainFormTest *t) {
        t->convertPronto(twenty);
        t->convertPronto(kNec);
    }) << "Not converted. " + kNotSirc;
    QTest::newRow("plain words, a count carried over") << std::function([twenty](MainFormTest *t) {
        t->convertPronto(twenty);
        t->convertPronto("Volume this is not a code at all");
    }) << "Word 1 is \u201CVolu\u201D, not four hexadecimal digits";
    QTest::newRow("a name, a count carried over") << std::function([twenty](MainFormTest *t) {
        t->convertPronto(twenty);
        t->convertPronto("Sony TV Power: " + kFunction21Device1);
    }) << "Word 1 is \u201CSony\u201D, not four hexadecimal digits";
    QTest::newRow("a header alone, a count carried over")
        << std::function([twenty](MainFormTest *t) {
               t->convertPronto(twenty);
               t->convertPronto("0000 0067 0000 0011");
           })
        << "The text ends in word 4, but a 20-bit code has 46 words: bits 1 to 20 are missing.";
    QTest::newRow("cut short") << std::function([twenty](MainFormTest *t) {
        t->convertPronto(twenty.left(5 * 27 - 1));
    }) << "The text ends in word 27, but a 20-bit code has 46 words: bits 12 to 20 are missing.";
    QTest::newRow("extra blank before word 9") << std::function([twenty](MainFormTest *t) {
        t->convertPronto(QString(twenty).insert(40, ' '));
    }) << "Word 9 is \u201C 001\u201D, not four hexadecimal digits: the text has an extra space";
    QTest::newRow("20 typed for a 12-bit text") << std::function([word4Unknown](MainFormTest *t) {
        t->type(50, "20");
        t->convertPronto(word4Unknown);
    }) << "The text ends in word 30, but a 20-bit code has 46 words: bits 13 to 20 are missing.";
    // Word 3 would suggest typing 20: the text has too few words for that.
    QTest::newRow("no advice to type a count the text cannot fill")
        << std::function([](MainFormTest *t) {
               t->convertPronto(QString(kFunction21Device1).replace(10, 9, "0015 0000"));
           })
        << "Not converted. The text ends in word 30, but a 20-bit code has 46 words: bits 13 to 20 "
           "are missing. Paste the whole code and convert again.";
    // A count carried over or typed serves no frame whose word 3 names
    // another length: read at it, the once part's frame gives another key.
    const QString onceTwenty = QString(twenty).replace(10, 9, "0015 0000");
    const QString contradicted
        = "Not converted. Word 3 (0015) says the code sends a 20-bit frame once, from word 5. The "
          "Bits box holds \u201C%1\u201D, at which that frame gives another key's code: type 20 "
          "into it and convert again.";
    QTest::newRow("a 20-bit frame sent once, 12 carried over")
        << std::function([onceTwenty](MainFormTest *t) {
               t->convertPronto(kFunction21Device1);
               t->convertPronto(onceTwenty);
           })
        << contradicted.arg("12");
    QTest::newRow("a 20-bit frame sent once, 15 typed")
        << std::function([onceTwenty](MainFormTest *t) {
               t->type(50, "15");
               t->convertPronto(onceTwenty);
           })
        << contradicted.arg("15");
    // Codes a line each are a list, for the list window.
    const QString listWindow
        = "and one code is converted here: the list window (Ctrl+B) takes lists.";
    QTest::newRow("two code lines") << std::function([](MainFormTest *t) {
        t->convertPronto("01010000001500000003\n01010000001600000003\n");
    }) << "Not converted. This is a list of two codes, a line each, " + listWindow;
    QTest::newRow("three named Pronto codes, a comment") << std::function([](MainFormTest *t) {
        t->convertPronto("# TV\nPower\t" + kFunction21Device1 + "\nInput: " + Pronto({15, 4, 5, 58})
                         + "\n\nGuide " + Pronto({20, 26, 73, 100}));
    }) << "Not converted. This is a list of 3 codes, a line each, " + listWindow;
    QTest::newRow("bits box not a number") << std::function([word4Unknown](MainFormTest *t) {
        t->type(50, "twelve");
        t->convertPronto(word4Unknown);
    }) << "The Bits box holds \u201Ctwelve\u201D, which is not a number";
    QTest::newRow("count 16 and no bits code yet")
        << std::function([word4Unknown](MainFormTest *t) {
               t->type(50, "16");
               t->convertPronto(word4Unknown);
           })
        << "not a bit count";
    QTest::newRow("typed Cmd Hi bits not binary") << std::function([word4Unknown](MainFormTest *t) {
        t->convertPronto(kFunction21Device1);
        t->type(50, "16");
        t->type(52, "10a");
        t->convertPronto(word4Unknown);
    }) << "The Cmd Hi box holds \u201C10a\u201D, which is not a binary number";
    QTest::newRow("typed Cmd Lo bits too many for a field")
        << std::function([word4Unknown](MainFormTest *t) {
               t->convertPronto(kFunction21Device1);
               t->type(50, "16");
               t->type(53, "111111111");
               t->convertPronto(word4Unknown);
           })
        << "The Cmd Lo box holds more bits than the two hexadecimal digits of a code field take "
           "(it gives 1FF)";
    QTest::newRow("device empty") << std::function([](MainFormTest *t) {
        t->convertDecimal("", "0", "21", "Sony 12");
    }) << "Device is empty: type a whole number from 0 to 255";
    QTest::newRow("after the dot a fraction")
        << std::function([](MainFormTest *t) { t->convertDecimal("1", "0.5", "21", "Sony 12"); })
        << "The number after the dot is not a whole number";
    QTest::newRow("function too large")
        << std::function([](MainFormTest *t) { t->convertDecimal("1", "0", "256", "Sony 12"); })
        << "Function is larger than 255";
    QTest::newRow("variant typed in lower case")
        << std::function([](MainFormTest *t) { t->convertDecimal("1", "0", "21", "sony 12"); })
        << "\u201Csony 12\u201D is not a protocol variant: choose Sony 12, Sony 15 or Sony 20";
    QTest::newRow("no variant and no earlier conversion")
        << std::function([](MainFormTest *t) { t->convertDecimal("1", "0", "21", ""); })
        << "No protocol variant is chosen";
}

// The boxes are filled with a valid code by typing, so the final comparison shows that the refusal
// emptied them; in a new window they would be empty anyway.
void MainFormTest::refusals()
{
    QFETCH(std::function<void(MainFormTest *)>, act);
    QFETCH(QString, says);

    // Nothing on show in a code box may survive the refusal as if it were its code.
    for (int number : {57, 58, 63})
        type(number, "01010000001500000003");

    act(this);
    QVERIFY(refused());
    // A message given whole is the whole line.
    if (says.startsWith("Not converted. "))
        QCOMPARE(message()->text(), says);
    QVERIFY2(message()->text().contains(says), qPrintable(message()->text()));
    // Holds for refusals of both conversions: a code on show must belong to the input that was
    // converted last.
    QCOMPARE(codes(), QStringList({"", "", ""}));
    QVERIFY(messageFullyShown());
}

// Device and number after the dot are valid and the function, the last entry, is not. If the
// window stored each entry as it read it, the record would now hold 1 and 0 beside the old
// function.
void MainFormTest::refusedDecimalLeavesRecordAsItWas()
{
    convertPronto(Pronto({20, 26, 73, 100}));
    const CodeParts before = window_->codeParts();
    convertDecimal("1", "0", "x", "Sony 12");
    QVERIFY(refused());
    QCOMPARE(window_->codeParts(), before);
}

// A refusal keeps the working on show: for an empty text every missing word counts as a 1, which
// gives 1111111 in both directions. The code boxes are what it empties.
void MainFormTest::nextSuccessClearsTheRefusal()
{
    convertPronto("");
    QVERIFY(refused());
    // The words, groups and reversals are still shown.
    QCOMPARE(text(51), QStringLiteral("1111111"));
    QCOMPARE(text(54), QStringLiteral("1111111"));
    convertPronto(kFunction21Device1);
    QVERIFY(!message()->isVisible());
    QVERIFY(message()->text().isEmpty());
}

// Warnings differ from refusals in that the code is still written. The expected code is the one
// read by position, even where the warning names another key, so a change that silently takes the
// better reading fails here.
void MainFormTest::layoutWarnings_data()
{
    QTest::addColumn<QString>("before"); // converted first, for the count it leaves
    QTest::addColumn<QString>("prontoText");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("nx7000"); // the words read by position, as ever
    QTest::addColumn<bool>("tidy"); // the Tidy step is offered

    const QString code = Pronto({20, 26, 73, 100});
    const QString twelve = Pronto({12, 1, 0, 21});
    QTest::newRow("lead-out cut short")
        << QString() << code.left(code.size() - 2)
        << "The text ends in word 46, but a 20-bit code has 46 words: its last word is missing"
        << "031A4900006400000003" << false;
    // Offset 30 is word 7, the ON time of bit 1. The window reads 0017 as a 1, which turns
    // function 100, 64 hexadecimal, into 101, or 65.
    QTest::newRow("learned short burst")
        << QString() << QString(code).replace(30, 4, "0017")
        << "Bit 1 (0017) is a short burst the window reads as "
           "1; read by its timing it is a 0: Sony 20, device 26.73, "
           "function 100"
        << "031A4900006500000003" << false;
    // The once part has 0018 in words 7 to 25, so bits 1 to 10 are 0. Bit 11 falls on word 27, the
    // second lead-in, and reads as 1; bits 12 to 15 are the frame's first four, 0, 1, 0, 1. That
    // gives function 0, device 01000 backwards or 8 (bits 8 to 12 are 00010), and 101 or 5 after
    // the dot.
    QTest::newRow("once part")
        << QString() << WithOncePart({15, 4, 5, 58})
        << "Word 3 (000B) says the code sends 11 pairs once: the bits were "
           "read from that once part, not from the frame it repeats from "
           "word 27. The text read by its timing is Sony 15, device 4.5, function "
           "58, NX7000 code 02040500003A00000003."
        << "02080500000000000003" << false;
    // The three digits and a blank take the same four places, so the words after word 2 stay where
    // they were. Word 2 gives the carrier and no part of the key, which is why the code still
    // comes out right.
    QTest::newRow("a word of three digits")
        << QString() << QString(twelve).replace(5, 4, "067 ")
        << "Word 2 is \u201C067 \u201D, not four hexadecimal digits"
        << "01010000001500000003" << false;
}

void MainFormTest::layoutWarnings()
{
    QFETCH(QString, before);
    QFETCH(QString, prontoText);
    QFETCH(QString, says);
    QFETCH(QString, nx7000);
    QFETCH(bool, tidy);

    if (!before.isEmpty())
        convertPronto(before);
    convertPronto(prontoText);

    QVERIFY(message()->isVisible());
    QCOMPARE(message()->property("kind").toString(), QStringLiteral("warning"));
    QVERIFY2(message()->text().startsWith("Converted, but check: "), qPrintable(message()->text()));
    QVERIFY2(message()->text().contains(says), qPrintable(message()->text()));
    // The warning changes no result: the code is the one the words give.
    QCOMPARE(text(57), nx7000);
    QCOMPARE(tidyButton()->isVisible(), tidy);
    QVERIFY(messageFullyShown());
}

// 100 characters are 20 of the 30 words and end with bit 7, so a message must appear. Both
// conversions have to take it away again, which is why the text is converted twice.
void MainFormTest::nextConversionClearsTheWarning()
{
    convertPronto(Pronto({12, 1, 0, 21}).left(100));
    QVERIFY(message()->isVisible());
    convertPronto(Pronto({12, 1, 0, 21}));
    QVERIFY(!message()->isVisible());
    convertPronto(Pronto({12, 1, 0, 21}).left(100));
    convertDecimal("1", "0", "21", "Sony 12");
    QVERIFY(!message()->isVisible());
}

// In these rows the tidied text is a whole code of its own, and the expected text is what Pronto()
// gives: names gone, breaks and double blanks turned into single ones.
void MainFormTest::tidyStepRewritesTheCodeAndConverts_data()
{
    QTest::addColumn<QString>("before"); // converted first, for the count it leaves
    QTest::addColumn<QString>("prontoText");
    QTest::addColumn<QString>("tidy");
    QTest::addColumn<QString>("nx7000");

    const QString twelve = Pronto({12, 1, 0, 21});
    const QString fifteen = Pronto({15, 4, 5, 58});
    QTest::newRow("a name, refused")
        << QString() << "Sony TV Power: " + twelve << twelve << "01010000001500000003";
    // The count of 20 left over must not reach the tidied 12-bit code, whose own word 4 names 12.
    QTest::newRow("a name, a count carried over")
        << Pronto({20, 26, 73, 100}) << "Sony TV Power: " + twelve << twelve
        << "01010000001500000003";
    QTest::newRow("two spaces") << QString() << QString(fifteen).insert(40, ' ') << fifteen
                                << "02040500003A00000003";
    // Offset 59 is the blank after word 12. It is replaced by a line break of two characters, as
    // in text copied from a file with such line ends.
    QTest::newRow("a name and a tab, lines broken")
        << QString() << "Power\t" + QString(fifteen).replace(59, 1, "\r\n") << fifteen
        << "02040500003A00000003";
}

// One click does two things, rewriting the box and converting it. The text box must have the focus
// afterwards, since the Undo key goes to it.
void MainFormTest::tidyStepRewritesTheCodeAndConverts()
{
    QFETCH(QString, before);
    QFETCH(QString, prontoText);
    QFETCH(QString, tidy);
    QFETCH(QString, nx7000);

    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    if (!before.isEmpty())
        convertPronto(before);
    convertPronto(prontoText);
    QVERIFY(tidyButton()->isVisible());
    QCOMPARE(tidyButton()->text().remove('&'), QStringLiteral("Tidy and convert"));
    QVERIFY(messageFullyShown());
    // Read back from the box and not taken from prontoText, because the box turns a carriage
    // return and line feed into a single line end.
    const QString held = text1()->toPlainText();

    QTest::mouseClick(tidyButton(), Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QCOMPARE(text1()->toPlainText(), tidy);
    QCOMPARE(text(57), nx7000);
    QVERIFY(!message()->isVisible());
    QVERIFY(!tidyButton()->isVisible());

    // The rewrite is one edit of the box.
    QCOMPARE(focusName(), QStringLiteral("Text1"));
    QTest::keySequence(text1(), QKeySequence::Undo);
    VERIFY_GOES_IDLE();
    QCOMPARE(text1()->toPlainText(), held);
}

// In the first row function 26, sent as 0101100, becomes 1101100 or 27, 1B; device 16 becomes 18,
// 12 hexadecimal, through bit 9; and the 1 after the dot becomes 3 through bit 14. The timing
// takes the three bursts for 0s and gives back 16.1 and 26.
void MainFormTest::shortBurstWarningGivesTheTimingReading_data()
{
    QTest::addColumn<QString>("prontoText");
    QTest::addColumn<QString>("nx7000"); // the window's own reading
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("byTiming"); // the code "Use this reading" gives; none offered: empty

    // Sony 15, 16.1 (frame device 48), function 26: bits 1, 9 and 14 are 0s.
    QTest::newRow("learned, 0017 and 001A")
        << WithOnWords({15, 16, 1, 26}, {{1, "0017"}, {9, "001A"}, {14, "0017"}})
        << "02120300001B00000003"
        << "Bits 1, 9 and 14 (0017, 001A) are short bursts the window reads as 1; read by their "
           "timing they are 0s: Sony 15, device 16.1, function 26, NX7000 code "
           "02100100001A00000003."
        << "02100100001A00000003";
    // The longest such warning: ten bits, no two in a row, each its own
    // burst word, and the timing's reason why it gives no key.
    QTest::newRow("longest")
        << ScatteredShortBursts() << "030A5500005500000003"
        << "Bits 1, 3, 5, 7, 9, 11, 13, 15, 17 and 19 (0011, 0012, 0013, 0014, "
           "0015, 0016, 0017, 001A, 001B, 001C) are short bursts the window "
           "reads as 1; the text read by its timing gives no key: the text "
           "has 47 words, its header promises 46."
        << QString();
    // At this carrier 0017 is a 0 and 002E a 1, but the window knows neither as 0018 and reads 1
    // throughout: 1F, FF and 7F, each field at its largest.
    QTest::newRow("38 kHz") << At38kHz() << "031FFF00007F00000003"
                            << "Bits 1 to 6, 8, 9, 11 to 16, 19 and 20 (0017) are short bursts "
                               "the window reads as 1; read by their timing they are 0s: Sony 20, "
                               "device 4.48, function 64, NX7000 code 03043000004000000003."
                            << "03043000004000000003";
    // The same text as in the warnings above, here with the offer that comes with it: the repeated
    // frame from word 27 gives the true key, 4.5 and 58.
    QTest::newRow("once part")
        << WithOncePart({15, 4, 5, 58}) << "02080500000000000003"
        << "Word 3 (000B) says the code sends 11 pairs once: the bits were "
           "read from that once part, not from the frame it repeats from "
           "word 27. The text read by its timing is Sony 15, device 4.5, function "
           "58, NX7000 code 02040500003A00000003."
        << "02040500003A00000003";
    // Not another kind of code for its start-up burst: Sony 15, 23.4,
    // function 61 (frame device 151), which the window reads otherwise.
    QTest::newRow("once part opening with a start-up burst")
        << WithStartUpBurst({15, 23, 4, 61}) << "021E0600007B00000003"
        << "Word 3 (000B) says the code sends 11 pairs once: the bits were read from that once "
           "part, not from the frame it repeats from word 27. The text read by its timing is Sony "
           "15, device 23.4, function 61, NX7000 code 02170400003D00000003."
        << "02170400003D00000003";
    // The timing reading gives the window's own key: nothing to take instead.
    QTest::newRow("a once part of the same frame")
        << "0000 0067 000D 000D" + kFunction21Device1.mid(19) + kFunction21Device1.mid(19)
        << "01010000001500000003"
        << "Word 3 (000D) says the code sends 13 pairs once: the bits were read from that once "
           "part, not from the frame it repeats from word 31. The text read by its timing is the "
           "same key: Sony 12, device 1, function 21."
        << QString();
}

void MainFormTest::shortBurstWarningGivesTheTimingReading()
{
    QFETCH(QString, prontoText);
    QFETCH(QString, nx7000);
    QFETCH(QString, says);

    QFETCH(QString, byTiming);

    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    convertPronto(prontoText);
    QCOMPARE(message()->property("kind").toString(), QStringLiteral("warning"));
    QCOMPARE(message()->text(), "Converted, but check: " + says);
    // The codes stand as the window reads the words.
    QCOMPARE(text(57), nx7000);
    QVERIFY(messageFullyShown());

    // Another key by timing is one click away, through the decimal entries.
    QCOMPARE(timingStepButton()->isVisible(), !byTiming.isEmpty());
    if (byTiming.isEmpty())
        return;
    QCOMPARE(timingStepButton()->text().remove('&'), QStringLiteral("Use this reading"));
    QTest::mouseClick(timingStepButton(), Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QCOMPARE(text(57), byTiming);
    // The Sircs area no longer shows the words' reading beside it.
    QVERIFY(sircsAreaReadsAs(byTiming));
    QVERIFY(!message()->isVisible());
    QVERIFY(!timingStepButton()->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Command2"));
    // Alt+U takes it from the keyboard too.
    convertPronto(prontoText);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(!timingStepButton()->isVisible());
    VERIFY_GOES_IDLE();
    QCOMPARE(text(57), byTiming);
}

// The suffix picks the model, and the digits before it give the numbers: 02, 04, 05 and 3A are
// Sony 15, device 4.5 and function 58. The model column is an index into codes().
void MainFormTest::codeLineIsDescribedAndConvertedInOneStep_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QStringList>("entries"); // and the variant
    QTest::addColumn<bool>("byKeyboard"); // Alt+D rather than a click

    QTest::newRow("NX7000, 12 bits")
        << "01010000001500000003" << 0 << "an NX7000 code line: Sony 12, device 1, function 21"
        << QStringList {"1", "0", "21", "Sony 12"} << false;
    // The blanks, the line end and the small letter a must not matter for recognising the line.
    QTest::newRow("AX4000, 15 bits, lower case, blanks around")
        << " 02040500003a00000083\n"
        << 1 << "an AX4000 code line: Sony 15, device 4.5, function 58"
        << QStringList {"4", "5", "58", "Sony 15"} << false;
    QTest::newRow("AX1400, 20 bits")
        << "031A4900006400000081" << 2 << "an AX1400 code line: Sony 20, device 26.73, function 100"
        << QStringList {"26", "73", "100", "Sony 20"} << true;
    // As "Copy names and codes" writes it.
    QTest::newRow("a name and a tab")
        << "Power\t01010000001500000003\n"
        << 0 << "the key \u201CPower\u201D, an NX7000 code line: Sony 12, device 1, function 21"
        << QStringList {"1", "0", "21", "Sony 12"} << false;
}

void MainFormTest::codeLineIsDescribedAndConvertedInOneStep()
{
    QFETCH(QString, pasted);
    QFETCH(int, model);
    QFETCH(QString, says);
    QFETCH(QStringList, entries);
    QFETCH(bool, byKeyboard);

    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    convertPronto(Pronto({20, 2, 3, 1}));
    convertPronto(pasted);
    QVERIFY(refused());
    QCOMPARE(message()->text(),
             "Not converted. This is not a Pronto code but " + says
                 + ". Put its numbers into the decimal entries to convert them.");
    QCOMPARE(codes(), QStringList({"", "", ""}));
    // The words of the earlier code stay as they were: the text is no Pronto code.
    QCOMPARE(text(5), QStringLiteral("0015"));
    QVERIFY(decimalStepButton()->isVisible());
    QVERIFY(!tidyButton()->isVisible());
    QVERIFY(messageFullyShown());

    if (byKeyboard) {
        // A button's Alt key shows it pressed for a moment, then clicks it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(!decimalStepButton()->isVisible());
    } else {
        QTest::mouseClick(decimalStepButton(), Qt::LeftButton);
    }
    VERIFY_GOES_IDLE();
    QCOMPARE((QStringList {text(65), text(66), text(67), combo()->currentText()}), entries);
    QCOMPARE(codes()[model], pasted.trimmed().section('\t', -1).toUpper());
    // The Sircs area shows the key's bits rather than the earlier code's.
    QVERIFY(sircsAreaReadsAs(codes()[model]));
    QVERIFY(!message()->isVisible());
    QVERIFY(!decimalStepButton()->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Command2"));
}

void MainFormTest::codeLineNoModelUsesIsRefusedWithItsReason_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("says");

    QTest::newRow("suffix of no model")
        << "01010000001500000004"
        << "The code line ends in 00000004, the suffix of no model (00000003 NX7000, 00000083 "
           "AX4000, 00000081 AX1400).";
    QTest::newRow("bits code") << "04010000001500000003"
                               << "The code line's bits code is 04, not 01, 02 or 03 (12, 15 or "
                                  "20 bits).";
}

// A valid conversion comes first, so that there are codes in the boxes for the refusal to clear.
// No decimal step is offered, as the line can't be turned into a key of a known model or length.
void MainFormTest::codeLineNoModelUsesIsRefusedWithItsReason()
{
    QFETCH(QString, pasted);
    QFETCH(QString, says);

    convertPronto(kFunction21Device1);
    convertPronto(pasted);
    QVERIFY(refused());
    QCOMPARE(message()->text(), "Not converted. " + says);
    QCOMPARE(codes(), QStringList({"", "", ""}));
    QVERIFY(!decimalStepButton()->isVisible());
    QVERIFY(messageFullyShown());
}

// A list's key whose word 4 names no count, converted there with the count
// chosen for the list, converts with it here too.
void MainFormTest::listKeyKeepsTheCountItWasConvertedWith()
{
    // Word 4 is made 0011, which names no count, so the 15 given to ConvertPronto is the sole
    // source of the count.
    const QString noCount = Pronto({15, 4, 5, 58}).replace(15, 4, "0011");
    lists::KeyEntry entry;
    entry.listed.kind = formats::ListedKey::Kind::Pronto;
    entry.listed.text = noCount.toStdString();
    // The entry is built by hand the way the list would hold it, with the conversion already done;
    // showListKey() must take the count from there, as the window's own Bits box is still empty.
    entry.conversion = conversion::ConvertPronto(noCount.toStdU32String(), U"15");
    QVERIFY(entry.conversion.converted());

    window_->showListKey(entry);
    VERIFY_GOES_IDLE();
    QCOMPARE(text(50), QStringLiteral("15"));
    QCOMPARE(text(57), QStringLiteral("02040500003A00000003"));
    QVERIFY(!refused());

    // A count of word 4's own stands over the list's.
    entry.listed.text = Pronto({12, 1, 0, 21}).toStdString();
    entry.conversion = conversion::ConvertPronto(Pronto({12, 1, 0, 21}).toStdU32String(), U"15");
    window_->showListKey(entry);
    VERIFY_GOES_IDLE();
    QCOMPARE(text(50), QStringLiteral("12"));
    QCOMPARE(text(57), QStringLiteral("01010000001500000003"));
}

// The rows differ in what helps: a count to type where word 3 reveals it, tidying where a whole
// code is hidden in the text, and neither where tidying would leave no code.
void MainFormTest::missingCountRefusalPointsAtTheCause_data()
{
    QTest::addColumn<QString>("prontoText");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("tidy"); // the Tidy step is offered

    // A code that holds its frame in the once part: word 3 gives the length.
    QString once = Pronto({12, 1, 0, 21});
    once.replace(10, 9, "000d 0000");
    // Word 3, 000d, is 13 pairs: the lead-in and 12 bits. Word 4 is 0000, nothing repeated, so it
    // can't give the length itself.
    QTest::newRow("frame in the once part")
        << once
        << "Word 4 (0000) gives no bit count, but word 3 (000d) says the code sends a 12-bit "
           "frame once: type 12 into the Bits box"
        << false;
    QTest::newRow("leading blank")
        << " " + Pronto({12, 1, 0, 21}) << "Word 1 is \u201C 000\u201D, not four hexadecimal digits"
        << true;
    QTest::newRow("a name set off by a tab")
        << "Power\t" + Pronto({15, 4, 5, 58})
        << "Word 1 is \u201CPowe\u201D, not four hexadecimal digits" << true;
    // Tidied, these hold no code: tidying would only cut words away.
    QTest::newRow("words around a code cut short")
        << "Here is the code " + kFunction21Device1.left(59) + " for my Sony TV"
        << "Word 1 is \u201CHere\u201D, not four hexadecimal digits" << false;
    QTest::newRow("words around an NEC code") << "Here is the code " + kNec + " for my TV"
                                              << "Word 1 is \u201CHere\u201D" << false;
}

void MainFormTest::missingCountRefusalPointsAtTheCause()
{
    QFETCH(QString, prontoText);
    QFETCH(QString, says);
    QFETCH(bool, tidy);

    convertPronto(prontoText);
    QVERIFY(refused());
    QVERIFY2(message()->text().contains(says), qPrintable(message()->text()));
    QCOMPARE(tidyButton()->isVisible(), tidy);
    QVERIFY(messageFullyShown());
}

// As a user met it on a real display: a refusal, then the worked example,
// each pasted with Ctrl+V. The scroll bars of the Pronto box once showed and
// hid each other for ever here.
void MainFormTest::refusalThenExampleGoesIdle()
{
    // Only word 4 differs between the two texts, so their length and line breaks are the same, and
    // what changes is the message line below the box.
    QString word4Unknown = kFunction21Device1;
    word4Unknown.replace(15, 4, QStringLiteral("0011"));
    convertPronto(word4Unknown);
    QVERIFY(refused());
    convertPronto(kFunction21Device1);
    QCOMPARE(text(57), QStringLiteral("01010000001500000003"));
    QVERIFY(prontoTextFitsItsWidth());
    // A whole 20-bit code is in view without scrolling.
    convertPronto(Pronto({20, 31, 255, 127}));
    // A maximum of 0 means there is nothing to scroll to: all 46 words fit the height of the box
    // while the message is hidden.
    QCOMPARE(text1()->verticalScrollBar()->maximum(), 0);
    QVERIFY(prontoTextFitsItsWidth());
}

// Where a line wraps depends on the text's length and the font's widths, so
// every length up to past a whole code, in a range of fonts.
void MainFormTest::prontoBoxGoesIdleAtAnyLengthAndFont()
{
    // 46 words, a blank and 36 words make 409 characters, more than a single code can have. The
    // second source has no blank at all, so its lines must break inside the run of digits.
    const QString codes = Pronto({20, 26, 73, 100}) + QLatin1Char(' ') + Pronto({15, 4, 5, 58});
    const QString unbroken(400, QLatin1Char('0'));
    for (int pixelSize : {8, 10, 11, 12, 13, 15, 18}) {
        QFont font = text1()->font();
        font.setPixelSize(pixelSize);
        text1()->setFont(font);
        for (const QString &source : {codes, unbroken}) {
            // Longer then shorter: what the box held before plays a part.
            const int step = pixelSize % 2 ? 1 : 3;
            // Odd font sizes try every length; the others go in steps of 3 to save time. Counting
            // up from 0 and down from 409 or 400 then meets different lengths, multiples of 3 on
            // the way up and those with remainder 1 on the way down.
            QList<int> lengths;
            for (int length = 0; length <= source.size(); length += step)
                lengths << length;
            for (int length = int(source.size()); length >= 0; length -= step)
                lengths << length;
            for (int length : lengths) {
                paste(source.left(length));
                const QString where
                    = QStringLiteral("%1 px, %2 characters").arg(pixelSize).arg(length);
                // A failure recorded inside paste() doesn't end this function, so it is asked for
                // here. The loop then stops at the first bad length, and the message names it with
                // the font size.
                QVERIFY2(!QTest::currentTestFailed(), qPrintable(where));
                QVERIFY2(prontoTextFitsItsWidth(), qPrintable(where));
            }
        }
    }
}

void MainFormTest::pastedLinesLongerThanAnyCodeAreCut()
{
    // A megabyte line (a file's bytes pasted by mistake) is cut, and said;
    // the code before it and the line after stay whole, and the box takes
    // it without freezing the window.
    const QString code = Pronto({12, 1, 0, 21});
    const QString huge(1024 * 1024, QLatin1Char('7'));
    paste(code + QLatin1Char('\n') + huge + QStringLiteral("\nPower"));
    const QString held = text1()->toPlainText();
    QCOMPARE(held.section(QLatin1Char('\n'), 0, 0), code);
    // 64 * 1024 is 65,536, the number the message gives in words for the user. The line has
    // 1,048,576 characters, sixteen times as many.
    QCOMPARE(held.section(QLatin1Char('\n'), 1, 1).size(), 64 * 1024);
    QCOMPARE(held.section(QLatin1Char('\n'), 2, 2), QStringLiteral("Power"));
    QVERIFY(message()->isVisible());
    // Said as it stands: no conversion is meant.
    QCOMPARE(message()->text(),
             QStringLiteral("A line of what was pasted is longer than any code: "
                            "only its first 65,536 characters are in the box."));
    // A paste as long whose lines are short goes in whole, unsaid.
    QString lines;
    // Twice the limit for one line, spread over lines of 150 characters, so the limit is shown to
    // count per line and not for the whole paste.
    while (lines.size() < 128 * 1024)
        lines += code + QLatin1Char('\n');
    paste(lines);
    QCOMPARE(text1()->toPlainText(), lines);
    QVERIFY(!message()->text().contains("longer than any code"));
}

// Opens the real popup and picks by key, where other tests type the variant. End goes to the last
// of the three items, Sony 20.
void MainFormTest::variantPickedFromTheListGoesIdle()
{
    type(65, "26");
    type(66, "73");
    type(67, "100");
    combo()->setFocus();
    QTest::keyClick(combo(), Qt::Key_Down, Qt::AltModifier); // opens the list
    VERIFY_GOES_IDLE();
    QVERIFY(combo()->view()->isVisible());
    QTest::keyClick(combo()->view(), Qt::Key_End);
    QTest::keyClick(combo()->view(), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QVERIFY(!combo()->view()->isVisible());
    QCOMPARE(combo()->currentText(), QStringLiteral("Sony 20"));
    click("Command2");
    QCOMPARE(text(57), QStringLiteral("031A4900006400000003"));
}

// Covers each way a conversion can end: plain, refused, warned of short bursts, of a once part, or
// of another fault in the layout.
void MainFormTest::pipelineGivesWhatTheWindowShows_data()
{
    QTest::addColumn<QString>("prontoText");
    const QString code = Pronto({20, 26, 73, 100});
    QTest::newRow("worked example") << kFunction21Device1;
    QTest::newRow("15-bit") << Pronto({15, 4, 5, 58});
    QTest::newRow("20-bit") << code;
    QTest::newRow("upper-case 000D") << Pronto({12, 1, 0, 21}, true);
    QTest::newRow("cut short") << code.left(134);
    QTest::newRow("short burst") << QString(code).replace(30, 4, "0017");
    QTest::newRow("word 4 unknown") << QString(code).replace(15, 4, "0011");
    QTest::newRow("leading blank") << " " + code;
    QTest::newRow("empty") << QString();
    QTest::newRow("not SIRC") << kNec;
    QTest::newRow("once part") << WithOncePart({15, 4, 5, 58});
    QTest::newRow("a name before the code") << "Sony TV Power: " + code;
}

// What the command-line converter and the batch window print for a text is
// what a fresh window shows for it.
void MainFormTest::pipelineGivesWhatTheWindowShows()
{
    QFETCH(QString, prontoText);
    convertPronto(prontoText);
    // No count is passed, which matches a window in which nothing was converted or typed before.
    // After another conversion the window could use the count left in its Bits box, and the two
    // would differ.
    const conversion::Conversion expected = conversion::ConvertPronto(prontoText.toStdU32String());
    const auto q
        = [](conversion::TextView t) { return QString::fromStdU32String(conversion::Text(t)); };

    // Words are kept from index 0, while the boxes for them start at Text2, so word 1 is words[0]
    // and is shown in Text2.
    for (int k = 1; k <= 46; ++k)
        QCOMPARE(text(k + 1), q(expected.words[std::size_t(k - 1)]));
    QCOMPARE(text(50), q(expected.count));
    QCOMPARE(text(51), q(expected.groups.function));
    QCOMPARE(text(52), q(*expected.groups.cmdHi));
    QCOMPARE(text(53), q(*expected.groups.cmdLo));
    QCOMPARE(text(59), q(expected.parts.functionHex));
    QCOMPARE(text(60), q(expected.parts.cmdHiHex));
    QCOMPARE(text(61), q(expected.parts.deviceHex));
    QCOMPARE(codes(),
             QStringList({q(expected.codes[0]), q(expected.codes[1]), q(expected.codes[2])}));
    QCOMPARE(window_->codeParts(), expected.parts);
    // The order of these branches is the window's order of precedence: a refusal hides any
    // warning, and of several warnings the first one is told. Silence is demanded only when there
    // is neither.
    if (!expected.converted())
        QCOMPARE(message()->text(), "Not converted. " + q(expected.refusal));
    else if (!expected.warnings.empty()
             && expected.warnings.front().kind
                 == conversion::LayoutWarning::Kind::ShortBurstReadAsOne)
        // Short bursts come with the timing reading of the text, which the
        // lists make on their own.
        QCOMPARE(message()->text(),
                 "Converted, but check: "
                     + QString::fromStdString(
                         timing::DescribeShortBursts(prontoText.toStdString(), expected.warnings,
                                                     conversion::ToUtf8(expected.codes[0]))));
    else if (!expected.warnings.empty()
             && expected.warnings.front().kind == conversion::LayoutWarning::Kind::ReadFromOncePart)
        QCOMPARE(message()->text(),
                 "Converted, but check: "
                     + QString::fromStdString(timing::DescribeOncePart(
                         prontoText.toStdString(), expected.warnings.front(),
                         conversion::ToUtf8(expected.codes[0]))));
    else if (!expected.warnings.empty())
        QCOMPARE(
            message()->text(),
            "Converted, but check: "
                + q(conversion::DescribeLayoutWarning(expected.warnings.front(), expected.count)));
    else
        QVERIFY(!message()->isVisible());
}

// Copying is tried by click, by Ctrl with the model's number from another box, and by Return in
// the code box. The clipboard is overwritten with "before" where a step must leave it alone.
void MainFormTest::codeBoxesAreCopiedWholeInOneStep()
{
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    convertPronto(Pronto({20, 26, 73, 100}));
    const QStringList expected = codes();
    const auto copied = [] { return QApplication::clipboard()->text(); };

    // Each copy is said in a tip on the box's own row, which covers no
    // code box.
    const auto globalRect = [](const QWidget *widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    const int codeBoxes[] = {57, 58, 63};
    for (int number : codeBoxes) {
        QTest::mouseClick(box(number), Qt::LeftButton);
        VERIFY_GOES_IDLE();
        QWidget *tip = nullptr;
        // The tip is a window of its own, not a child of the form, so it has to be sought among
        // the application's top-level widgets.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowType() == Qt::ToolTip)
                tip = window;
        }
        QVERIFY(tip);
        const QRect place = globalRect(tip);
        // Both rectangles are in screen coordinates, since the tip and the box have different
        // parents. Four pixels either way are allowed for the tip being a little higher than the
        // row.
        const QRect row = globalRect(box(number));
        QVERIFY2(place.top() >= row.top() - 4 && place.bottom() <= row.bottom() + 4,
                 qPrintable(QStringLiteral("Text%1").arg(number)));
        for (int other : codeBoxes)
            QVERIFY2(!place.intersects(globalRect(box(other))),
                     qPrintable(QStringLiteral("Text%1 covers Text%2").arg(number).arg(other)));
    }

    QTest::mouseClick(box(58), Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QCOMPARE(copied(), expected[1]);
    // The click also selects the code, so the user sees what was copied.
    QCOMPARE(box(58)->selectedText(), expected[1]);

    // Ctrl+3 means the third code, that of Text63, and works while the focus is in the Pronto box.
    QTest::keyClick(text1(), Qt::Key_3, Qt::ControlModifier);
    VERIFY_GOES_IDLE();
    QCOMPARE(copied(), expected[2]);

    box(57)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box(57), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE(copied(), expected[0]);

    // A drag over part of the code leaves that part selected, uncopied.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Half the height keeps the pointer inside the line. From x 4 to x 40 is a part of the box's
    // width, so some but not all of the 20 digits are passed over.
    const int y = box(63)->height() / 2;
    QTest::mousePress(box(63), Qt::LeftButton, {}, QPoint(4, y));
    // Built by hand so that it reports the left button as held; a line edit extends its selection
    // on a move only when the button is down.
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, y), box(63)->mapToGlobal(QPointF(40, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box(63), &drag);
    QTest::mouseRelease(box(63), Qt::LeftButton, {}, QPoint(40, y));
    VERIFY_GOES_IDLE();
    QVERIFY(box(63)->hasSelectedText());
    QVERIFY(box(63)->selectedText() != box(63)->text());
    QCOMPARE(copied(), QStringLiteral("before"));

    // After a refusal there is nothing to copy, and the clipboard keeps
    // what it had.
    convertDecimal("300", "0", "1", "Sony 12");
    QVERIFY(refused());
    QTest::keyClick(text1(), Qt::Key_1, Qt::ControlModifier);
    VERIFY_GOES_IDLE();
    QCOMPARE(copied(), QStringLiteral("before"));
    for (int number : {57, 58, 63})
        QVERIFY(box(number)->accessibleDescription().contains(QStringLiteral("copy")));
}

// The layout is fixed, so nothing moves aside for a control; a button placed by hand has to be
// checked against its neighbours.
void MainFormTest::batchButtonLiesInFreeSpace()
{
    auto *button = window_->findChild<QPushButton *>(QStringLiteral("BatchButton"));
    QVERIFY(button->isVisible());
    QVERIFY(!button->accessibleName().isEmpty());
    const QRect place = button->geometry();
    QVERIFY(window_->findChild<QWidget *>(QStringLiteral("Frame3"))->geometry().contains(place));
    // Only siblings are compared, as their geometries share one origin. Frames are skipped because
    // they surround the controls and overlap them by design.
    for (QWidget *other :
         button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == button || other->objectName().startsWith(QLatin1String("Frame")))
            continue;
        QVERIFY2(!other->geometry().intersects(place), qPrintable(other->objectName()));
    }
}

void MainFormTest::keyPanelOpensBelowTheLayoutAndCopiesEachNotation()
{
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto *button = window_->findChild<QPushButton *>(QStringLiteral("KeyPanelButton"));
    auto *panel = window_->findChild<Key_panel *>(QStringLiteral("KeyPanel"));
    QVERIFY(button && panel);
    QVERIFY(!panel->isVisible());
    // The button lies in free space, as the batch button does.
    const QRect place = button->geometry();
    QVERIFY(window_->findChild<QWidget *>(QStringLiteral("Frame2"))->geometry().contains(place));
    for (QWidget *other :
         button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != button && !other->objectName().startsWith(QLatin1String("Frame"))
            && other->isVisible())
            QVERIFY2(!other->geometry().intersects(place), qPrintable(other->objectName()));
    }

    // Opened, it lies below the fixed layout, which stays where it was,
    // and the window grows by it.
    QHash<QString, QRect> places;
    for (const QWidget *control :
         button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        places.insert(control->objectName(), control->geometry());
    const QSize before = window_->size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(panel->isVisible()); // a mnemonic clicks after a moment
    VERIFY_GOES_IDLE();
    QVERIFY(button->isChecked());
    QVERIFY(panel->geometry().top() >= Main_form::kClientSize.height());
    // A window that showed the page whole grows; one the screen held
    // shorter (at 200 %) scrolls to the panel.
    if (before.height() >= Main_form::kClientSize.height())
        QVERIFY(window_->height() > before.height());
    auto *scroll = window_->findChild<QScrollArea *>(QStringLiteral("PageScroll"));
    QVERIFY(scroll);
    QVERIFY(scroll->viewport()->height() + scroll->verticalScrollBar()->maximum()
            >= panel->geometry().bottom());
    // Opened, it is in view, its first line whole, wherever the page was.
    const auto inViewport = [scroll](const QWidget *widget) {
        return QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
    };
    QTRY_VERIFY2(scroll->viewport()->rect().contains(inViewport(panel->line(0))),
                 qPrintable(QStringLiteral("panel at %1 in a view %2 high")
                                .arg(inViewport(panel).top())
                                .arg(scroll->viewport()->height())));
    QVERIFY(inViewport(panel).top() >= 0);
    for (const QWidget *control :
         button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != panel)
            QCOMPARE(control->geometry(), places.value(control->objectName()));
    }

    namespace notations = formats::notations;
    const auto shown = [panel] {
        QStringList lines;
        for (int line = 0; line < notations::kLines; ++line)
            lines << panel->line(line)->text();
        return lines;
    };
    const auto expected = [](const conversion::SircKey &key) {
        QStringList lines;
        for (const std::string &line : notations::Notations(key))
            lines << QString::fromStdString(line);
        return lines;
    };
    QVERIFY(shown().join(QString()).isEmpty());

    convertPronto(Pronto({20, 26, 73, 100}));
    QCOMPARE(shown(), expected({20, 26, 73, 100}));
    QCOMPARE(panel->line(notations::MsbFirst)->text(), QStringLiteral("0x26B92, 20 bits"));
    QCOMPARE(panel->line(notations::Nx7000Code)->text(), text(57));

    // A click copies a line whole, as does Return; a drag selects part.
    for (int line = 0; line < notations::kLines; ++line) {
        if (panel->line(line)->text().isEmpty())
            continue;
        QTest::mouseClick(panel->line(line), Qt::LeftButton);
        VERIFY_GOES_IDLE();
        QCOMPARE(QApplication::clipboard()->text(), panel->line(line)->text());
    }
    QApplication::clipboard()->setText(QStringLiteral("before"));
    panel->line(notations::Linux)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel->line(notations::Linux), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("sony20:0x1A4964"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QLineEdit *window = panel->line(notations::Window);
    const int y = window->height() / 2;
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(4, y));
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, y), window->mapToGlobal(QPointF(40, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drag);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(40, y));
    VERIFY_GOES_IDLE();
    QVERIFY(window->hasSelectedText() && window->selectedText() != window->text());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    // A 12-bit code as published, whose Cmd Hi the window empties.
    convertPronto(kFunction21Device1);
    QCOMPARE(shown(), expected({12, 1, 0, 21}));
    QApplication::clipboard()->setText(QStringLiteral("before"));

    // A 15-bit key from the decimal entries gives its whole device; a key
    // whose numbers its frame cannot carry, and a refusal, give none.
    convertDecimal("4", "5", "58", "Sony 15");
    QCOMPARE(shown(), expected({15, 4, 5, 58}));
    QCOMPARE(panel->line(notations::WholeDevice)->text(), QStringLiteral("164"));
    convertDecimal("1", "5", "21", "Sony 12");
    QVERIFY(!text(57).isEmpty());
    QVERIFY(shown().join(QString()).isEmpty());
    convertDecimal("1", "0", "21", "Sony 12");
    QCOMPARE(shown(), expected({12, 1, 0, 21}));
    convertDecimal("300", "0", "1", "Sony 12");
    QVERIFY(refused());
    QVERIFY(shown().join(QString()).isEmpty());
    QTest::mouseClick(panel->line(notations::Sony), Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    // Tab reaches the lines after the button; closed, the window is as it was.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Tab);
    VERIFY_GOES_IDLE();
    QCOMPARE(QApplication::focusWidget(), panel->line(notations::Sony));
    QTest::mouseClick(button, Qt::LeftButton);
    VERIFY_GOES_IDLE();
    QVERIFY(!panel->isVisible());
    QTRY_COMPARE(window_->size(), before);
}

void MainFormTest::signalPictureShowsWhatTheTimingReadsAndSaves()
{
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    click("KeyPanelButton");
    auto *panel = window_->findChild<Key_panel *>(QStringLiteral("KeyPanel"));
    auto *view = window_->findChild<Signal_view *>(QStringLiteral("SignalView"));
    auto *said = window_->findChild<QLabel *>(QStringLiteral("BarDescription"));
    QVERIFY(panel && view && said && view->isVisible());
    QVERIFY(view->picture().bars.empty());
    const QString pointAt = said->text();
    const auto toABar = [view] {
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Right);
    };

    // A learned code whose bits 1, 9 and 14 are short bursts the window
    // reads as 1: the picture marks those three, and the timing reads the
    // key whole.
    convertPronto(WithOnWords({15, 16, 1, 26}, {{1, "0017"}, {9, "001A"}, {14, "0017"}}));
    const timing::SignalPicture &learned = view->picture();
    QCOMPARE(learned.bars.size(), std::size_t(2 + 2 * 15));
    QVERIFY(!learned.fromNumbers);
    QList<int> differing;
    for (const timing::PictureBit &bit : learned.bits)
        if (bit.differs())
            differing << bit.number;
    QCOMPARE(differing, (QList<int> {1, 9, 14}));
    QCOMPARE(learned.key, (conversion::SircKey {15, 16, 1, 26}));

    // Hovering a bar tells what it is; so do the arrow keys, below the picture.
    const timing::PictureBar &bit1 = learned.bars.at(2);
    const QPoint at(int(view->xOf(bit1.startUs + bit1.lengthUs / 2)), 80);
    QHelpEvent hover(QEvent::ToolTip, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &hover);
    VERIFY_GOES_IDLE();
    QCOMPARE(QToolTip::text(), QString::fromStdString(timing::DescribeBar(learned, 2)));
    QVERIFY(QToolTip::text().contains(QStringLiteral("the main window reads a 1 here")));
    QToolTip::hideText();
    view->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(view, Qt::Key_Right);
    VERIFY_GOES_IDLE();
    QCOMPARE(view->currentBar(), std::optional<std::size_t>(2));
    QCOMPARE(said->text(), QString::fromStdString(timing::DescribeBar(learned, 2)));
    QTest::keyClick(view, Qt::Key_End);
    VERIFY_GOES_IDLE();
    QCOMPARE(view->currentBar(), std::optional<std::size_t>(learned.bars.size() - 1));

    // Saved as SVG and as PNG, each a picture that reads back.
    QTemporaryDir dir;
    QVERIFY(panel->savePicture(dir.filePath("learned.svg")));
    QSvgRenderer svg(dir.filePath("learned.svg"));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox().size(), view->sizeHint());
    QVERIFY(panel->savePicture(dir.filePath("learned.png")));
    QCOMPARE(QImage(dir.filePath("learned.png")).size(), view->sizeHint() * 2);
    QVERIFY(!panel->savePicture(dir.filePath("no/such/folder.png")));
    // Its button asks where, as SVG unless PNG is chosen, and says where it went.
    auto *save = window_->findChild<QPushButton *>(QStringLiteral("SavePictureButton"));
    QVERIFY(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window_->findChild<QFileDialog *>()) && dialog->isVisible());
    dialog->setDirectory(dir.path());
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();
    QTest::keyClicks(name, "asked");
    if (name->completer() && name->completer()->popup()->isVisible())
        QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
    VERIFY_GOES_IDLE();
    QVERIFY(QSvgRenderer(dir.filePath("asked.svg")).isValid());
    QVERIFY(window_->findChild<QLabel *>(QStringLiteral("PictureSaved"))
                ->text()
                .contains(QStringLiteral("asked.svg")));

    // From numbers, the frame the remote sends; a refusal shows none. What
    // was said of a bar of the picture before goes with it.
    QVERIFY(said->text() != pointAt);
    convertDecimal("26", "73", "100", "Sony 20");
    QVERIFY(view->picture().fromNumbers);
    QCOMPARE(view->picture().bars.size(), std::size_t(2 + 2 * 20));
    QCOMPARE(view->picture().key, (conversion::SircKey {20, 26, 73, 100}));
    QCOMPARE(said->text(), pointAt);
    toABar();
    VERIFY_GOES_IDLE();
    QVERIFY(said->text() != pointAt);
    convertDecimal("300", "0", "1", "Sony 12");
    QVERIFY(view->picture().bars.empty());
    QCOMPARE(said->text(), pointAt);
    // A code of another protocol is drawn, every burst no SIRC one.
    convertPronto(kNec);
    QVERIFY(refused());
    QVERIFY(!view->picture().bars.empty());
    for (const timing::PictureBar &bar : view->picture().bars)
        QCOMPARE(bar.burst, timing::BurstClass::Outside);
    toABar();
    VERIFY_GOES_IDLE();
    QVERIFY(said->text() != pointAt);
    convertPronto(kFunction21Device1);
    QCOMPARE(said->text(), pointAt);
}

// Checks a window smaller than its page: every control stays where it was within its parent, the
// focus pulls the page along, and at full size the layout is back at the top left.
void MainFormTest::pageScrollsInAWindowTooSmallForIt()
{
    // Where each control lies within its parent, at the window's own size
    // (Qt's own parts of a control have names of Qt's).
    QHash<QString, QRect> places;
    for (const QWidget *control : window_->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && name != "PageScroll")
            places.insert(name, control->geometry());
    }
    QCOMPARE(places.value("Text63"), QRect(16, 488, 137, 19));
    QCOMPARE(places.value("Command2"), QRect(504, 16, 65, 25)); // in Frame4
    // A window shorter and narrower than the fixed layout, as at 200 %
    // scaling on a screen of 1280 by 800, or as a user leaves it.
    window_->resize(420, 300);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    VERIFY_GOES_IDLE();
    // Its whole height in view, and some of its width: the page scrolls
    // sideways only as far as the text cursor of a box needs.
    const auto inView = [this](const QWidget *control) {
        const QRect place(control->mapTo(window_.get(), QPoint(0, 0)), control->size());
        // bottom() of a QRect is the last row inside it, so it must be below the window's height
        // and not equal to it.
        return place.top() >= 0 && place.bottom() < window_->height()
            && place.intersects(window_->rect());
    };
    const auto whollyInView = [this](const QWidget *control) {
        return window_->rect().contains(
            QRect(control->mapTo(window_.get(), QPoint(0, 0)), control->size()));
    };
    QVERIFY(!inView(box(63)));
    // Tab from Convert to the AX1400 code brings each control into view.
    QStringList reached;
    // Nine Tabs lead from Command1 to Text63; the limit of 12 ends the loop if the order is
    // broken, and the comparison after it then fails.
    while (focusName() != "Text63" && reached.size() < 12) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        VERIFY_GOES_IDLE();
        reached << focusName();
        QVERIFY2(inView(QApplication::focusWidget()), qPrintable(reached.last()));
    }
    QCOMPARE(focusName(), QStringLiteral("Text63"));
    // A refusal's message at the foot, and its Convert, are a scroll away.
    type(65, "300");
    QTest::keyClick(box(65), Qt::Key_Return);
    VERIFY_GOES_IDLE();
    QVERIFY(refused());
    // Pushes the visible bars to their ends, since the message lies at the foot of the page,
    // outside a window 300 pixels high.
    const auto bars = window_->findChildren<QScrollBar *>();
    for (QScrollBar *bar : bars) {
        if (bar->isVisible())
            bar->setValue(bar->maximum());
    }
    VERIFY_GOES_IDLE();
    QVERIFY(whollyInView(message()));
    // Nothing moved within its parent (the message line is as high as its
    // text), and at its own size again the window
    // shows the whole layout from its top left.
    window_->resize(601, 531);
    VERIFY_GOES_IDLE();
    for (const QWidget *control : window_->findChildren<QWidget *>()) {
        // Position alone is compared, as the message line changes its height with its text.
        // Controls without a recorded name, such as Qt's own parts, are passed over.
        if (places.contains(control->objectName()))
            QVERIFY2(control->pos() == places.value(control->objectName()).topLeft(),
                     qPrintable(control->objectName()));
    }
    for (int number : {2, 47, 57, 63, 64})
        QVERIFY2(whollyInView(box(number)), qPrintable(QString::number(number)));
    // And the window is no larger than the screen has room for.
    const QRect room = window_->screen()->availableGeometry();
    QVERIFY(window_->frameGeometry().height() <= room.height());
}

// The colours are read from a picture of the window, because a style may paint something other
// than the palette says; the text colour of the variant is asked of its palette.
void MainFormTest::variantBoxReadsAsTheBoxesOnADarkTheme()
{
    // On a dark desktop theme the boxes keep their white, and so does the
    // variant box beside them.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(window_testing::DarkPalette());
    // The window made by init() was built under the light palette, so it is replaced by one built
    // under the dark one.
    window_ = std::make_unique<Main_form>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    VERIFY_GOES_IDLE();
    const QImage shown = window_->grab().toImage();
    // Put back before the comparisons: one that fails returns from here at once and would leave
    // the tests that follow with the dark palette.
    QApplication::setPalette(light);
    const auto colourIn = [this, &shown](const QWidget *control) {
        // Six pixels in from the left and half way down lies inside the border and, in an empty
        // box, on plain background. The grabbed image counts device pixels, so the point is
        // multiplied by the ratio below.
        const QPoint at = control->mapTo(window_.get(), QPoint(6, control->height() / 2));
        return shown.pixelColor(at * shown.devicePixelRatio());
    };
    QCOMPARE(colourIn(box(65)), QColor(Qt::white));
    QCOMPARE(colourIn(combo()), QColor(Qt::white));
    QCOMPARE(combo()->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
}

// Runs the real event loop, so the test shows that exec() returns by itself once the window is
// closed.
void MainFormTest::closingTheWindowEndsTheProgram()
{
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // The delay of 0 puts the close into the event queue, so it happens after exec() has started;
    // closed before, the window could not end a loop that was not yet running.
    QTimer::singleShot(0, window_.get(), &QWidget::close);
    // Should closing not end the event loop, this ends it with a failure code.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    // Five seconds is the longest the test can hang; the exit code 1 then fails the comparison
    // with 0.
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(lastClosed.count(), 1);
}

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
