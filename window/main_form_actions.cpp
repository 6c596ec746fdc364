// The two Convert actions. The Pronto action reads the text by the core's one
// reading (conversion/pipeline.h), passing it the boxes a reading does not
// always rewrite, which take part as they stand, and writes its trace into
// the boxes, so that every intermediate value is on show.

#include "window/key_panel.h"
#include "window/main_form.h"

#include "conversion/layout_check.h"
#include "conversion/messages.h"
#include "conversion/pipeline.h"
#include "conversion/pronto.h"
#include "formats/code_lines.h"
#include "formats/pronto_lines.h"
#include "timing/pronto_signal.h"
#include "timing/signal_picture.h"
#include "timing/window_reading.h"
#include "window/main_form_boxes.h"
#include "window/wording.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

using namespace conversion;
using namespace main_form_boxes;

namespace {

QString ToQString(TextView text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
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
    const QString all = prontoBox_->toPlainText();
    Text text = all.left(static_cast<qsizetype>(2 * kProntoTextReadLength)).toStdU32String();
    if (text.size() > kProntoTextReadLength)
        text.resize(kProntoTextReadLength);
    return text;
}

void Main_form::convertPronto()
{
    clearMessage();
    if (answerList() || answerCodeLine()) {
        keyPanel_->showSignal({});
        return;
    }

    // The boxes a reading does not always rewrite take part as they stand.
    const Text text = prontoText();
    const Text count = boxText(kCountBox);
    const Text full = boxText(kFullBox), cmdHi = boxText(kCmdHiBox), cmdLo = boxText(kCmdLoBox);
    Conversion reading;
    ConvertPronto(text, CarriedBoxes {count, full, cmdHi, cmdLo, codeParts_.bitsCode}, reading);

    for (std::size_t k = 1; k <= kProntoWordCount; ++k)
        setBoxText(WordBox(k), reading.words[k - 1]);
    // A box the reading leaves as it was is not written: a count typed
    // there keeps its place and its undo.
    const auto rewrite = [this](int box, TextView before, TextView after) {
        if (after != before)
            setBoxText(box, after);
    };
    rewrite(kCountBox, count, reading.count);
    rewrite(kFullBox, full, reading.shown.full);
    setBoxText(kFunctionBox, reading.shown.function);
    rewrite(kCmdHiBox, cmdHi, reading.shown.cmdHi);
    rewrite(kCmdLoBox, cmdLo, reading.shown.cmdLo);
    setBoxText(kFunctionReversedBox, reading.reversed.function);
    setBoxText(kCmdHiReversedBox, reading.reversed.cmdHi);
    setBoxText(kCmdLoReversedBox, reading.reversed.cmdLo);
    setBoxText(kFullReversedBox, reading.reversed.full);
    setBoxText(kFunctionHexBox, reading.parts.functionHex);
    setBoxText(kCmdHiHexBox, reading.parts.cmdHiHex);
    setBoxText(kCmdLoHexBox, reading.parts.deviceHex);
    codeParts_ = reading.parts;

    // The picture shows the text's timing, whatever the window made of it.
    const QByteArray utf8 = wholeProntoText();
    keyPanel_->showSignal(
        timing::PictureOfPronto(std::string_view(utf8.constData(), std::size_t(utf8.size()))));

    if (!reading.converted()) {
        refuse(ToQString(reading.refusal));
        offerTidy(reading.misplaced);
        return;
    }
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        setBoxText(kCodeBoxes[model], reading.codes[model]);
    keyPanel_->showKey(reading.key);
    // The codes stand as read; the line only says what to check.
    const auto &doubts = reading.warnings;
    if (!doubts.empty()) {
        showMessage(MessageKind::Warning, layoutWarning(doubts, reading.count));
        offerTidy(doubts.front());
        offerTimingReading(doubts.front());
    }
}

void Main_form::showGroups(const BitGroups &groups)
{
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
}

void Main_form::showSircsOfKey(const SircKey &key)
{
    // The bits its frame sends, grouped as a Pronto text of that frame
    // shows them. The keys the steps take fit their frames: the timing
    // reads them from one, and a code line whose fields no frame holds is
    // offered no step.
    const Text count = Decimal(std::size_t(key.bits));
    setBoxText(kCountBox, count);
    showGroups(GroupSircBits(SircBitsOfKey(key), count));
    setBoxText(kFunctionHexBox, codeParts_.functionHex);
    setBoxText(kCmdHiHexBox, codeParts_.cmdHiHex);
    setBoxText(kCmdLoHexBox, codeParts_.deviceHex);
}

namespace {

// The doubts whose warning gives the timing reading of the text beside the
// window's.
bool NamesTheTimingReading(const LayoutWarning &doubt)
{
    return doubt.kind == LayoutWarning::Kind::ShortBurstReadAsOne
        || doubt.kind == LayoutWarning::Kind::ReadFromOncePart;
}

} // namespace

QString Main_form::layoutWarning(const std::vector<LayoutWarning> &doubts, TextView count) const
{
    if (!NamesTheTimingReading(doubts.front()))
        return ToQString(DescribeLayoutWarning(doubts.front(), count));
    const QByteArray all = wholeProntoText();
    const QByteArray code = boxes_.at(std::size_t(kCodeBoxes[0]))->text().toUtf8();
    const std::string_view allText(all.constData(), std::size_t(all.size()));
    const std::string_view codeText(code.constData(), std::size_t(code.size()));
    // Short bursts come last among the doubts: the first being one, all
    // that follow are too, and the warning names them all.
    if (doubts.front().kind == LayoutWarning::Kind::ShortBurstReadAsOne)
        return QString::fromStdString(timing::DescribeShortBursts(allText, doubts, codeText));
    return QString::fromStdString(timing::DescribeOncePart(allText, doubts.front(), codeText));
}

QByteArray Main_form::wholeProntoText() const
{
    // The timing reads the whole box, past the characters the decoder
    // reads: a code with a repeat part is longer. A box of a pasted book is
    // read as far as a code could go.
    constexpr qsizetype kLongestRead = 64 * 1024;
    return prontoBox_->toPlainText().left(kLongestRead).toUtf8();
}

void Main_form::offerTimingReading(const LayoutWarning &shown)
{
    if (!NamesTheTimingReading(shown))
        return;
    const QByteArray all = wholeProntoText();
    const QByteArray code = boxes_.at(std::size_t(kCodeBoxes[0]))->text().toUtf8();
    const auto key
        = timing::OtherKeyByTiming(std::string_view(all.constData(), std::size_t(all.size())),
                                   std::string_view(code.constData(), std::size_t(code.size())));
    if (!key)
        return;
    // Set before the message is fitted, which leaves room below it for the step.
    decimalStepKey_ = *key;
    fitMessage();
    timingStepButton_->show();
}

bool Main_form::answerCodeLine()
{
    // Twenty digits, with blanks around them at most: anything longer is
    // no code line, and is not worth looking at as one.
    constexpr qsizetype kLongestLooked = 256;
    const QString all = prontoBox_->toPlainText();
    if (all.size() > kLongestLooked)
        return false;
    const QByteArray utf8 = all.toUtf8();
    const auto description = formats::code_lines::DescribeCodeLine(
        std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!description)
        return false;
    const QString sentence = QString::fromStdString(description->sentence);
    if (!description->key) {
        refuse(sentence);
        return true;
    }
    // Set before the message, which leaves room below it for the step.
    decimalStepKey_ = description->key->key;
    refuse(ToQString(CodeLineNotPronto(
        sentence.toStdU32String(), QString::fromStdString(description->name).toStdU32String())));
    decimalStepButton_->show();
    return true;
}

bool Main_form::answerList()
{
    // Every line that holds something is a code: a remote's code line, or
    // a Pronto code with or without a name. A code wrapped over lines has
    // lines of bits alone, and is one code.
    constexpr qsizetype kLongestLooked = 64 * 1024;
    const QString all = prontoBox_->toPlainText();
    if (all.size() > kLongestLooked)
        return false;
    std::size_t codes = 0;
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QByteArray utf8 = line.toUtf8();
        const std::string_view text(utf8.constData(), std::size_t(utf8.size()));
        if (!formats::code_lines::DescribeCodeLine(text)
            && formats::pronto_lines::FindProntoStart(text) == std::string_view::npos)
            return false;
        ++codes;
    }
    if (codes < 2)
        return false;
    refuse(ToQString(ListWhereOneCodeGoes(codes, tr("the list window (Ctrl+B)").toStdU32String())));
    return true;
}

void Main_form::putKeyIntoDecimalEntries()
{
    if (!decimalStepKey_)
        return;
    const conversion::SircKey key = *decimalStepKey_;
    const std::array<unsigned, 3> numbers {key.device, key.second, key.function};
    for (std::size_t i = 0; i < kEntryBoxes.size(); ++i)
        boxes_.at(std::size_t(kEntryBoxes[i]))->setText(QString::number(numbers[i]));
    const std::string_view variant = formats::code_lines::VariantName(key.bits);
    variantChoice_->setCurrentIndex(
        variantChoice_->findText(QString::fromLatin1(variant.data(), qsizetype(variant.size()))));
    // The focus stays with the numbers' own Convert, as the button goes.
    convertDecimalButton_->setFocus(Qt::OtherFocusReason);
    convertDecimal();
    // The key taken replaces the reading the Sircs area showed, word by
    // word, of the text or of the key before: it shows this key's instead,
    // so that no box there disagrees with the code beside it.
    if (!boxText(kCodeBoxes[0]).empty())
        showSircsOfKey(key);
}

void Main_form::offerTidy(const std::optional<LayoutWarning> &shown)
{
    if (!shown || !SaysWordsAreMisplaced(*shown))
        return;
    // The whole box, not just what the decoder reads: a name in front pushes
    // the code's end past that. A box of a pasted book is not worth tidying.
    constexpr qsizetype kLongestTidied = 64 * 1024;
    const QString all = prontoBox_->toPlainText();
    if (all.size() > kLongestTidied)
        return;
    const auto tidy = TidyProntoText(all.toStdU32String());
    // Only a rewrite that converts is worth a press: the words of a text
    // that holds no code would only be cut down.
    if (!tidy || !ConvertPronto(*tidy, boxText(kCountBox)).converted())
        return;
    tidyText_ = ToQString(*tidy);
    fitMessage();
    tidyButton_->show();
}

void Main_form::tidyAndConvert()
{
    // One edit of the box, so that the user sees it and Ctrl+Z there undoes it.
    QTextCursor cursor(prontoBox_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(tidyText_);
    cursor.endEditBlock();
    prontoBox_->setTextCursor(cursor);
    prontoBox_->setFocus(Qt::OtherFocusReason);
    convertPronto();
}

void Main_form::convertDecimal()
{
    clearMessage();
    keyPanel_->showSignal({});

    // Everything is checked before the record changes, so a refused
    // conversion leaves it as it was.
    std::array<Text, 3> hex;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const auto entry = HexFromDecimalEntry(boxText(kEntryBoxes[i]));
        if (!entry) {
            refuse(ToQString(DecimalEntryRefused(kDecimalEntryNames[i], entry.failure())));
            return;
        }
        hex[i] = entry.value();
    }

    const Text choice = variantChoice_->currentText().toStdU32String();
    const auto chosenBitsCode = BitsCodeFromChoice(choice);
    if (!choice.empty() && !chosenBitsCode) {
        refuse(ToQString(NotAVariant(choice)));
        return;
    }
    // No choice keeps the bits code of the last conversion, if there was one.
    const Text bitsCode = chosenBitsCode.value_or(codeParts_.bitsCode);
    if (bitsCode.empty()) {
        refuse(ToQString(NoVariantChosen()));
        return;
    }

    codeParts_ = {bitsCode, hex[0], hex[1], hex[2]};
    writeCodes();
    // For a key from numbers, the frame the remote sends.
    if (const auto key = KeyOfCodeParts(codeParts_); key && FitsItsFrame(*key))
        keyPanel_->showSignal(timing::PictureOfKey(*key));
    // A count the user did not choose is said, as is a number that the
    // variant's frame cannot carry, which is written as typed.
    Text doubts;
    if (!chosenBitsCode)
        doubts = VariantKeptFromLastCode(BitCountOfCode(bitsCode));
    if (const auto outside = CheckFrameRange(codeParts_))
        doubts += (doubts.empty() ? U"" : U" ") + DescribeOutsideFrame(*outside);
    if (!doubts.empty())
        showMessage(MessageKind::Warning, ToQString(doubts));
}

void Main_form::writeCodes()
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        setBoxText(kCodeBoxes[model], AssemblePcCode(codeParts_, kRemoteModels[model].suffix));
    keyPanel_->showKey(KeyOfCodeParts(codeParts_));
}

void Main_form::refuse(const QString &reason)
{
    // No earlier code may stay on show as if it were this conversion's.
    for (int box : kCodeBoxes)
        setBoxText(box, U"");
    keyPanel_->showKey(std::nullopt);
    showMessage(MessageKind::Refusal, reason);
}

void Main_form::showMessage(MessageKind kind, const QString &text)
{
    const bool refusal = kind == MessageKind::Refusal;
    messageLine_->setProperty("kind", refusal ? "refusal" : "warning");
    // Fixed colours, light with dark text, so the line reads on any theme.
    QPalette palette = messageLine_->palette();
    palette.setColor(QPalette::Window,
                     refusal ? wording::kRefusalBackground : wording::kWarningBackground);
    palette.setColor(QPalette::WindowText, refusal ? wording::kRefusalText : wording::kWarningText);
    messageLine_->setPalette(palette);
    messageLine_->setText(refusal                            ? wording::Refused(text)
                              : kind == MessageKind::Warning ? wording::Check(text)
                                                             : text);
    fitMessage();
    messageLine_->show();
}

void Main_form::clearMessage()
{
    messageLine_->clear();
    messageLine_->hide();
    tidyButton_->hide();
    tidyText_.clear();
    decimalStepButton_->hide();
    timingStepButton_->hide();
    decimalStepKey_.reset();
}
