#include "cli/output.h"

#include "cli/usage.h"
#include "conversion/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <unistd.h>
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
        if (conversion::IsAsciiControlByte(c))
            c = '?';
    }
    return shown;
}

void ReportError(std::string_view file, std::string_view reason)
{
    std::cerr << kProgram << ": " << Shown(file) << ": " << reason << '\n';
}

int WriteNewFile(const std::string &path, std::string_view bytes)
{
    // O_EXCL makes the name's creation and the check that it is free one
    // step, and fails on a link of that name, dangling or not, rather than
    // following it.
    errno = 0;
#ifdef _WIN32
    const int file
        = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
    if (file < 0)
        return errno ? errno : EIO;
    int error = 0;
    while (!bytes.empty() && error == 0) {
        constexpr std::size_t kMostAtOnce = 1 << 20;
        errno = 0;
#ifdef _WIN32
        const int wrote = _write(file, bytes.data(), unsigned(std::min(bytes.size(), kMostAtOnce)));
#else
        const ssize_t wrote = write(file, bytes.data(), std::min(bytes.size(), kMostAtOnce));
#endif
        if (wrote > 0)
            bytes.remove_prefix(std::size_t(wrote));
        else if (errno != EINTR)
            error = errno ? errno : EIO;
    }
#ifdef _WIN32
    const int closed = _close(file);
#else
    const int closed = close(file);
#endif
    if (closed != 0 && error == 0)
        error = errno ? errno : EIO;
    // The file is this program's own, made above: a part of it is no use.
    if (error != 0)
        std::remove(path.c_str());
    return error;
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
