/*
 * Joins a splitter, which cuts bytes into lines, to a reader, which turns lines into keys, with
 * StartFile before a file's bytes and a finish after them.
 */
#include "lists/list_feed.h"

#include <algorithm>
#include <cstring>

namespace lists {

void ListFeed::StartFile(std::string_view fileName)
{
    reader_.StartFile(fileName);
    splitter_ = {};
    stopped_ = false;
}

void ListFeed::Feed(std::string_view bytes, EntrySink &sink)
{
    splitter_.Feed(bytes, [this, &sink](std::string_view line, bool tooLong) {
        // One piece can hold many lines, and reading one may end the work, so done() is asked
        // again for each.
        if (!done())
            reader_.Read(line, tooLong, splitter_.lineStart(), sink);
    });
}

void ListFeed::Finish(EntrySink &sink)
{
    if (done())
        return;
    splitter_.Finish([this, &sink](std::string_view line, bool tooLong) {
        reader_.Read(line, tooLong, splitter_.lineStart(), sink);
    });
    reader_.Finish(sink);
}

void ListFeed::FinishCut(EntrySink &sink)
{
    if (!stopped_)
        reader_.Finish(sink);
}

std::string_view NextPiece(std::string_view list, std::size_t at, std::size_t pieceBytes)
{
    const std::size_t size = list.size();
    std::size_t end = std::min(size, at + pieceBytes);
    if (end < size) {
        // The search starts at the piece's last byte, so a piece that already ends in a line end
        // is not stretched by another line.
        const void *lineEnd = std::memchr(list.data() + end - 1, '\n', size - end + 1);
        end = lineEnd ? std::size_t(static_cast<const char *>(lineEnd) - list.data()) + 1 : size;
    }
    return list.substr(at, end - at);
}

} // namespace lists
