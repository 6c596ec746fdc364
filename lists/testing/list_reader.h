// A whole text through the list reader, for the writers' tests: what a
// front end reads back from what a writer wrote.
#pragma once

#include "lists/key_list.h"
#include "lists/list_feed.h"

#include <string_view>
#include <vector>

namespace lists::testing {

struct ListRead
{
    std::vector<lists::KeyEntry> keys;
    const formats::Input *format = nullptr;
};

inline ListRead ReadByTheListReader(std::string_view text, lists::ReadOptions options = {})
{
    ListRead read;
    lists::ListFeed feed(std::move(options));
    feed.StartFile();
    const auto onKey = [&](const lists::KeyEntry &entry) { read.keys.push_back(entry); };
    const auto onNotice = [](const lists::FileNotice &) {};
    feed.Feed(text, onKey, onNotice);
    feed.Finish(onKey, onNotice);
    read.format = feed.reader().format();
    return read;
}

} // namespace lists::testing
