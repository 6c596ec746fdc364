#include "lists/list_messages.h"

#include "timing/messages.h"

namespace lists::messages {

namespace {

std::string Number(std::size_t number)
{
    return std::to_string(number);
}

// The reading by word position, as the front end names it: the converter's
// user knows it as --literal, and has no main window in sight.
std::string WordByPlaceReading(conversion::FrontEnd frontEnd)
{
    return frontEnd == conversion::FrontEnd::Converter ? "--literal" : "the main window";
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
                                const conversion::SircKey &key, conversion::FrontEnd frontEnd)
{
    std::string text = WordByPlaceReading(frontEnd) + " reads ";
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
                                 const conversion::SircKey &key, conversion::FrontEnd frontEnd)
{
    return WordByPlaceReading(frontEnd) + " reads " + Number(std::size_t(count))
        + " bits, as word 4 (" + std::string(word4) + ") says, where the frame has "
        + Number(std::size_t(frameBits)) + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsFromWord5(std::size_t frameWord, const conversion::SircKey &key,
                                     conversion::FrontEnd frontEnd)
{
    return WordByPlaceReading(frontEnd) + " reads the frame from word 5, where it starts at word "
        + Number(frameWord) + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsByPlace(const conversion::SircKey &key, conversion::FrontEnd frontEnd)
{
    return WordByPlaceReading(frontEnd)
        + " reads each word at its place in the text, and this text's words "
          "are not where it looks: "
        + conversion::KeyName(key);
}

std::string MainWindowReads(const conversion::SircKey &key, conversion::FrontEnd frontEnd)
{
    return WordByPlaceReading(frontEnd) + " reads " + conversion::KeyName(key);
}

std::string MainWindowRefuses(std::string_view refusal, conversion::FrontEnd frontEnd)
{
    return WordByPlaceReading(frontEnd) + " gives no code for it: " + std::string(refusal);
}

void AppendNote(std::string_view note, std::string &to)
{
    if (note.empty())
        return;
    if (!to.empty())
        to += "; ";
    to += note;
}

std::string NotAList(conversion::FrontEnd frontEnd)
{
    std::string text = "not a list of keys this program reads: it reads Pronto lines, irdb CSV, "
                       "Flipper Zero .ir files, LIRC lircd.conf files, Global Cach\xC3\xA9 sendir "
                       "lines, Tasmota's IRsend commands and IrReceived reports, ESPHome YAML "
                       "and logs, the remotes' code lines and the converter's table";
    if (frontEnd == conversion::FrontEnd::Converter)
        text += " (--from names the format of a file it does not tell)";
    return text;
}

} // namespace lists::messages
