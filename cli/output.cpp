/*
 * Gathers output in a buffer and hands it to the stream in one write. After a write fails, later
 * flushes discard their text without touching the stream, so a caller can go on converting and
 * look at the error at the end.
 */
#include "cli/output.h"

#include "cli/usage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace cli {

void Output::Flush()
{
    if (ok()) {
        // Cleared first, so that a value left by an earlier call is not taken for this write's; a
        // failure that sets none is kept as EIO.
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

std::string Shown(std::string_view path)
{
    std::string shown(path);
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return shown;
}

void ReportError(std::string_view file, std::string_view reason)
{
    std::cerr << kProgram << ": " << Shown(file) << ": " << reason << '\n';
}

[[noreturn]] void WriteAndExit(std::string_view text)
{
    Output out(stdout);
    out.buffer() = text;
    out.Flush();
    if (out.ok())
        std::exit(0);
    // A reader that has closed the pipe gets no message, but the status is 2 all the same.
    if (out.error() != EPIPE)
        ReportError("standard output", std::strerror(out.error()));
    std::exit(2);
}

} // namespace cli
