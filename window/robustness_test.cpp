// The window under whatever a user can paste or type, checked box for box
// against what the core computes from the same boxes.

#include "window/main_form.h"

#include "conversion/testing/reference_actions.h"
#include "conversion/testing/sirc_pronto.h"
#include "window/testing/event_loop_idle.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <malloc.h>

#include <memory>

// AddressSanitizer keeps the heap itself, and glibc's mallinfo2 then reports
// no growth whatever the program allocates: the heap check below measures
// something only in the plain build, and runs only there.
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

using namespace conversion;

namespace {

// Box numbers of the values that the reference keeps.
struct BoxNumbers
{
    int number;
    Text testing::Boxes::*field;
};
// Both boxes() and the comparison in pressAndCompare walk this table, so a box left out is neither
// handed to the reference nor checked. Numbers 57 and 58 are missing because codes holds them.
const BoxNumbers kSircsBoxes[] = {
    {48, &testing::Boxes::full},
    {49, &testing::Boxes::fullReversed},
    {50, &testing::Boxes::count},
    {51, &testing::Boxes::function},
    {52, &testing::Boxes::cmdHi},
    {53, &testing::Boxes::cmdLo},
    {54, &testing::Boxes::functionReversed},
    {55, &testing::Boxes::cmdHiReversed},
    {56, &testing::Boxes::cmdLoReversed},
    {59, &testing::Boxes::functionHex},
    {60, &testing::Boxes::cmdHiHex},
    {61, &testing::Boxes::cmdLoHex},
};
// The position here is the index in Boxes::codes, so the order matters: Text63 goes to codes[2].
constexpr int kCodeBoxes[] = {57, 58, 63};

} // namespace

// Each test works on its own window, driven through pressAndCompare, which snapshots the boxes,
// lets the reference compute on the snapshot, clicks the real button and compares the two.
class RobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void millionCharacterPasteReadsOnlyTheCode();
    void awkwardCharactersInEveryBoxThatIsRead_data();
    void awkwardCharactersInEveryBoxThatIsRead();
    void soakOfRandomEditsAndConversions();

private:
    // The number has to name a line edit of the window, since findChild gives null otherwise and
    // read() goes straight through the pointer.
    QLineEdit *box(int number) const
    {
        return window_->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(number));
    }
    QPlainTextEdit *text1() const
    {
        return window_->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    }
    QComboBox *combo() const { return window_->findChild<QComboBox *>(QStringLiteral("Combo1")); }
    Text read(int number) const { return box(number)->text().toStdU32String(); }

    // What the boxes hold now, in the reference's terms.
    testing::Boxes boxes() const
    {
        testing::Boxes held;
        // Word k is shown in box k + 1 and kept at index k - 1, so the first word comes from Text2
        // and goes to words[0].
        for (std::size_t k = 1; k <= kProntoWordCount; ++k)
            held.words[k - 1] = ProntoWord(read(static_cast<int>(k) + 1));
        for (const auto &[number, field] : kSircsBoxes)
            held.*field = read(number);
        for (std::size_t model = 0; model < 3; ++model)
            held.codes[model] = read(kCodeBoxes[model]);
        return held;
    }

    void pressAndCompare(const char *button)
    {
        // Taken before the click, since the reference works on these copies in place and starts
        // from the values an earlier conversion left.
        testing::Boxes expected = boxes();
        CodeParts parts = window_->codeParts();
        if (QByteArrayView(button) == "Command1") {
            // The text is UTF-32 before it is cut, so the read length counts whole characters and
            // no surrogate pair is split.
            const Text text = text1()->toPlainText().toStdU32String();
            testing::ProntoAction(TextView(text).substr(0, kProntoTextReadLength), expected, parts);
        } else {
            testing::DecimalAction(read(65), read(66), read(67),
                                   combo()->currentText().toStdU32String(), expected, parts);
        }
        QTest::mouseClick(window_->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        VERIFY_GOES_IDLE();

        const testing::Boxes shown = boxes();
        for (std::size_t k = 0; k < kProntoWordCount; ++k)
            QVERIFY2(shown.words[k] == expected.words[k], qPrintable(QString::number(k + 1)));
        for (const auto &[number, field] : kSircsBoxes)
            QVERIFY2(shown.*field == expected.*field, qPrintable(QString::number(number)));
        QVERIFY(shown.codes == expected.codes);
        QVERIFY(window_->codeParts() == parts);
        auto *message = window_->findChild<QLabel *>(QStringLiteral("Label24"));
        // isVisible is true only while the window itself is shown, which init sees to. A visible
        // message of another kind does not count as a refusal.
        const bool refused = message->isVisible() && message->property("kind") == "refusal";
        QCOMPARE(refused, expected.refused);
        if (refused)
            QVERIFY(!message->text().isEmpty());
    }

    std::unique_ptr<Main_form> window_;
};

void RobustnessTest::init()
{
    window_ = std::make_unique<Main_form>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void RobustnessTest::cleanup()
{
    window_.reset();
}

void RobustnessTest::millionCharacterPasteReadsOnlyTheCode()
{
    const QString code = QString::fromStdU32String(testing::SircPronto({20, 26, 73, 100}));
    QApplication::clipboard()->setText(code + QString(1'000'000 - code.size(), QLatin1Char('7')));
    text1()->setFocus();
    // A real paste is needed here: setPlainText does not pass through insertFromMimeData, where
    // the cut is made.
    QTest::keySequence(text1(), QKeySequence::Paste);
    // One line longer than any code goes in cut to what a reading looks at.
    QCOMPARE(text1()->toPlainText().size(), 64 * 1024);
    QVERIFY(text1()->toPlainText().startsWith(code));
    VERIFY_GOES_IDLE();

    pressAndCompare("Command1");
    // The inputs show up in hexadecimal: 26 is 1A, 73 is 49 and 100 is 64.
    QCOMPARE(box(57)->text(), QStringLiteral("031A4900006400000003"));
}

void RobustnessTest::awkwardCharactersInEveryBoxThatIsRead_data()
{
    QTest::addColumn<int>("number"); // 1 for the Pronto text, 0 for the variant list
    QTest::addColumn<QString>("content");

    // Seven of the contents below are this code with each space replaced, so the words stay intact
    // and only what separates them changes.
    const QString code = QString::fromStdU32String(testing::SircPronto({15, 4, 5, 58}));
    const struct
    {
        const char *name;
        QString content;
    } awkward[] = {
        {"line breaks", QString(code).replace(' ', '\n')},
        {"tabs", QString(code).replace(' ', '\t')},
        {"no-break spaces", QString(code).replace(' ', QChar(0x00A0))},
        {"outside the BMP", QString(code).replace(' ', QStringLiteral("\U0001F600"))},
        {"NUL characters", QString(code).replace(' ', QChar(0))},
        {"CR LF", QString(code).replace(' ', QStringLiteral("\r\n"))},
        {"lone surrogate", QString(code).replace(' ', QChar(0xD800))},
        {"very long", QString(40'000, QLatin1Char('1'))},
        {"long digits", QString(5'000, QLatin1Char('9'))},
        {"empty", QString()},
    };
    for (int number : {1, 50, 52, 53, 65, 66, 67, 0}) {
        for (const auto &a : awkward)
            QTest::addRow("Text%d, %s", number, a.name) << number << a.content;
    }
}

void RobustnessTest::awkwardCharactersInEveryBoxThatIsRead()
{
    QFETCH(int, number);
    QFETCH(QString, content);

    // An earlier conversion, so that carried-over values take part too.
    text1()->setPlainText(QString::fromStdU32String(testing::SircPronto({20, 2, 3, 1})));
    pressAndCompare("Command1");
    // Ordinary decimals first, so that a row aimed at another box still gives Command2 something
    // to convert; a row aimed at one of these three overwrites its value below.
    box(65)->setText("26");
    box(66)->setText("73");
    box(67)->setText("100");

    if (number == 1)
        text1()->setPlainText(content);
    else if (number == 0)
        combo()->setEditText(content);
    else
        box(number)->setText(content);
    VERIFY_GOES_IDLE();
    pressAndCompare("Command1");
    pressAndCompare("Command2");
}

// One window lives through all 4,000 rounds, each making at most one edit and then one press, so
// values carry over between rounds. Every draw comes from one generator: adding, dropping or
// moving a draw changes those that follow, and an earlier failure's round number loses its
// meaning.
void RobustnessTest::soakOfRandomEditsAndConversions()
{
    // A fixed seed: a failure can be replayed.
    QRandomGenerator random(20261221);
    const auto pick = [&random](std::initializer_list<const char *> choices) {
        return QString::fromUtf8(*(choices.begin() + random.bounded(int(choices.size()))));
    };
    const auto randomBits = [&random]() {
        QString bits;
        // 0 to 11 characters, so an empty box comes up too. About one in ten is an x, which is no
        // bit.
        for (int i = random.bounded(12); i > 0; --i)
            bits += random.bounded(10) == 0 ? QChar('x') : QChar(random.bounded(2) ? '1' : '0');
        return bits;
    };
    const auto randomPronto = [&random]() {
        const int counts[] = {12, 15, 20};
        // Drawn in this order: bit count, function, frame device, subdevice.
        const int bits = counts[random.bounded(3)];
        // Separate variables fix the order of the draws; as arguments of one call they could be
        // evaluated in any order.
        const unsigned function = random.bounded(128u), device = random.bounded(32u),
                       subdevice = random.bounded(256u);
        QString text = QString::fromStdU32String(testing::SircPronto(
            conversion::KeyFromFrame(bits, device, subdevice, function), random.bounded(2) == 0));
        // Now and then a text that is damaged the way pasted texts are.
        switch (random.bounded(6)) {
        // Cases 0 to 2 do damage and 3 to 5 fall to default, so about half the texts stay whole.
        case 0:
            text.insert(random.bounded(text.size()), QLatin1Char(' '));
            break;
        case 1:
            text.truncate(random.bounded(text.size()));
            break;
        case 2:
            // The upper bound is exclusive: the draw gives 0x20 to 0x7E, the printable ASCII
            // characters, and may hit the one already there.
            text[random.bounded(text.size())] = QChar(random.bounded(0x20, 0x7F));
            break;
        default:
            break;
        }
        return text;
    };

    constexpr int kRounds = 4000;
    constexpr int kSettled = 1000;
    std::size_t heapWhenSettled = 0;
    for (int round = 0; round < kRounds; ++round) {
        switch (random.bounded(7)) {
        case 0:
        case 1:
            text1()->setPlainText(randomPronto());
            break;
        case 2:
            box(50)->setText(pick({"", "12", "15", "20", "16", " 15", "x"}));
            break;
        case 3:
            box(random.bounded(2) ? 52 : 53)->setText(randomBits());
            break;
        case 4:
            // One time in eight the text comes from the list, whose 256 lies just past the 0 to
            // 255 of the other draws.
            box(65 + random.bounded(3))
                ->setText(random.bounded(8) == 0 ? pick({"", "-1", "1.5", "x", "256"})
                                                 : QString::number(random.bounded(256)));
            break;
        case 5:
            combo()->setEditText(pick({"", "Sony 12", "Sony 15", "Sony 20", "sony 12", "Sony"}));
            break;
        // A draw of 6 edits nothing, so a button is pressed on the boxes just as the last round
        // left them.
        default:
            break;
        }
        {
            // The edit alone must let the loop go idle too.
            const auto idle = window_testing::RunUntilIdle();
            QVERIFY2(idle.idle,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(idle.problem)));
        }
        pressAndCompare(random.bounded(3) == 0 ? "Command2" : "Command1");
        // A failed check inside pressAndCompare returns only from that function, so without this
        // the loop would go on and the round would not be named.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
        if (round == kSettled)
            heapWhenSettled = mallinfo2().uordblks;
    }
    // Once the caches have filled, thousands more conversions take no more
    // heap than a little slack for the allocator's own bookkeeping.
#if MARVOLT_HEAP_MEASURED
    const std::size_t growth
        = mallinfo2().uordblks - std::min(heapWhenSettled, mallinfo2().uordblks);
    // The min above turns a heap that shrank into a growth of 0, where the unsigned subtraction
    // would wrap. The limit of 524,288 bytes is about 175 for each of the 2,999 rounds after the
    // first measurement: a leak of 200 a round, 599,800 in all, fails.
    QVERIFY2(growth < 512 * 1024, qPrintable(QStringLiteral("heap grew by %1 bytes").arg(growth)));
#else
    (void)heapWhenSettled;
    qInfo("Heap growth not checked: under AddressSanitizer mallinfo2 sees no allocation.");
#endif
}

QTEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
