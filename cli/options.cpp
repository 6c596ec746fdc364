#include "cli/options.h"

#include "cli/output.h"
#include "cli/usage.h"
#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/pipeline.h"
#include "conversion/utf8.h"
#include "formats/text_fields.h"

#include <cstdlib>
#include <getopt.h>
#include <iostream>
#include <string_view>

namespace cli {

namespace {

using namespace conversion;

// The converter's words where a message tells how to mend a key: its
// options, and a key put right on its line and read by running it again.
// --bits serves only the literal reading: alone it is refused.
const lists::FrontEndWords kWords {
    {"--bits is %1", "give --literal --bits %1", "give --literal --bits %1", false},
    "--literal",
    "--from"};

// The names of the inputs or outputs, for a usage error: "pronto, csv ...".
template <typename Table> std::string NamesOf(const Table &table)
{
    std::string names;
    for (const auto &entry : table) {
        if (!names.empty())
            names += ", ";
        names += entry.name;
    }
    return names;
}

[[noreturn]] void UsageError(const std::string &message)
{
    std::cerr << kProgram << ": " << message << " (try '" << kProgram << " --help')\n";
    std::exit(2);
}

std::optional<std::size_t> ModelNamed(std::string_view name)
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        if (formats::SameIgnoringCase(kRemoteModels[model].name, name))
            return model;
    return std::nullopt;
}

// The option that getopt_long stopped at, for a usage error: "--model" for
// "--mod=x", "-b" for the b of "-lb", as written for one it does not know.
// previous is optind before the call that stopped.
std::string OptionNamed(int argc, char **argv, const option *longOptions, int previous)
{
    // getopt_long moves past a word once it has read its last letter; a
    // letter it stops at before the end ("-xl") leaves it at the word.
    const int word = optind > previous ? optind - 1 : optind;
    const std::string_view arg = word > 0 && word < argc ? argv[word] : "";
    if (arg.starts_with("--")) {
        for (const option *known = longOptions; optopt != 0 && known->name; ++known)
            if (known->val == optopt)
                return std::string("--") + known->name;
        return std::string(arg.substr(0, arg.find('=')));
    }
    if (optopt > 0 && optopt < 128)
        return std::string("-") + char(optopt);
    // A letter past ASCII, which getopt_long reads a byte at a time: the
    // word's first, whole, as every letter before it is an option it knows.
    std::size_t at = 1;
    while (at < arg.size() && static_cast<unsigned char>(arg[at]) < 0x80)
        ++at;
    if (at >= arg.size())
        return std::string(arg);
    std::size_t end = at + 1;
    while (end < arg.size() && (static_cast<unsigned char>(arg[end]) & 0xC0) == 0x80)
        ++end;
    return "-" + std::string(arg.substr(at, end - at));
}

} // namespace

Options ParseOptions(int argc, char **argv)
{
    // The long options' names, in full: getopt_long takes any unambiguous
    // abbreviation (--mod=AX4000) and short options bundled (-lb15).
    enum { kVersion = 256 };
    static const option kLongOptions[] = {
        {"from", required_argument, nullptr, 'f'},   {"to", required_argument, nullptr, 't'},
        {"model", required_argument, nullptr, 'm'},  {"literal", no_argument, nullptr, 'l'},
        {"bits", required_argument, nullptr, 'b'},   {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
    };
    Options options;
    opterr = 0; // its errors are said here, in one line with the way to help
    for (;;) {
        const int previous = optind;
        const int found = getopt_long(argc, argv, ":f:t:m:lb:h", kLongOptions, nullptr);
        if (found == -1)
            break;
        const std::string_view value = optarg ? optarg : "";
        switch (found) {
        case 'h':
            WriteAndExit(Usage());
        case kVersion:
            WriteAndExit(Version());
        case 'l':
            options.literal = true;
            break;
        case 'f':
            options.from = formats::InputNamed(value);
            if (!options.from)
                UsageError("unknown format '" + std::string(value) + "' for --from: it is "
                           + NamesOf(formats::Inputs()));
            break;
        case 't':
            options.to = formats::OutputNamed(value);
            if (!options.to)
                UsageError("unknown format '" + std::string(value) + "' for --to: it is "
                           + NamesOf(formats::Outputs()));
            break;
        case 'm':
            options.model = ModelNamed(value);
            if (!options.model)
                UsageError("unknown model '" + std::string(value) + "': it is "
                           + conversion::RemoteModelNames(", ", " or "));
            break;
        case 'b': {
            // The count is read as the core reads the Bits box, and refused
            // in the same words.
            Text count;
            if (DecodeUtf8(value, count))
                count = FromAscii("?");
            const auto bitsCode = BitsCodeFromCount(count);
            if (!bitsCode || !bitsCode.value()) {
                std::cerr << kProgram << ": "
                          << ToUtf8(bitsCode ? NotABitCount(count, kWords.conversion)
                                             : CountNotANumber(count, kWords.conversion))
                          << '\n';
                std::exit(2);
            }
            options.bits = std::move(count);
            break;
        }
        case ':':
        default: {
            // A value missing, a value given to --literal (which glibc and
            // mingw-w64 tell apart differently), or an option it does not
            // know.
            const std::string written = OptionNamed(argc, argv, kLongOptions, previous);
            const std::string_view arg = optind > previous ? argv[optind - 1] : "";
            if (optopt != 0 && arg.starts_with("--") && arg.find('=') != arg.npos)
                UsageError("option " + written + " takes no value");
            if (found == ':')
                UsageError("option " + written + " needs a value");
            UsageError("unknown option " + written);
        }
        }
    }
    for (int i = optind; i < argc; ++i)
        options.files.emplace_back(argv[i]);
    if (options.bits && !options.literal)
        UsageError("--bits is for the literal reading: give it with --literal");
    if (!options.to)
        options.to = formats::OutputNamed(options.model ? "codes" : "table");
    if (options.to->codeLines && !options.model)
        UsageError("--to " + std::string(options.to->name)
                   + " writes one model's code lines: give --model "
                   + conversion::RemoteModelNames(", ", " or "));
    if (!options.to->codeLines && options.model)
        UsageError("--to " + std::string(options.to->name)
                   + (options.to->everyModel ? " holds the code lines of every model"
                                             : " holds no code lines")
                   + ": --model does not apply");
    if (options.files.empty())
        options.files.emplace_back("-");
    return options;
}

lists::ReadOptions ReaderOptions(const Options &options)
{
    lists::ReadOptions read;
    read.from = options.from;
    read.literal = options.literal;
    read.bits = options.bits;
    read.words = kWords;
    // Every output is written from a key's numbers.
    read.conversionTexts = false;
    return read;
}

} // namespace cli
