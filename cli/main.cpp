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
#include "text_lines.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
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
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#ifndef MARVOLT_VERSION
#define MARVOLT_VERSION "unknown"
#endif

namespace {

using namespace conversion;
using lists::KeyEntry;
using lists::KeyListReader;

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
      "  -m, --model=MODEL  write only MODEL's codes (NX7000, AX4000 or AX1400, in\n"
      "                     any case), one per line and with no header: the lines\n"
      "                     for the remote's text file\n"
      "  -b, --bits=COUNT   the bit count (12, 15 or 20) of Pronto texts whose word 4\n"
      "                     names none\n"
      "  -h, --help         display this help and exit\n"
      "      --version      output version information and exit\n"
      "\n"
      "A key that cannot be converted is left out and reported on standard error as\n"
      "FILE:LINE: reason; a warning as FILE:LINE: warning: text. A file that is\n"
      "plainly not text (a NUL byte, or most of its first lines not UTF-8) is reported\n"
      "once, as FILE: not a text file (why); the rest is skipped. A file that cannot\n"
      "be read, or an output that cannot be written, is reported as\n"
      "marvolt-convert: FILE: reason; the other files are still converted.\n"
      "\n"
      "Exit status: 0 when every key converted, 1 when some could not be or a file\n"
      "was not text, 2 for a usage or input/output error.\n";

struct Options
{
    std::optional<std::size_t> model; // index into kRemoteModels
    std::optional<Text> bits;
    std::vector<std::string> files;
};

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
        if (ok()) {
            errno = 0;
            bool written = buffer_.empty()
                || std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size();
            written = written && std::fflush(stream_) == 0;
            const int error = errno;
#ifdef _WIN32
            // The C runtime says EINVAL for a pipe whose reader has gone.
            const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream_)));
            const bool closedPipe = error == EINVAL && GetFileType(handle) == FILE_TYPE_PIPE;
#else
            const bool closedPipe = false;
#endif
            if (!written)
                error_ = closedPipe ? EPIPE : error ? error : EIO;
        }
        buffer_.clear();
    }
    [[nodiscard]] bool ok() const
    {
        return error_ == 0;
    }
    // The C library's errno of the write that failed; EPIPE when the reader
    // has closed the pipe.
    [[nodiscard]] int error() const
    {
        return error_;
    }

private:
    std::FILE *stream_;
    std::string buffer_;
    int error_ = 0;
};

// A file name as a message shows it: a control character (a line break, a
// tab, an escape) as '?', as ls -q does, so that the message stays one line
// and the name cannot act on the terminal.
std::string Shown(std::string_view path)
{
    std::string shown(path);
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return shown;
}

// marvolt-convert: FILE: reason, the line of an input or output error.
void ReportError(std::string_view file, std::string_view reason)
{
    std::cerr << kProgram << ": " << Shown(file) << ": " << reason << '\n';
}

[[noreturn]] void UsageError(const std::string &message)
{
    std::cerr << kProgram << ": " << message << " (try '" << kProgram << " --help')\n";
    std::exit(2);
}

// What the program writes before it ends, --help and --version, and the
// status: 2 when it could not be written.
[[noreturn]] void WriteAndExit(std::string_view text)
{
    Output out(stdout);
    out.buffer() = text;
    out.Flush();
    if (out.ok())
        std::exit(0);
    if (out.error() != EPIPE)
        ReportError("standard output", std::strerror(out.error()));
    std::exit(2);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::optional<std::size_t> ModelNamed(std::string_view name)
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model) {
        // "NX7000 Code" is named NX7000 here.
        const std::string label = ToUtf8(kRemoteModels[model].label);
        if (EqualsIgnoringAsciiCase(label.substr(0, label.find(' ')), name))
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
        if (arg == "-h" || arg == "--help")
            WriteAndExit(kUsage);
        if (arg == "--version")
            WriteAndExit(std::string(kProgram) + " " + MARVOLT_VERSION + "\n"
                         + "Copyright (c) The Marvolt developers. MIT licence.\n");
        // --name=value, --name value, -n value, -nvalue
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto equals = arg.find('='); arg.substr(0, 2) == "--" && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (arg.substr(0, 2) != "--" && arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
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
            // The count is read as the core reads the Bits box, and refused
            // in the same words.
            Text count;
            if (DecodeUtf8(*value, count))
                count = FromAscii("?");
            const auto bitsCode = BitsCodeFromCount(count);
            if (!bitsCode || !bitsCode.value()) {
                std::cerr << kProgram << ": "
                          << ToUtf8(bitsCode ? NotABitCount(count, FrontEnd::Converter)
                                             : CountNotANumber(count, FrontEnd::Converter))
                          << '\n';
                std::exit(2);
            }
            options.bits = std::move(count);
        }
    }
    if (options.files.empty())
        options.files.emplace_back("-");
    return options;
}

lists::ReadOptions ReaderOptions(const Options &options)
{
    lists::ReadOptions read;
    read.bits = options.bits;
    read.frontEnd = FrontEnd::Converter;
    return read;
}

class Converter
{
public:
    explicit Converter(const Options &options)
        : options_(options)
        , reader_(ReaderOptions(options))
        , out_(stdout)
    {
        if (!options_.model)
            out_.buffer()
                += "name\tbits\tdevice\tsubdevice\tfunction\tNX7000\tAX4000\tAX1400\tnote\n";
    }

    // One file, or standard input for "-". False on an input error, which
    // is reported.
    bool ConvertFile(const std::string &path)
    {
        file_ = Shown(path);
        reader_.StartFile();
        check_.StartFile();
        skipped_ = false;
        std::streambuf *input = nullptr;
        std::filebuf file;
        if (path == "-") {
            input = std::cin.rdbuf();
        } else {
            file.pubsetbuf(fileBuffer_.get(), kInputBufferBytes);
            errno = 0;
            if (!file.open(path, std::ios::in | std::ios::binary)) {
                ReportError(path, errno ? std::strerror(errno) : "cannot be opened");
                return false;
            }
            input = &file;
        }
        // Whatever the source has ready is read at once; before waiting for
        // more, the lines converted so far go out.
        LineSplitter splitter;
        const auto onLine = [this, &splitter](std::string_view line, bool tooLong) {
            Line(line, tooLong, splitter);
        };
        try {
            while (!skipped_ && input->sgetc() != std::char_traits<char>::eof()) {
                const std::streamsize ready = std::max<std::streamsize>(1, input->in_avail());
                const std::streamsize got = input->sgetn(
                    chunk_.get(), std::min<std::streamsize>(ready, kInputBufferBytes));
                splitter.Feed(std::string_view(chunk_.get(), std::size_t(got)), onLine);
                if (input->in_avail() <= 0)
                    out_.Flush();
                else
                    out_.FlushIfFull();
                if (!out_.ok())
                    return true;
            }
        } catch (const std::ios_base::failure &failure) {
            // The standard library's file buffer throws on a read error (a
            // directory, a failing disk), with the system's error code.
            // What was read before it stands; the cut line is not read.
            ReleaseHeld();
            out_.Flush();
            const std::error_code code = failure.code();
            ReportError(path,
                        code && code.category() != std::iostream_category() ? code.message()
                                                                            : "cannot be read");
            return false;
        }
        if (!skipped_)
            splitter.Finish(onLine);
        check_.Finish();
        ReleaseHeld();
        out_.Flush();
        return true;
    }

    [[nodiscard]] bool anyRefused() const { return anyRefused_; }
    [[nodiscard]] const Output &output() const { return out_; }

private:
    void Line(std::string_view line, bool tooLong, const LineSplitter &splitter)
    {
        if (skipped_)
            return;
        // A file that is plainly not text is said once; what its lines
        // were refused for among the first lines is then not worth saying.
        const TextFileCheck::Verdict verdict = check_.Look(line, splitter.lineStart());
        if (verdict == TextFileCheck::Verdict::NotText) {
            held_.clear();
            anyRefused_ = true;
            skipped_ = true;
            std::cerr << file_ << ": " << ToUtf8(DescribeNotTextFile(check_.reason())) << '\n';
            return;
        }
        if (verdict == TextFileCheck::Verdict::Text)
            ReleaseHeld();
        reader_.Read(
            line, tooLong, splitter.lineStart(), [this](const KeyEntry &entry) { Key(entry); },
            [](const lists::FileNotice &) {});
    }

    void Key(const KeyEntry &entry)
    {
        line_ = entry.line;
        const Conversion &conversion = entry.conversion;
        if (!entry.converted()) {
            anyRefused_ = true;
            Report("", entry.note);
            return;
        }
        std::string &out = out_.buffer();
        if (options_.model) {
            AppendUtf8(conversion.codes[*options_.model], out);
            out += '\n';
        } else {
            out += OneCell(entry.name);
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
            out += entry.note;
            out += '\n';
        }
        if (entry.status == KeyEntry::Status::Check)
            Report("warning: ", entry.note);
    }

    // FILE:LINE: kind text. While the first lines may yet show the file is
    // not text, the reports wait; a file whose lines are all UTF-8 is never
    // kept waiting, so a list typed line by line is answered line by line.
    void Report(std::string_view kind, std::string_view text)
    {
        std::string &to = check_.inDoubt() ? held_ : report_;
        to += file_;
        to += ':';
        to += std::to_string(line_);
        to += ": ";
        to += kind;
        to += text;
        to += '\n';
        if (&to == &report_) {
            std::cerr << report_;
            report_.clear();
        }
    }
    void ReleaseHeld()
    {
        if (!held_.empty())
            std::cerr << held_;
        held_.clear();
    }

    const Options &options_;
    KeyListReader reader_;
    TextFileCheck check_;
    std::size_t line_ = 0; // of the key being reported
    Output out_;
    std::string file_; // as messages show it
    std::string held_, report_;
    bool skipped_ = false; // the rest of the file is not read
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
#ifdef SIGPIPE
    // A reader that has seen enough (| head -1) ends the program quietly,
    // as it ends any other tool, even where the signal was set to be ignored.
    std::signal(SIGPIPE, SIG_DFL);
#endif
    std::ios::sync_with_stdio(false);
    const Options options = ParseOptions(argc, argv);

    Converter converter(options);
    bool inputOk = true;
    for (const std::string &file : options.files) {
        inputOk = converter.ConvertFile(file) && inputOk;
        if (!converter.output().ok())
            break;
    }
    if (const int error = converter.output().error()) {
        // A pipe whose reader has gone (where there is no signal for it)
        // ends the program as quietly.
        if (error != EPIPE)
            ReportError("standard output", std::strerror(error));
        return 2;
    }
    if (!inputOk)
        return 2;
    return converter.anyRefused() ? 1 : 0;
}
