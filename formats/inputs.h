// What a device's keys can be read from: the one table of formats behind
// marvolt-convert's --from and the batch window's Open, so that both read
// the same formats under the same names, and a file's format is told from
// its first lines the same way in both.
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace formats {

struct Input
{
    std::string_view name; // as --from takes it: "pronto", "csv", "flipper" ...
    // As it reads within a sentence ("Read as code lines of the remotes"),
    // so that a heading (a file dialog's list of file types, a chooser)
    // capitalizes its first letter: "Pronto lines", "code lines of the
    // remotes".
    std::string_view title;
    // The file patterns a file dialog offers, separated by spaces:
    // "*.ir", "*.conf lircd.conf".
    std::string_view patterns;
    // How sure the first lines of a file are of being in this format, from
    // 0 (not at all) to 100 (its own header).
    int (*bid)(std::span<const std::string_view> firstLines);
    // The ends of file names, separated by spaces, that say the file is in
    // this format where its lines leave it open: ".ir". Only names no other
    // format uses (not ".txt").
    std::string_view fileNames = {};
    std::unique_ptr<FormatReader> (*makeReader)();
    // As the list of what this program reads names it, where a file is in
    // none of them: "irdb CSV", "the remotes' code lines".
    std::string_view listed;
    // Each key is one line, which its reader reads alone as it reads it in
    // the file: a front end may read one key again from its line alone.
    bool keyALine = false;
    // Each line a name and a Pronto code, the name set off by a tab, as the
    // main window's reading takes a pasted line.
    bool namedProntoLines = false;
    // A key's origin is the remote it belongs to, which an output of
    // remotes keeps (a code line's origin is its model, no remote).
    bool originIsRemote = false;
    // The most on and off times a key of this format holds, as its reader
    // bounds them (it refuses a key of more); 0 for a format whose keys are
    // numbers or a Pronto text alone.
    std::size_t maxDurations = 0;
    // A file in this format, as its writer writes it where it has one, in
    // formats/testdata: the tests tell it and read it, so that a new format
    // comes with its own.
    std::string_view sample;
    // What the converter's --help says of the format: a line or two, then
    // examples, each example line starting with two blanks; lines end in a
    // line feed, and none is longer than 68 characters.
    std::string_view help;
};

// Every input, in the order a front end offers them.
[[nodiscard]] std::span<const Input> Inputs();

// The input of that name, in any case; nullptr for none.
[[nodiscard]] const Input *InputNamed(std::string_view name);

// The first lines of a file judged for its format: a file may need at most
// this many that are neither blank nor a comment (those among them are
// judged too).
inline constexpr std::size_t kLinesToTell = 16;
// A bid this high settles the format at once, without the lines after it.
inline constexpr int kSureBid = 90;

// The format the first lines are in: the highest bid, the first in Inputs()
// where two bid the same; nullptr when no format bids above 0.
[[nodiscard]] const Input *TellFormat(std::span<const std::string_view> firstLines);

// The format a file's name says, in any case ("tv.lircd.conf", "TV.IR");
// nullptr when it says none.
[[nodiscard]] const Input *InputOfFileName(std::string_view fileName);

} // namespace formats
