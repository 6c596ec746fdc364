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

// A key whose numbers no SIRC frame holds (a reader that lets one through).
[[nodiscard]] std::string DoesNotFitItsFrame(const conversion::SircKey &key);

// Where the main window, reading the same Pronto text by word position,
// reads another key or none.
struct BitReadOtherwise
{
    int bit; // counted from 1
    std::string_view word; // the on time's word, as the text has it
    bool readAsOne; // what the main window reads it as
};
// "the main window reads bit 4 (0017) as 1: Sony 15, device 16.1, function 26",
// and "bits 4 (0017) and 9 (001A) as 1" for several. The windows name the
// reading by the main window; the converter by its --literal, which reads
// so (FrontEndWords::wordByPlace).
[[nodiscard]] std::string MainWindowReadsBits(std::span<const BitReadOtherwise> bits,
                                              const conversion::SircKey &key,
                                              const FrontEndWords &words);
[[nodiscard]] std::string MainWindowReadsCount(int count, std::string_view word4, int frameBits,
                                               const conversion::SircKey &key,
                                               const FrontEndWords &words);
[[nodiscard]] std::string MainWindowReadsFromWord5(std::size_t frameWord,
                                                   const conversion::SircKey &key,
                                                   const FrontEndWords &words);
[[nodiscard]] std::string MainWindowReadsByPlace(const conversion::SircKey &key,
                                                 const FrontEndWords &words);
[[nodiscard]] std::string MainWindowReads(const conversion::SircKey &key,
                                          const FrontEndWords &words);
// refusal as the main window words it.
[[nodiscard]] std::string MainWindowRefuses(std::string_view refusal, const FrontEndWords &words);

// Notes joined in one cell.
void AppendNote(std::string_view note, std::string &to);

// The file as a whole.
[[nodiscard]] std::string NotAList(const FrontEndWords &words);

} // namespace lists::messages
