#include "cli/usage.h"

#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "formats/inputs.h"
#include "formats/outputs.h"

#include <string>
#include <vector>

#ifndef MARVOLT_VERSION
#define MARVOLT_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr std::string_view kStart
    = "Usage: marvolt-convert [OPTION]... [FILE]...\n"
      "Convert the Sony SIRC keys of a device to the code lines of Sony's\n"
      "PC-programmable remotes (%1), or to another format.\n"
      "\n"
      "With no FILE, or when FILE is -, read standard input. The format of each file\n"
      "is told from its first lines:\n";

constexpr std::string_view kReading
    = "Pronto codes are read by the timing of their bursts, as a remote's receiver\n"
      "reads them; where --literal, which reads each word at its place as the main\n"
      "window does, would read another key, the note says so.\n"
      "\n"
      "The default output is tab-separated, one line per key, under the header\n"
      "  name bits device subdevice function %1 note\n"
      "with an origin column after the name when keys come from several files, or\n"
      "name their remote (a lircd.conf, an rc keymap) or model (code lines).\n"
      "\n";

constexpr std::string_view kOptions
    = "  -m, --model=MODEL  the model of the code lines (%1, in\n"
      "                     any case) for --to codes and names-and-codes; alone, the\n"
      "                     same as --to codes: the lines for the remote's text file\n"
      "  -l, --literal      read Pronto codes as the main window does: word by place,\n"
      "                     only 0018 and 0019 as a 0 burst\n"
      "  -b, --bits=COUNT   with --literal, the bit count (12, 15 or 20) of Pronto\n"
      "                     texts whose word 4 names none\n"
      "  -h, --help         display this help and exit\n"
      "      --version      output version information and exit\n"
      "\n"
      "A key that cannot be converted is left out and reported on standard error as\n"
      "FILE:LINE: reason; a key to check as FILE:LINE: warning: text. A name that an\n"
      "output format cannot hold is changed and the change reported once, at its key\n"
      "as FILE:LINE: change. A file that is plainly not text (a NUL byte, or most of\n"
      "its first lines not UTF-8), or in no format this program reads, or that holds\n"
      "no key, is reported once, as FILE: why; the rest is skipped. A file that\n"
      "cannot be read, or an output that cannot be written, is reported as\n"
      "marvolt-convert: FILE: reason; the other files are still converted.\n"
      "\n"
      "Exit status: 0 when every key converted, 1 when some could not be, a file was\n"
      "not text, not a list or held no key, or a JSON output left keys out for its\n"
      "size, 2 for a usage or input/output error.\n";

// The formats' own words, each line after the first indented under it and
// each example two blanks further.
void AppendInputs(std::string &out)
{
    constexpr std::size_t kIndent = 11;
    for (const formats::Input &input : formats::Inputs()) {
        out += "  ";
        out += input.name;
        // A name of up to 8 characters is padded so that its words start at column 11: one of 5
        // gets 4 blanks, as 2 + 5 + 4 = 11. A longer name gets 2 blanks, and its first line of
        // words starts further right.
        out.append(input.name.size() <= kIndent - 3 ? kIndent - 2 - input.name.size() : 2, ' ');
        std::string_view help = input.help;
        for (bool first = true; !help.empty(); first = false) {
            // Each line of the help, the last one too, must end in a line break: without one, find
            // gives npos, end wraps round to 0, nothing is removed and the loop does not end.
            const std::size_t end = help.find('\n') + 1;
            if (!first)
                out.append(kIndent, ' ');
            out += help.substr(0, end);
            help.remove_prefix(end);
        }
    }
}

// An option's words, as many a line as fit in 80 columns under its
// indent. Each part is kept on one line where it fits on one; text starts
// at the column the option's name ended at.
void AppendWrapped(std::string &out, const std::vector<std::string> &parts, std::size_t indent)
{
    constexpr std::size_t kWidth = 80;
    std::size_t column = indent;
    const auto append = [&](std::string_view word) {
        // The 1 is the blank before the word: at column 74 a word of 5 still fits, one of 6 does
        // not. A word at the start of a line is written there even when it is wider than the line,
        // as a break would only leave an empty line.
        if (column > indent && column + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    };
    for (const std::string &part : parts) {
        // Nothing is written here: with the column at 80, the fit test in append fails for the
        // part's first word, and append makes the break. A part too wide for one line also starts
        // on a new one and then wraps at its blanks.
        if (column > indent && column + 1 + part.size() > kWidth)
            column = kWidth; // a new line for the whole part
        std::string_view words = part;
        while (!words.empty()) {
            const std::size_t space = words.find(' ');
            append(words.substr(0, space));
            // The last word has no blank after it; npos + 1 would be 0 and start the part again.
            words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        }
    }
    out += '\n';
}

std::string MakeUsage()
{
    constexpr std::size_t kIndent = 21;
    // The models' names are the core's: the lines that name them were
    // wrapped with the names in place.
    std::string out = conversion::Format(kStart, {conversion::RemoteModelNames(", ", ", ")});
    AppendInputs(out);
    out += conversion::Format(kReading, {conversion::RemoteModelNames(" ", " ")});

    std::vector<std::string> from {"read every file as FORMAT"};
    for (const formats::Input &input : formats::Inputs())
        from.push_back(std::string(input.name) + ",");
    from[1].insert(0, "(");
    from.back().back() = ')';
    from.push_back("rather than tell it from its first lines");
    out += "  -f, --from=FORMAT  ";
    AppendWrapped(out, from, kIndent);

    std::vector<std::string> to {"write FORMAT:"};
    for (const formats::Output &output : formats::Outputs()) {
        to.push_back(std::string(output.name));
        if (!output.help.empty())
            to.back() += " (" + std::string(output.help) + ")";
        to.back() += ',';
    }
    to.back().pop_back();
    out += "  -t, --to=FORMAT    ";
    AppendWrapped(out, to, kIndent);
    out += conversion::Format(kOptions, {conversion::RemoteModelNames(", ", " or ")});
    return out;
}

} // namespace

std::string_view Usage()
{
    // Static because the view returned points into it; a plain local would be gone by the time the
    // caller reads it.
    static const std::string usage = MakeUsage();
    return usage;
}

std::string Version()
{
    return std::string(kProgram) + " " + MARVOLT_VERSION + "\n"
        + "Copyright (c) The Marvolt developers. MIT licence.\n";
}

} // namespace cli
