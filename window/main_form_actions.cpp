// The two Convert actions. Each step reads its input from a box and writes its
// result into a box, in the order below, so that every intermediate value is
// on show and a box the user has typed into takes part as it stands.

#include "main_form.h"

#include "bin_to_hex.h"
#include "layout_check.h"
#include "pronto.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace conversion;

namespace {

// Box numbers. Word k of the Pronto text is shown in Text(k + 1).
constexpr int kWord3Box = 4;
constexpr int kWord4Box = 5;
constexpr int kFullBox = 48;
constexpr int kFullReversedBox = 49;
constexpr int kCountBox = 50;
constexpr int kFunctionBox = 51;
constexpr int kCmdHiBox = 52;
constexpr int kCmdLoBox = 53;
constexpr int kFunctionReversedBox = 54;
constexpr int kCmdHiReversedBox = 55;
constexpr int kCmdLoReversedBox = 56;
constexpr int kFunctionHexBox = 59;
constexpr int kCmdHiHexBox = 60;
constexpr int kCmdLoHexBox = 61;
constexpr int kDeviceEntryBox = 65;
constexpr int kSecondDeviceEntryBox = 66;
constexpr int kFunctionEntryBox = 67;
// One code box per remote model, in the order of kRemoteModels.
constexpr std::array<int, 3> kCodeBoxes {57, 58, 63};

constexpr int WordBox(std::size_t word)
{
    return static_cast<int>(word) + 1;
}

QString ToQString(TextView text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// A box's content as a message quotes it: short, and with line breaks and
// tabs shown rather than acted on.
QString Quoted(TextView text)
{
    constexpr std::size_t kShown = 24;
    QString shown = ToQString(text.substr(0, kShown));
    shown.replace(QLatin1Char('\n'), QStringLiteral("\u21B5"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("\u21B5"));
    shown.replace(QLatin1Char('\t'), QStringLiteral("\u2192"));
    shown.replace(QChar(0), QStringLiteral("\u2400"));
    if (text.size() > kShown)
        shown += QStringLiteral("\u2026");
    return QStringLiteral("\u201C%1\u201D").arg(shown);
}

QString VariantList()
{
    QStringList names;
    for (std::u32string_view name : kVariantNames)
        names << ToQString(name);
    return QStringLiteral("%1, %2 or %3").arg(names[0], names[1], names[2]);
}

} // namespace

Text Main_form::boxText(int number) const
{
    return boxes_.at(static_cast<std::size_t>(number))->text().toStdU32String();
}

void Main_form::setBoxText(int number, TextView text)
{
    boxes_.at(static_cast<std::size_t>(number))->setText(ToQString(text));
}

Text Main_form::prontoText() const
{
    // Only the first 229 characters are ever read. Two UTF-16 units per
    // character is the most a character takes, so this cut loses none of them
    // and keeps a pasted novel from being converted as a whole.
    const QString all = text1_->toPlainText();
    Text text = all.left(static_cast<qsizetype>(2 * kProntoTextReadLength)).toStdU32String();
    if (text.size() > kProntoTextReadLength)
        text.resize(kProntoTextReadLength);
    return text;
}

void Main_form::convertPronto()
{
    clearMessage();

    const Text text = prontoText();
    const ProntoWords words = SplitProntoWords(text);
    for (std::size_t k = 1; k <= kProntoWordCount; ++k)
        setBoxText(WordBox(k), words[k - 1]);

    // The bits come from the ON-time boxes as now shown.
    SircBits bits;
    for (std::size_t k = 1; k <= kSircBitCount; ++k)
        bits[k - 1] = BitFromOnTime(boxText(WordBox(OnTimeWordOfBit(k))));

    // An unknown word 4 leaves the Bits box as it is: a count from an earlier
    // conversion, or typed by the user, then serves.
    if (const auto count = BitCountFromWord4(boxText(kWord4Box)))
        setBoxText(kCountBox, *count);

    const Text count = boxText(kCountBox);
    const BitGroups groups = GroupSircBits(bits, count);
    if (groups.full)
        setBoxText(kFullBox, *groups.full);
    setBoxText(kFunctionBox, groups.function);
    if (groups.cmdHi)
        setBoxText(kCmdHiBox, *groups.cmdHi);
    else if (groups.full)
        setBoxText(kCmdHiBox, U""); // a 12-bit code has no Cmd Hi
    if (groups.cmdLo)
        setBoxText(kCmdLoBox, *groups.cmdLo);

    setBoxText(kFunctionReversedBox, Reverse(boxText(kFunctionBox)));
    setBoxText(kCmdHiReversedBox, Reverse(boxText(kCmdHiBox)));
    setBoxText(kCmdLoReversedBox, Reverse(boxText(kCmdLoBox)));
    setBoxText(kFullReversedBox, Reverse(boxText(kFullBox)));

    if (!BuildPcCodes())
        return;
    // The codes stand as decoded; the line only says what to check.
    const auto doubts = CheckProntoLayout(text, count);
    if (!doubts.empty())
        showMessage(MessageKind::Warning, describe(doubts.front(), count));
}

QString Main_form::noCountReason() const
{
    const Text word4 = boxText(kWord4Box);
    if (word4.empty())
        return tr("The text has no word 4, so there is no bit count: paste the whole Pronto "
                  "code, or type 12, 15 or 20 into the Bits box, and convert again.");
    // A wrong header word misplaces word 4: say so rather than blame word 4.
    for (std::size_t k = 1; k <= 4; ++k) {
        if (const auto wrong = CheckWord(k, boxText(WordBox(k))))
            return describe(*wrong, U"");
    }
    const Text word3 = boxText(kWord3Box);
    if (const auto suggested = BitCountSuggestedByWord3(word3))
        return tr("Word 4 (%1) gives no bit count, but word 3 (%2) says the code sends a %3-bit "
                  "frame once: type %3 into the Bits box and convert again to read it from word "
                  "5, where that frame starts.")
            .arg(ToQString(word4), ToQString(word3), ToQString(*suggested));
    return tr("Word 4 (%1) gives no bit count: type 12, 15 or 20 into the Bits box and convert "
              "again.")
        .arg(ToQString(word4));
}

QString Main_form::describe(const LayoutWarning &warning, TextView count) const
{
    using Cause = LayoutWarning::Cause;
    switch (warning.kind) {
    case LayoutWarning::Kind::NotFourHexDigits: {
        const QString start = tr("Word %1 is %2, not four hexadecimal digits: ")
                                  .arg(warning.word)
                                  .arg(Quoted(warning.found));
        switch (warning.cause) {
        case Cause::ExtraBlankBefore:
        case Cause::None:
            return start
                + tr("the text has an extra space or line break before it, and the words after "
                     "it are misread. Remove the extra blanks and convert again.");
        case Cause::TooFewDigits:
            return start
                + tr("it is shorter than four digits, and the words after it are misread. Write "
                     "every word with four digits and convert again.");
        case Cause::NotHexDigit:
            break;
        }
        return start
            + tr("it holds a character that is not a hexadecimal digit, and the words after it "
                 "may be misread. Check the text and convert again.");
    }
    case LayoutWarning::Kind::CutShort: {
        const QString where = warning.word == 0 ? tr("The text is empty")
                                                : tr("The text ends in word %1").arg(warning.word);
        const QString code = warning.wordsNeeded > 4
            ? tr("a %1-bit code has %2 words").arg(ToQString(count)).arg(warning.wordsNeeded)
            : tr("the code needs %1 words").arg(warning.wordsNeeded);
        const QString lost = warning.bit == 0
            ? tr("its last word is missing or cut.")
            : tr("bits %1 to %2 were read from empty words and count as 1.")
                  .arg(warning.bit)
                  .arg((warning.wordsNeeded - 6) / 2);
        return tr("%1, but %2: %3 Paste the whole code and convert again.").arg(where, code, lost);
    }
    case LayoutWarning::Kind::ShortBurstReadAsOne:
        break;
    }
    return tr("Bit %1 (word %2) is a short burst of %3, read as 1: only 0018 and 0019 are read "
              "as 0. If the code was learned from a remote, bit %1 is probably a 0.")
        .arg(warning.bit)
        .arg(warning.word)
        .arg(ToQString(warning.found));
}

bool Main_form::BuildPcCodes()
{
    // Every step runs, so that every box shows what it can; the first problem
    // met is the one reported, and it stops the codes from being written.
    QString problem;

    const Text count = boxText(kCountBox);
    const auto bitsCode = BitsCodeFromCount(count);
    if (!bitsCode) {
        if (!TrimBlanks(count).empty())
            problem = tr("The Bits box holds %1, which is not a number: type 12, 15 or 20 into it "
                         "and convert again.")
                          .arg(Quoted(count));
        else
            problem = noCountReason();
    } else if (bitsCode.value()) {
        codeParts_.bitsCode = *bitsCode.value();
    }

    const struct
    {
        int from, to, typedInto;
        const char *name;
    } hexSteps[] = {
        {kFunctionReversedBox, kFunctionHexBox, kFunctionBox, "Function"},
        {kCmdHiReversedBox, kCmdHiHexBox, kCmdHiBox, "Cmd Hi"},
        {kCmdLoReversedBox, kCmdLoHexBox, kCmdLoBox, "Cmd Lo"},
    };
    for (const auto &step : hexSteps) {
        const auto hex = BinToHex(boxText(step.from));
        // A failed box is emptied rather than left with a value that is not its own.
        setBoxText(step.to, hex ? hex.value() : Text());
        if (!problem.isEmpty())
            continue;
        const QString box = tr(step.name);
        if (hex) {
            // Only a box the user typed into can hold more than eight bits.
            if (hex.value().size() > kCodeFieldDigits)
                problem = tr("The %1 box holds more bits than the two hexadecimal digits of a "
                             "code field take (it gives %2): clear it and convert again.")
                              .arg(box, ToQString(hex.value()));
            continue;
        }
        switch (hex.failure().kind) {
        case BinToHexFailure::Kind::InvalidInput:
            problem = tr("The %1 box holds %2, which is not a binary number: clear it or type only "
                         "0 and 1, and convert again.")
                          .arg(box, Quoted(boxText(step.typedInto)));
            break;
        case BinToHexFailure::Kind::TooLarge:
        case BinToHexFailure::Kind::TooLong:
            problem = tr("The %1 box holds more bits than a code field takes: clear it and convert "
                         "again.")
                          .arg(box);
            break;
        }
    }

    codeParts_.deviceHex = boxText(kCmdLoHexBox);
    codeParts_.cmdHiHex = boxText(kCmdHiHexBox);
    codeParts_.functionHex = boxText(kFunctionHexBox);

    if (problem.isEmpty() && codeParts_.bitsCode.empty())
        problem = tr("The Bits box holds %1, which is not a bit count: type 12, 15 or 20 into it "
                     "and convert again.")
                      .arg(Quoted(count));

    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    writeCodes();
    return true;
}

void Main_form::convertDecimal()
{
    clearMessage();

    // Everything is checked before the record changes, so a refused
    // conversion leaves it as it was.
    const struct
    {
        int box;
        const char *name;
    } entries[] = {
        {kDeviceEntryBox, "Device"},
        {kSecondDeviceEntryBox, "The number after the dot"},
        {kFunctionEntryBox, "Function"},
    };
    std::array<Text, 3> hex;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const auto entry = HexFromDecimalEntry(boxText(entries[i].box));
        if (!entry) {
            refuse(tr("%1 %2: type a whole number from 0 to 255 and convert again.")
                       .arg(tr(entries[i].name), ToQString(Describe(entry.failure()))));
            return;
        }
        hex[i] = entry.value();
    }

    const Text choice = combo1_->currentText().toStdU32String();
    const auto chosenBitsCode = BitsCodeFromChoice(choice);
    if (!choice.empty() && !chosenBitsCode) {
        refuse(tr("%1 is not a protocol variant: choose %2 and convert again.")
                   .arg(Quoted(choice), VariantList()));
        return;
    }
    // No choice keeps the bits code of the last conversion, if there was one.
    const Text bitsCode = chosenBitsCode.value_or(codeParts_.bitsCode);
    if (bitsCode.empty()) {
        refuse(
            tr("No protocol variant is chosen: choose %1 and convert again.").arg(VariantList()));
        return;
    }

    codeParts_ = {bitsCode, hex[0], hex[1], hex[2]};
    writeCodes();
}

void Main_form::writeCodes()
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        setBoxText(kCodeBoxes[model], AssemblePcCode(codeParts_, kRemoteModels[model].suffix));
}

void Main_form::refuse(const QString &reason)
{
    // No earlier code may stay on show as if it were this conversion's.
    for (int box : kCodeBoxes)
        setBoxText(box, U"");
    showMessage(MessageKind::Refusal, reason);
}

void Main_form::showMessage(MessageKind kind, const QString &text)
{
    const bool refusal = kind == MessageKind::Refusal;
    label24_->setProperty("kind", refusal ? "refusal" : "warning");
    // Fixed colours, light with dark text, so the line reads on any theme.
    QPalette palette = label24_->palette();
    palette.setColor(QPalette::Window,
                     refusal ? QColor(0xfd, 0xe2, 0xe1) : QColor(0xff, 0xf4, 0xcc));
    palette.setColor(QPalette::WindowText,
                     refusal ? QColor(0x7a, 0x0c, 0x0c) : QColor(0x5c, 0x44, 0x00));
    label24_->setPalette(palette);
    label24_->setText((refusal ? tr("Not converted. ") : tr("Converted, but check: ")) + text);
    fitMessage();
    label24_->show();
}

void Main_form::clearMessage()
{
    label24_->clear();
    label24_->hide();
}
