// Every sentence the list reader adds to what the formats' readers, the
// timing decoder and the conversion core say, worded here once, in the
// words of the front end that shows it. Each is a clause, as the timing
// decoder's are, for a table's note column or after FILE:LINE: .
#pragma once

#include "conversion/messages.h"
#include "conversion/sirc_key.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lists {

// The words of the front end that shows a list's notes: the core's, and
// those of the list reader's own sentences. By default the windows'.
struct FrontEndWords
{
    conversion::FrontEndWords conversion;
    // The reading of a Pronto text word by word at its place, as its user
    // knows it: the windows' user by the main window, which reads so.
    std::string_view wordByPlace = "the main window";
    // The control that names a file's format, said where a file is in none
    // that is told; empty to say none.
    std::string_view formatControl;
};

} // namespace lists

namespace lists::messages {

// A line that is not read at all.
[[nodiscard]] std::string LineTooLong(std::size_t maxBytes);
[[nodiscard]] std::string LineNotUtf8(std::size_t byte);
[[nodiscard]] std::string LineHoldsNul(std::size_t byte);
// A line that is not UTF-8, read all the same with its bytes that are not
// read as Latin-1: word is the word that holds the first, as it is read.
[[nodiscard]] std::string LineReadAsLatin1(std::size_t byte, std::string_view word);

// A key whose numbers no SIRC frame holds (a reader that lets one through).
[[nodiscard]] std::string DoesNotFitItsFrame(const conversion::SircKey &key);

// Notes joined in one cell.
void AppendNote(std::string_view note, std::string &to);

// The file as a whole.
[[nodiscard]] std::string NotAList(const FrontEndWords &words);
// A file that gave no key, and was said to be neither not text nor not a
// list; anyContent whether any line of it was neither blank nor a comment.
[[nodiscard]] std::string HoldsNoKey(bool anyContent);

} // namespace lists::messages
