// A whole text through the list reader, for the writers' tests: what a
// front end reads back from what a writer wrote.
#pragma once

#include "lists/key_list.h"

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
    lists::KeyListReader reader(std::move(options));
    reader.StartFile();
    const auto onKey = [&](const lists::KeyEntry &entry) { read.keys.push_back(entry); };
    const auto onNotice = [](const lists::FileNotice &) {};
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.Read(text.substr(0, end), false, 0, onKey, onNotice);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    reader.Finish(onKey, onNotice);
    read.format = reader.format();
    return read;
}

} // namespace lists::testing
