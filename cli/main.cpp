// marvolt-convert: whole lists of keys to the code lines of Sony's
// PC-programmable remotes, from the command line.
//
// A front end of the conversion core (conversion/) as the window is, with the
// standard library only, so that it builds wherever a C++20 compiler does:
// it streams its input line by line through the core's list reader and
// writes each key's line as soon as it is converted.

#include "key_list.h"
#include "messages.h"
#include "pipeline.h"
#include "utf8.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#ifndef MARVOLT_VERSION
#define MARVOLT_VERSION "unknown"
#endif

namespace {

using namespace conversion;

constexpr std::string_view kProgram = "marvolt-convert";
constexpr std::size_t kOutputFlushBytes = 64 * 1024;
constexpr std::size_t kInputBufferBytes = 256 * 1024;

constexpr std::string_view kUsage
    = "Usage: marvolt-convert [OPTION]... [FILE]...\n"
      "Convert lists of Sony SIRC keys to the code lines of Sony's PC-programmable\n"
      "remotes (NX7000, AX4000, AX1400).\n"
      "\n"
      "With no FILE, or when FILE is -, read standard input. Each line is one key: a\n"
      "Pronto text, optionally preceded by the key's name and a tab. A file whose\n"
      "first line is\n"
      "  functionname,protocol,device,subdevice,function\n"
      "is read as CSV, one key per row (protocol Sony12, Sony15 or Sony20, subdevice\n"
      "-1 when there is none). Blank lines and lines starting with # are skipped.\n"
      "\n"
      "Output is tab-separated, one line per key, under the header\n"
      "  name bits device subdevice function NX7000 AX4000 AX1400 note\n"
      "\n"
      "  -m, --model=MODEL  write only MODEL's codes (NX7000, AX4000 or AX1400), one\n"
      "                     per line and with no header: the lines for the remote's\n"
      "                     text file\n"
      "  -b, --bits=COUNT   the bit count (12, 15 or 20) of Pronto texts whose word 4\n"
      "                     names none\n"
      "  -h, --help         display this help and exit\n"
      "      --version      output version information and exit\n"
      "\n"
      "A key that cannot be converted is left out and reported on standard error as\n"
      "FILE:LINE: reason; a warning as FILE:LINE: warning: text.\n"
      "\n"
      "Exit status: 0 when every key converted, 1 when some could not be, 2 for a\n"
      "usage or input/output error.\n";

struct Options
{
    std::optional<std::size_t> model; // index into kRemoteModels
    std::optional<Text> bits;
    std::vector<std::string> files;
};

[[noreturn]] void UsageError(const std::string &message)
{
    std::cerr << kProgram << ": " << message << " (try '" << kProgram << " --help')\n";
    std::exit(2);
}

std::optional<std::size_t> ModelNamed(std::string_view name)
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model) {
        // "NX7000 Code" is named NX7000 here.
        const std::string label = ToUtf8(kRemoteModels[model].label);
        if (label.substr(0, label.find(' ')) == name)
            return model;
    }
    return std::nullopt;
}

Options ParseOptions(int argc, char **argv)
{
    Options options;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (onlyFiles || arg == "-" || arg.empty() || arg.front() != '-') {
            options.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            std::exit(std::cout.flush() ? 0 : 2);
        }
        if (arg == "--version") {
            std::cout << kProgram << " " << MARVOLT_VERSION << "\n"
                      << "Copyright (c) The Marvolt developers. MIT licence.\n";
            std::exit(std::cout.flush() ? 0 : 2);
        }
        // --name=value, --name value, -n value
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto equals = arg.find('='); arg.substr(0, 2) == "--" && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const bool isModel = name == "--model" || name == "-m";
        const bool isBits = name == "--bits" || name == "-b";
        if (!isModel && !isBits)
            UsageError("unknown option " + std::string(arg));
        if (!value) {
            if (i + 1 >= argc)
                UsageError("option " + std::string(name) + " needs a value");
            value = argv[++i];
        }
        if (isModel) {
            options.model = ModelNamed(*value);
            if (!options.model)
                UsageError("unknown model '" + std::string(*value)
                           + "': it is NX7000, AX4000 or AX1400");
        } else {
            if (*value != "12" && *value != "15" && *value != "20")
                UsageError("the bit count is 12, 15 or 20, not '" + std::string(*value) + "'");
            options.bits = FromAscii(*value);
        }
    }
    if (options.files.empty())
        options.files.emplace_back("-");
    return options;
}

class Output
{
public:
    explicit Output(std::FILE *stream)
        : stream_(stream)
    {
        buffer_.reserve(2 * kOutputFlushBytes);
    }
    std::string &buffer() { return buffer_; }
    void FlushIfFull()
    {
        if (buffer_.size() >= kOutputFlushBytes)
            Flush();
    }
    void Flush()
    {
        if (!buffer_.empty() && ok_)
            ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size();
        buffer_.clear();
        if (ok_)
            ok_ = std::fflush(stream_) == 0;
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    std::FILE *stream_;
    std::string buffer_;
    bool ok_ = true;
};

class Converter
{
public:
    explicit Converter(const Options &options)
        : options_(options)
        , reader_(options.bits)
        , out_(stdout)
    {
        if (!options_.model)
            out_.buffer()
                += "name\tbits\tdevice\tsubdevice\tfunction\tNX7000\tAX4000\tAX1400\tnote\n";
    }

    // One file, or standard input for "-". False on a read error.
    bool ConvertFile(const std::string &path)
    {
        file_ = path;
        reader_.StartFile();
        std::streambuf *input = nullptr;
        std::filebuf file;
        if (path == "-") {
            input = std::cin.rdbuf();
        } else {
            file.pubsetbuf(fileBuffer_.get(), kInputBufferBytes);
            if (!file.open(path, std::ios::in | std::ios::binary)) {
                const int error = errno;
                std::cerr << kProgram << ": " << path << ": "
                          << (error ? std::strerror(error) : "cannot be opened") << "\n";
                return false;
            }
            input = &file;
        }
        // Whatever the source has ready is read at once; before waiting for
        // more, the lines converted so far go out.
        LineSplitter splitter;
        const auto onLine = [this](std::string_view line, bool tooLong) { Line(line, tooLong); };
        while (input->sgetc() != std::char_traits<char>::eof()) {
            const std::streamsize ready = std::max<std::streamsize>(1, input->in_avail());
            const std::streamsize got
                = input->sgetn(chunk_.get(), std::min<std::streamsize>(ready, kInputBufferBytes));
            splitter.Feed(std::string_view(chunk_.get(), std::size_t(got)), onLine);
            if (input->in_avail() <= 0)
                out_.Flush();
            else
                out_.FlushIfFull();
            if (!out_.ok())
                return true;
        }
        splitter.Finish(onLine);
        out_.Flush();
        return true;
    }

    [[nodiscard]] bool anyRefused() const { return anyRefused_; }
    [[nodiscard]] bool outputOk() const { return out_.ok(); }

private:
    void Line(std::string_view line, bool tooLong)
    {
        if (!reader_.Read(line, tooLong, entry_))
            return;
        const Conversion &conversion = entry_.conversion;
        if (!conversion.converted()) {
            anyRefused_ = true;
            Report("", conversion.refusal);
            return;
        }
        std::string &out = out_.buffer();
        if (options_.model) {
            AppendUtf8(conversion.codes[*options_.model], out);
            out += '\n';
        } else {
            out += OneCell(entry_.name);
            out += '\t';
            out += std::to_string(BitCountOfCode(conversion.parts.bitsCode));
            for (const Text *field : {&conversion.parts.deviceHex, &conversion.parts.cmdHiHex,
                                      &conversion.parts.functionHex}) {
                out += '\t';
                out += std::to_string(HexFieldValue(*field).value_or(0));
            }
            for (const Text &code : conversion.codes) {
                out += '\t';
                AppendUtf8(code, out);
            }
            out += '\t';
            if (!conversion.warnings.empty())
                AppendUtf8(DescribeLayoutWarning(conversion.warnings.front(), conversion.count),
                           out);
            out += '\n';
        }
        if (!conversion.warnings.empty())
            Report("warning: ",
                   DescribeLayoutWarning(conversion.warnings.front(), conversion.count));
    }

    void Report(std::string_view kind, const Text &text)
    {
        std::cerr << file_ << ':' << entry_.line << ": " << kind << ToUtf8(text) << '\n';
    }

    const Options &options_;
    KeyListReader reader_;
    KeyEntry entry_;
    Output out_;
    std::string file_;
    bool anyRefused_ = false;
    std::unique_ptr<char[]> chunk_ = std::make_unique<char[]>(kInputBufferBytes);
    std::unique_ptr<char[]> fileBuffer_ = std::make_unique<char[]>(kInputBufferBytes);
};

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Bytes as they are: no CR LF translation, no end of file at Ctrl+Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    const Options options = ParseOptions(argc, argv);

    Converter converter(options);
    bool inputOk = true;
    for (const std::string &file : options.files) {
        inputOk = converter.ConvertFile(file) && inputOk;
        if (!converter.outputOk())
            break;
    }
    if (!converter.outputOk()) {
        std::cerr << kProgram << ": cannot write the output: " << std::strerror(errno) << "\n";
        return 2;
    }
    if (!inputOk)
        return 2;
    return converter.anyRefused() ? 1 : 0;
}
