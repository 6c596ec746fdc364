// marvolt-convert: whole lists of keys to the code lines of Sony's
// PC-programmable remotes, from the command line.
//
// A front end of the core as the window is, with the standard library only,
// so that it builds wherever a C++20 compiler does: it streams its input
// line by line through the list reader (lists/), which tells each file's
// format and decodes each key, and writes each key's line of the table or
// of code lines as soon as it is converted. The other outputs are written
// by their format's writer, key by key too, but for the Flipper's, whose
// names are made unique, and LIRC's, whose keys go in their remotes: those
// keep each key's name and numbers until every file is read.

#include "conversion/messages.h"
#include "conversion/pipeline.h"
#include "conversion/text_lines.h"
#include "conversion/utf8.h"
#include "formats/inputs.h"
#include "formats/outputs.h"
#include "formats/table.h"
#include "formats/text_fields.h"
#include "lists/key_list.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <getopt.h>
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
      "Convert the Sony SIRC keys of a device to the code lines of Sony's\n"
      "PC-programmable remotes (NX7000, AX4000, AX1400), or to another format.\n"
      "\n"
      "With no FILE, or when FILE is -, read standard input. The format of each file\n"
      "is told from its first lines:\n"
      "  pronto   Pronto lines: a name, then the code (after a tab, a colon or blanks)\n"
      "             Power\t0000 0067 0000 000d 0060 0018 0030 0018 ... 0413\n"
      "  csv      irdb CSV, under the header functionname,protocol,device,subdevice,function\n"
      "             Power,Sony12,1,-1,21\n"
      "  flipper  a Flipper Zero .ir file (parsed SIRC, SIRC15, SIRC20 keys; raw keys)\n"
      "             Filetype: IR signals file\n"
      "  lirc     a LIRC lircd.conf (begin remote ... end remote; codes and raw_codes)\n"
      "  sendir   Global Cache sendir lines, with or without sendir,1:1,1,\n"
      "             sendir,1:1,1,40000,3,1,96,24,48,24,24,24,...\n"
      "  codes    the remotes' own code lines, with or without a name and a tab first\n"
      "             01010000001500000003\n"
      "  table    this program's own table, under its header line (name, bits ...)\n"
      "  tasmota  Tasmota IRsend commands and IrReceived reports, one a line, in a\n"
      "           console log, an MQTT capture or a markdown table's row\n"
      "             IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"
      "  esphome  ESPHome YAML (transmit_sony, transmit_raw and transmit_pronto blocks\n"
      "           under their button's, switch's or script's name; sony: matchers) and\n"
      "           its log lines: Received Sony: data=0x00000A90, nbits=12\n"
      "Pronto codes are read by the timing of their bursts, as a remote's receiver\n"
      "reads them; where --literal, which reads each word at its place as the main\n"
      "window does, would read another key, the note says so.\n"
      "\n"
      "The default output is tab-separated, one line per key, under the header\n"
      "  name bits device subdevice function NX7000 AX4000 AX1400 note\n"
      "with an origin column after the name when keys come from several files, or\n"
      "name their remote (a lircd.conf) or model (code lines).\n"
      "\n"
      "  -f, --from=FORMAT  read every file as FORMAT (pronto, csv, flipper, lirc,\n"
      "                     sendir, codes, table, tasmota, esphome) rather than tell\n"
      "                     it from its first lines\n"
      "  -t, --to=FORMAT    write FORMAT: table (the default), codes, names-and-codes\n"
      "                     (name, tab, code line), pronto, flipper, lirc, sendir, csv,\n"
      "                     sendir-plain (the iTach's own commands: no names, CR ends),\n"
      "                     tasmota (a markdown table: name, IRsend command),\n"
      "                     esphome (a button: list sending each key)\n"
      "  -m, --model=MODEL  the model of the code lines (NX7000, AX4000 or AX1400, in\n"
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
      "output format cannot hold is changed and the change reported once. A file that\n"
      "is plainly not text (a NUL byte, or most of its first lines not UTF-8), or in\n"
      "no format this program reads, is reported once, as FILE: why; the rest is\n"
      "skipped. A file that cannot be read, or an output that cannot be written, is\n"
      "reported as marvolt-convert: FILE: reason; the other files are still converted.\n"
      "\n"
      "Exit status: 0 when every key converted, 1 when some could not be or a file was\n"
      "not text or not a list, 2 for a usage or input/output error.\n";

struct Options
{
    std::optional<std::size_t> model; // index into kRemoteModels
    std::optional<Text> bits;
    const formats::Input *from = nullptr;
    const formats::Output *to = nullptr;
    bool literal = false;
    std::vector<std::string> files;
};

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

std::optional<std::size_t> ModelNamed(std::string_view name)
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model) {
        // "NX7000 Code" is named NX7000 here.
        const std::string label = ToUtf8(kRemoteModels[model].label);
        if (formats::SameIgnoringCase(label.substr(0, label.find(' ')), name))
            return model;
    }
    return std::nullopt;
}

// The option that getopt_long stopped at, for a usage error: "--model" for
// "--mod=x", "-b" for the b of "-lb", as written for one it does not know.
std::string OptionNamed(int argc, char **argv, const option *longOptions)
{
    const std::string_view arg = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (arg.starts_with("--")) {
        for (const option *known = longOptions; optopt != 0 && known->name; ++known)
            if (known->val == optopt)
                return std::string("--") + known->name;
        return std::string(arg.substr(0, arg.find('=')));
    }
    if (optopt > 0 && optopt < 128)
        return std::string("-") + char(optopt);
    return std::string(arg);
}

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
            WriteAndExit(kUsage);
        case kVersion:
            WriteAndExit(std::string(kProgram) + " " + MARVOLT_VERSION + "\n"
                         + "Copyright (c) The Marvolt developers. MIT licence.\n");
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
                UsageError("unknown model '" + std::string(value)
                           + "': it is NX7000, AX4000 or AX1400");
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
                          << ToUtf8(bitsCode ? NotABitCount(count, FrontEnd::Converter)
                                             : CountNotANumber(count, FrontEnd::Converter))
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
            const std::string written = OptionNamed(argc, argv, kLongOptions);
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
                   + " writes one model's code lines: give --model NX7000, AX4000 or AX1400");
    if (!options.to->codeLines && options.model)
        UsageError("--to " + std::string(options.to->name)
                   + " holds no code lines: --model does not apply");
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
    read.frontEnd = FrontEnd::Converter;
    return read;
}

// The code line of a converted key, for the model's suffix: the codes the
// conversion holds, written without going through its UTF-32 texts.
void AppendCodeLine(const SircKey &key, std::string_view suffix, std::string &out)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    char start[12];
    const auto put = [&start, kDigits](std::size_t at, unsigned value) {
        start[at] = kDigits[(value >> 4) & 0xF];
        start[at + 1] = kDigits[value & 0xF];
    };
    put(0, key.bits == 12 ? 1 : key.bits == 15 ? 2 : 3);
    put(2, key.device);
    put(4, key.second);
    start[6] = start[7] = start[8] = start[9] = '0';
    put(10, key.function);
    out.append(start, sizeof start);
    out += suffix;
}

void AppendDecimal(unsigned value, std::string &out)
{
    char digits[12];
    std::size_t length = 0;
    do {
        digits[length++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (length > 0)
        out += digits[--length];
}

class Converter final : public lists::EntrySink
{
public:
    explicit Converter(const Options &options)
        : options_(options)
        , reader_(ReaderOptions(options))
        , out_(stdout)
    {
        for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
            suffixes_[model] = ToUtf8(kRemoteModels[model].suffix);
        if (!WrittenAsTheyCome()) {
            formats::WriteOptions write;
            write.model = options_.model.value_or(0);
            writer_ = formats::MakeWriter(*options_.to, write);
        }
    }

    // One file, or standard input for "-". False on an input error, which
    // is reported.
    bool ConvertFile(const std::string &path)
    {
        file_ = Shown(path);
        reader_.StartFile(path == "-" ? std::string_view() : std::string_view(path));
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
            reader_.Read(line, tooLong, splitter.lineStart(), *this);
        };
        try {
            while (!reader_.skipped() && input->sgetc() != std::char_traits<char>::eof()) {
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
            reader_.Finish(*this);
            out_.Flush();
            const std::error_code code = failure.code();
            ReportError(path,
                        code && code.category() != std::iostream_category() ? code.message()
                                                                            : "cannot be read");
            return false;
        }
        if (!reader_.skipped())
            splitter.Finish(onLine);
        reader_.Finish(*this);
        out_.Flush();
        return true;
    }

    // What a format's writer keeps to the end (the Flipper's names, LIRC's
    // remotes), once every file is read.
    void Finish()
    {
        WriteTableHeader();
        if (writer_) {
            writer_->Finish(written_, [this](formats::WriteResult &written) { Drain(written); });
            Drain(written_);
        }
        out_.Flush();
    }

    [[nodiscard]] bool anyRefused() const { return anyRefused_; }
    [[nodiscard]] const Output &output() const { return out_; }

private:
    // The table and the code lines go out key by key, as the list is read.
    [[nodiscard]] bool WrittenAsTheyCome() const
    {
        return options_.to->format == formats::OutputFormat::Table
            || options_.to->format == formats::OutputFormat::Codes;
    }

    void Notice(const lists::FileNotice &notice) override
    {
        if (notice.kind == lists::FileNotice::Kind::Warning)
            return Report(notice.line, "warning: ", notice.text);
        anyRefused_ = true;
        std::cerr << file_ << ": " << notice.text << '\n';
    }

    void Key(const KeyEntry &entry) override
    {
        WriteTableHeader(&entry);
        if (!entry.converted() || !entry.key) {
            anyRefused_ = true;
            Report(entry.line, "", entry.note);
            return;
        }
        const SircKey &key = *entry.key;
        std::string &out = out_.buffer();
        switch (options_.to->format) {
        case formats::OutputFormat::Codes:
            AppendCodeLine(key, suffixes_[*options_.model], out);
            out += '\n';
            break;
        case formats::OutputFormat::Table:
            out += OneCell(entry.name);
            if (withOrigins_) {
                out += '\t';
                out += OneCell(entry.origin.empty() && options_.files.size() > 1 ? file_
                                                                                 : entry.origin);
            }
            out += '\t';
            AppendDecimal(unsigned(key.bits), out);
            for (unsigned field : {key.device, key.second, key.function}) {
                out += '\t';
                AppendDecimal(field, out);
            }
            for (const std::string &suffix : suffixes_) {
                out += '\t';
                AppendCodeLine(key, suffix, out);
            }
            out += '\t';
            out += OneCell(entry.note);
            out += '\n';
            break;
        default:
            named_.name = entry.name;
            named_.key = key;
            // A lircd.conf names each key's remote, which a format of remotes
            // keeps; the origin of other formats (a code line's model) is
            // no remote.
            named_.remote.clear();
            if (reader_.format() && reader_.format()->format == formats::InputFormat::Lirc)
                named_.remote = entry.origin;
            writer_->Key(named_, written_);
            Drain(written_);
            break;
        }
        if (entry.status == KeyEntry::Status::Check)
            Report(entry.line, "warning: ", entry.note);
    }

    // The table's header, before its first key or at its end. The table is
    // written as it is read, so whether keys come from several places is
    // told by what can be known then: several files, or a first key that
    // names its remote (a lircd.conf's) or format (a code line's model).
    // Each key's origin is that, or its file.
    void WriteTableHeader(const KeyEntry *first = nullptr)
    {
        if (headerWritten_ || options_.to->format != formats::OutputFormat::Table)
            return;
        headerWritten_ = true;
        withOrigins_ = options_.files.size() > 1 || (first && !first->origin.empty());
        out_.buffer() += formats::table::Header(withOrigins_);
        out_.buffer() += '\n';
    }

    // What a writer has written goes out with the rest; each change it
    // made to fit the format is said once, as it is made.
    void Drain(formats::WriteResult &written)
    {
        out_.buffer() += written.text;
        written.text.clear();
        for (const std::string &change : written.changes)
            std::cerr << kProgram << ": " << change << '\n';
        written.changes.clear();
        out_.FlushIfFull();
    }

    // FILE:LINE: kind text.
    void Report(std::size_t line, std::string_view kind, std::string_view text)
    {
        report_.clear();
        report_ += file_;
        report_ += ':';
        report_ += std::to_string(line);
        report_ += ": ";
        report_ += kind;
        report_ += text;
        report_ += '\n';
        std::cerr << report_;
    }

    const Options &options_;
    KeyListReader reader_;
    Output out_;
    std::array<std::string, kRemoteModels.size()> suffixes_;
    // The writer of any other output, and what it has written that is not
    // yet out.
    std::unique_ptr<formats::KeyWriter> writer_;
    formats::WriteResult written_;
    formats::NamedKey named_;
    std::string file_; // as messages show it
    std::string report_;
    bool anyRefused_ = false;
    bool headerWritten_ = false;
    bool withOrigins_ = false; // the table has an origin column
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
    if (converter.output().ok())
        converter.Finish();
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
