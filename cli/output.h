// What marvolt-convert writes: standard output in large writes, a failure
// of which is kept to be reported once, and its messages on standard error.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::size_t kOutputFlushBytes = 64 * 1024;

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
    void Flush();
    [[nodiscard]] bool ok() const { return error_ == 0; }
    // The C library's errno of the write that failed; EPIPE when the reader
    // has closed the pipe.
    [[nodiscard]] int error() const { return error_; }

private:
    std::FILE *stream_;
    std::string buffer_;
    int error_ = 0;
};

// A file name as a message shows it: a control character (a line break, a
// tab, an escape) as '?', as ls -q does, so that the message stays one line
// and the name cannot act on the terminal.
[[nodiscard]] std::string Shown(std::string_view path);

// marvolt-convert: FILE: reason, the line of an input or output error.
void ReportError(std::string_view file, std::string_view reason);

// Writes bytes into a new file of that name, which must not exist: a file
// or a link already there is neither replaced nor followed. 0 when the
// whole file is written; otherwise the C library's errno, EEXIST where the
// name is taken, and no file is left behind.
[[nodiscard]] int WriteNewFile(const std::string &path, std::string_view bytes);

// What the program writes before it ends, --help and --version, and the
// status: 2 when it could not be written.
[[noreturn]] void WriteAndExit(std::string_view text);

} // namespace cli
