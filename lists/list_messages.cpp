#include "lists/list_messages.h"

#include "formats/inputs.h"
#include "timing/messages.h"

namespace lists::messages {

namespace {

std::string Number(std::size_t number)
{
    return std::to_string(number);
}

// The reading by word position, as the front end names it.
std::string WordByPlaceReading(const FrontEndWords &words)
{
    return std::string(words.wordByPlace);
}

} // namespace

std::string LineTooLong(std::size_t maxBytes)
{
    return "the line is longer than " + Number(maxBytes)
        + " bytes, which no key needs: it is not read";
}

std::string LineNotUtf8(std::size_t byte)
{
    return "the line is not UTF-8 text (byte " + Number(byte)
        + " cannot stand there): save the list as UTF-8";
}

std::string LineHoldsNul(std::size_t byte)
{
    return "the line holds a NUL byte (byte " + Number(byte) + "): this is not a text file";
}

std::string DoesNotFitItsFrame(const conversion::SircKey &key)
{
    return "the key's numbers (" + conversion::KeyName(key) + ") do not fit a SIRC frame of "
        + Number(std::size_t(key.bits)) + " bits";
}

std::string MainWindowReadsBits(std::span<const BitReadOtherwise> bits,
                                const conversion::SircKey &key, const FrontEndWords &words)
{
    std::string text = WordByPlaceReading(words) + " reads ";
    // Those it reads as 1 (a short burst it does not know as 0), then any
    // it reads as 0.
    bool anyBefore = false;
    for (const bool asOne : {true, false}) {
        std::size_t count = 0;
        for (const BitReadOtherwise &bit : bits)
            count += bit.readAsOne == asOne;
        if (count == 0)
            continue;
        if (anyBefore)
            text += " and ";
        text += count == 1 ? "bit " : "bits ";
        std::size_t written = 0;
        for (const BitReadOtherwise &bit : bits) {
            if (bit.readAsOne != asOne)
                continue;
            if (written > 0)
                text += written + 1 == count ? " and " : ", ";
            text += Number(std::size_t(bit.bit)) + " (" + std::string(bit.word) + ")";
            ++written;
        }
        text += asOne ? " as 1" : " as 0";
        anyBefore = true;
    }
    return text + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsCount(int count, std::string_view word4, int frameBits,
                                 const conversion::SircKey &key, const FrontEndWords &words)
{
    return WordByPlaceReading(words) + " reads " + Number(std::size_t(count)) + " bits, as word 4 ("
        + std::string(word4) + ") says, where the frame has " + Number(std::size_t(frameBits))
        + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsFromWord5(std::size_t frameWord, const conversion::SircKey &key,
                                     const FrontEndWords &words)
{
    return WordByPlaceReading(words) + " reads the frame from word 5, where it starts at word "
        + Number(frameWord) + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsByPlace(const conversion::SircKey &key, const FrontEndWords &words)
{
    return WordByPlaceReading(words)
        + " reads each word at its place in the text, and this text's words "
          "are not where it looks: "
        + conversion::KeyName(key);
}

std::string MainWindowReads(const conversion::SircKey &key, const FrontEndWords &words)
{
    return WordByPlaceReading(words) + " reads " + conversion::KeyName(key);
}

std::string MainWindowRefuses(std::string_view refusal, const FrontEndWords &words)
{
    return WordByPlaceReading(words) + " gives no code for it: " + std::string(refusal);
}

void AppendNote(std::string_view note, std::string &to)
{
    if (note.empty())
        return;
    if (!to.empty())
        to += "; ";
    to += note;
}

std::string NotAList(const FrontEndWords &words)
{
    std::string text = "not a list of keys this program reads: it reads ";
    const std::span<const formats::Input> inputs = formats::Inputs();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (i > 0)
            text += i + 1 == inputs.size() ? " and " : ", ";
        text += inputs[i].listed;
    }
    if (!words.formatControl.empty())
        text += " (" + std::string(words.formatControl)
            + " names the format of a file it does not tell)";
    return text;
}

} // namespace lists::messages
