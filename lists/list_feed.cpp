#include "lists/list_feed.h"

#include <algorithm>

namespace lists {

void ListFeed::StartFile(std::string_view fileName)
{
    reader_.StartFile(fileName);
    splitter_ = LineSplitter(kKeptLineBytes);
    bounded_ = stopped_ = false;
    BoundLines(); // a format given
}

void ListFeed::Feed(std::string_view bytes, EntrySink &sink)
{
    splitter_.Feed(bytes, [this, &sink](std::string_view line, bool tooLong) {
        if (done())
            return;
        reader_.Read(line, tooLong, splitter_.lineStart(), sink);
        BoundLines();
    });
    if (splitter_.pendingHoldsNul() && !done())
        reader_.Read(splitter_.pending(), false, splitter_.lineStart(), sink);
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
    if (end < size)
        end = EndOfLine(list, end - 1).next;
    return list.substr(at, end - at);
}

LineEnd EndOfLine(std::string_view list, std::size_t at)
{
    // Byte by byte rather than a search for each of LF and CR, which would
    // look to the list's end for the one its lines do not end in.
    const std::size_t size = list.size();
    std::size_t end = at;
    while (end < size && list[end] != '\n' && list[end] != '\r')
        ++end;
    if (end == size)
        return {size, size};
    const bool crLf = list[end] == '\r' && end + 1 < size && list[end + 1] == '\n';
    return {end, end + 1 + crLf};
}

} // namespace lists
