// One key of a list in a few dozen bytes: what a table of a whole device
// shows and copies of it, kept for every key at once. A KeyEntry holds every
// intermediate step of its conversion; a list of 100,000 keys keeps only this.
#pragma once

#include "conversion/sirc_key.h"
#include "lists/key_list.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lists {

struct KeySummary
{
    using Status = KeyEntry::Status;

    std::string name; // UTF-8, as the list gives it (the line number when it has none)
    std::string note; // UTF-8: the refusal, or what to check; empty when neither
    std::string origin; // the remote or format it came from, where a file mixes them
    std::uint32_t line = 0;
    Status status = Status::Refused;
    // What the file gave: numbers, durations, a Pronto text, or nothing
    // readable.
    formats::ListedKey::Kind kind = formats::ListedKey::Kind::Refused;
    // Bit count and field values of a converted key; zero when refused.
    std::uint8_t bits = 0;
    std::uint8_t device = 0, second = 0, function = 0;

    [[nodiscard]] bool converted() const { return status != Status::Refused; }
    // The numbers as a key; all zero when refused.
    [[nodiscard]] conversion::SircKey sircKey() const { return {bits, device, second, function}; }
    // The code for kRemoteModels[model]; empty when refused.
    [[nodiscard]] std::string code(std::size_t model) const;
};

// The summary of a key as the list reader gave it, into a record that is
// reused from key to key.
void Summarize(const KeyEntry &entry, KeySummary &into);

} // namespace lists
