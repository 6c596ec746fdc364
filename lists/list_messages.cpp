#include "lists/list_messages.h"

#include "formats/inputs.h"
#include "timing/messages.h"

namespace lists::messages {

namespace {

std::string Number(std::size_t number)
{
    return std::to_string(number);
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

std::string LineReadAsLatin1(std::size_t byte, std::string_view word)
{
    return "the line is not UTF-8 text (byte " + Number(byte) + " cannot stand there): "
        + conversion::Quote(word) + " is read as Latin-1; save the list as UTF-8";
}

std::string DoesNotFitItsFrame(const conversion::SircKey &key)
{
    return "the key's numbers (" + conversion::KeyName(key) + ") do not fit a SIRC frame of "
        + Number(std::size_t(key.bits)) + " bits";
}

// An empty note adds no separator, so "a", an empty note and "b" give "a; b".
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
    // The names come from Inputs(), so this sentence follows that list without a change here.
    const std::span<const formats::Input> inputs = formats::Inputs();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Three inputs read "A, B and C": the last is joined by " and ", those between by a comma.
        if (i > 0)
            text += i + 1 == inputs.size() ? " and " : ", ";
        text += inputs[i].listed;
    }
    if (!words.formatControl.empty())
        text += " (" + std::string(words.formatControl)
            + " names the format of a file it does not tell)";
    return text;
}

std::string HoldsNoKey(bool anyContent)
{
    return anyContent ? "holds no key"
                      : "holds no key: it is empty, or every line of it is blank or a comment";
}

} // namespace lists::messages
