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
//
// Its help is in usage.cpp, its command line read in options.cpp, and its
// writes to standard output and error in output.cpp.

#include "cli/options.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "conversion/messages.h"
#include "conversion/sirc_key.h"
#include "conversion/utf8.h"
#include "formats/inputs.h"
#include "formats/outputs.h"
#include "formats/signal_svg.h"
#include "formats/table.h"
#include "lists/key_list.h"
#include "lists/list_feed.h"
#include "lists/list_messages.h"
#include "lists/text_lines.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace conversion;
using namespace cli;
using lists::KeyEntry;
using lists::OneCell;

constexpr std::size_t kInputBufferBytes = 256 * 1024;
// The most names a key's picture tries before its key is refused: a folder
// holding them all is no folder to write pictures into.
constexpr int kMostSvgCopies = 10000;

class Converter final : public lists::EntrySink
{
public:
    explicit Converter(const Options &options)
        : options_(options)
        , feed_(ReaderOptions(options))
        , out_(stdout)
    {
        for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
            suffixes_[model] = kRemoteModels[model].suffix;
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
        ++fileNumber_;
        file_ = Shown(path);
        keysOfFile_ = 0;
        saidOfFile_ = false;
        feed_.StartFile(path == "-" ? std::string_view() : std::string_view(path));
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
        anyFileOpened_ = true;
        // Whatever the source has ready is read at once; before waiting for
        // more, the lines converted so far go out.
        try {
            while (!feed_.done() && input->sgetc() != std::char_traits<char>::eof()) {
                const std::streamsize ready = std::max<std::streamsize>(1, input->in_avail());
                const std::streamsize got = input->sgetn(
                    chunk_.get(), std::min<std::streamsize>(ready, kInputBufferBytes));
                feed_.Feed(std::string_view(chunk_.get(), std::size_t(got)), *this);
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
            feed_.FinishCut(*this);
            out_.Flush();
            const std::error_code code = failure.code();
            ReportError(path,
                        code && code.category() != std::iostream_category() ? code.message()
                                                                            : "cannot be read");
            return false;
        }
        feed_.Finish(*this);
        // A file that gave nothing is said, so that an empty output is not
        // taken for a list converted: a file of comments, or none at all.
        if (keysOfFile_ == 0 && !saidOfFile_) {
            anyRefused_ = true;
            std::cerr << file_ << ": " << lists::messages::HoldsNoKey(feed_.reader().anyContent())
                      << '\n';
        }
        out_.Flush();
        return true;
    }

    // What a format's writer keeps to the end (the Flipper's names, LIRC's
    // remotes), once every file is read. A table of no key has its header
    // when a file was read, and is none when none could be opened.
    void Finish()
    {
        if (anyFileOpened_)
            WriteTableHeader();
        if (writer_) {
            writer_->Finish(written_, [this](formats::WriteResult &written) { Drain(written); });
            Drain(written_);
        }
        out_.Flush();
    }

    [[nodiscard]] bool anyRefused() const { return anyRefused_; }
    [[nodiscard]] bool fileError() const { return fileError_; }
    [[nodiscard]] const Output &output() const { return out_; }

private:
    // The table and the code lines go out key by key, as the list is read.
    [[nodiscard]] bool WrittenAsTheyCome() const
    {
        return options_.to->writtenBy != formats::WrittenBy::Writer
            || options_.to->codeLines == formats::code_lines::Layout::Codes;
    }

    void Notice(const lists::FileNotice &notice) override
    {
        if (notice.kind == lists::FileNotice::Kind::Warning)
            return Report(notice.line, "warning: ", notice.text);
        anyRefused_ = true;
        saidOfFile_ = true;
        std::cerr << file_ << ": " << notice.text << '\n';
    }

    void Key(const KeyEntry &entry) override
    {
        ++keysOfFile_;
        WriteTableHeader(&entry);
        if (!entry.converted() || !entry.key) {
            anyRefused_ = true;
            Report(entry.line, "", entry.note);
            if (options_.to->writtenBy == formats::WrittenBy::Table)
                WriteTableRow(entry);
            return;
        }
        const SircKey &key = *entry.key;
        // Code lines alone are written here, straight from the key's
        // numbers: the converter's most used output.
        if (options_.to->codeLines == formats::code_lines::Layout::Codes) {
            AppendCodeLine(key, suffixes_[*options_.model], out_.buffer());
            out_.buffer() += '\n';
        } else {
            switch (options_.to->writtenBy) {
            case formats::WrittenBy::Table:
                WriteTableRow(entry);
                break;
            case formats::WrittenBy::FilePerKey:
                WriteSvg(entry);
                break;
            case formats::WrittenBy::Writer:
                WriteByTheFormatsWriter(entry, key);
                break;
            }
        }
        if (entry.status == KeyEntry::Status::Check)
            Report(entry.line, "warning: ", entry.note);
    }

    void WriteByTheFormatsWriter(const KeyEntry &entry, const SircKey &key)
    {
        named_.name = entry.name;
        named_.key = key;
        named_.place = PlaceOf(entry.line);
        // A format of remotes (a lircd.conf) names each key's remote, which
        // an output of remotes keeps; the origin of other formats (a code
        // line's model) is no remote.
        named_.remote.clear();
        if (feed_.reader().format() && feed_.reader().format()->originIsRemote)
            named_.remote = entry.origin;
        writer_->Key(named_, written_);
        Drain(written_, entry.line);
    }

    // A key's place as a writer keeps it: its file's number among those
    // given, above its line.
    static constexpr int kLineBits = 40;
    [[nodiscard]] std::uint64_t PlaceOf(std::size_t line) const
    {
        constexpr std::uint64_t kMostLine = (std::uint64_t(1) << kLineBits) - 1;
        return std::uint64_t(fileNumber_) << kLineBits | std::min<std::uint64_t>(line, kMostLine);
    }

    // The table's header, before its first key or at its end. The table is
    // written as it is read, so whether keys come from several places is
    // told by what can be known then: several files, or a first key that
    // names its remote (a lircd.conf's) or format (a code line's model).
    // Each key's origin is that, or its file.
    void WriteTableHeader(const KeyEntry *first = nullptr)
    {
        if (headerWritten_ || options_.to->writtenBy != formats::WrittenBy::Table)
            return;
        headerWritten_ = true;
        withOrigins_ = options_.files.size() > 1 || (first && !first->origin.empty());
        // The converter reports each key it could not convert, and leaves it
        // out of the table.
        table_ = formats::table::Writer(formats::table::RefusedKeys::Dropped, withOrigins_);
        table_.AppendHeader(out_.buffer());
    }

    void WriteTableRow(const KeyEntry &entry)
    {
        const std::string name = OneCell(entry.name);
        const std::string origin = withOrigins_
            ? OneCell(entry.origin.empty() && options_.files.size() > 1 ? file_ : entry.origin)
            : std::string();
        const std::string note = OneCell(entry.note);
        const bool converted = entry.converted() && entry.key;
        table_.Append({name, origin, converted ? &*entry.key : nullptr, note}, out_.buffer());
    }

    // The key's picture in a file of its own in the current folder, named
    // for the key and made unique among this run's; its name goes to
    // standard output. A file already there is the user's: it is left as it
    // is, said, and the picture written to the next free name. A Pronto
    // text or a capture is drawn as its timing reads, numbers as the frame
    // the remote sends.
    void WriteSvg(const KeyEntry &entry)
    {
        const formats::ListedKey &listed = entry.listed;
        const timing::SignalPicture picture = listed.kind == formats::ListedKey::Kind::Pronto
            ? timing::PictureOfPronto(listed.text)
            : listed.kind == formats::ListedKey::Kind::Durations
            ? timing::PictureOfDurations(listed.signal.once, listed.signal.repeat)
            : timing::PictureOfKey(*entry.key);
        const std::string svg = formats::signal_svg::Svg(picture, entry.name);
        const std::string stem = formats::signal_svg::FileStem(entry.name);
        const auto named = [&stem](int copy) {
            return (copy == 1 ? stem : stem + " " + std::to_string(copy))
                + std::string(formats::signal_svg::kSuffix);
        };
        int copy = 1;
        while (svgNames_.contains(named(copy)))
            ++copy;
        const std::string own = named(copy);
        std::string path = own;
        for (;; path = named(++copy)) {
            if (copy > kMostSvgCopies) {
                anyRefused_ = true;
                Report(entry.line, "",
                       "the picture of " + Quote(entry.name) + " is not written: " + Shown(own)
                           + " and the next " + std::to_string(kMostSvgCopies)
                           + " names after it are taken");
                return;
            }
            if (svgNames_.contains(path))
                continue;
            const int error = WriteNewFile(path, svg);
            if (error == 0)
                break;
            if (error != EEXIST) {
                ReportError(path, std::strerror(error));
                fileError_ = true;
                return;
            }
        }
        svgNames_.insert(own);
        svgNames_.insert(path);
        if (path != own)
            std::cerr << kProgram << ": " << Shown(own)
                      << " is there already, and is left as it is: the picture of "
                      << Quote(entry.name) << " is " << Shown(path) << '\n';
        out_.buffer() += path;
        out_.buffer() += '\n';
        out_.FlushIfFull();
    }

    // What a writer has written goes out with the rest; each change it
    // made to fit the format is said once, as it is made, at its key's
    // FILE:LINE: the key of the place it comes with, or else the one being
    // written, at line; a change of no key (a device's name) as the
    // program's. A key it left out (a keymap's second key of a scancode)
    // makes the output short of a key, as a key that could not be converted
    // does.
    void Drain(formats::WriteResult &written, std::size_t line = 0)
    {
        out_.buffer() += written.text;
        written.text.clear();
        if (written.leftOut > 0)
            anyRefused_ = true;
        written.leftOut = 0;
        constexpr std::uint64_t kLineMask = (std::uint64_t(1) << kLineBits) - 1;
        for (std::size_t i = 0; i < written.changes.size(); ++i) {
            const std::uint64_t place = i < written.places.size() ? written.places[i] : 0;
            if (place != 0)
                Report(Shown(options_.files.at(std::size_t(place >> kLineBits) - 1)),
                       std::size_t(place & kLineMask), "", written.changes[i]);
            else if (line != 0)
                Report(file_, line, "", written.changes[i]);
            else
                Report(kProgram, 0, "", written.changes[i]);
        }
        written.changes.clear();
        written.places.clear();
        out_.FlushIfFull();
    }

    // FILE:LINE: kind text, in one write: the error stream is unbuffered,
    // and a list may give a great many.
    void Report(std::size_t line, std::string_view kind, std::string_view text)
    {
        Report(file_, line, kind, text);
    }
    // The same of a file named, as FILE: alone for line 0.
    void Report(std::string_view file, std::size_t line, std::string_view kind,
                std::string_view text)
    {
        report_.assign(file);
        if (line != 0) {
            report_ += ':';
            report_ += std::to_string(line);
        }
        report_ += ": ";
        report_ += kind;
        report_ += text;
        report_ += '\n';
        std::cerr << report_;
    }

    const Options &options_;
    lists::ListFeed feed_;
    Output out_;
    std::array<std::string, kRemoteModels.size()> suffixes_;
    // The writer of any other output, and what it has written that is not
    // yet out.
    std::unique_ptr<formats::KeyWriter> writer_;
    formats::WriteResult written_;
    formats::NamedKey named_;
    std::string file_; // as messages show it
    std::size_t fileNumber_ = 0; // in options_.files, from 1
    std::string report_;
    bool anyRefused_ = false;
    bool fileError_ = false; // a key's own file could not be written
    std::size_t keysOfFile_ = 0; // the keys the file being read gave
    bool saidOfFile_ = false; // it was said to be not text or not a list
    std::unordered_set<std::string> svgNames_;
    bool headerWritten_ = false;
    bool anyFileOpened_ = false;
    bool withOrigins_ = false; // the table has an origin column
    formats::table::Writer table_ {formats::table::RefusedKeys::Dropped, false};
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
    if (!inputOk || converter.fileError())
        return 2;
    return converter.anyRefused() ? 1 : 0;
}
