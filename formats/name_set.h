// The names a writer keeps: of the keys it holds until it writes them, and
// of those it has given, to make a repeated one unique. A list may hold
// millions of keys, so a name costs its bytes and a few more: names lie back
// to back in large blocks and are known by a 32-bit number, and the set of
// names given is a table of those numbers, with no string or node a name.
#pragma once

#include "conversion/sirc_key.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace formats {

// Names kept once each, in the order given, never moved: a view of one
// stays good as long as the store lives.
class NameStore
{
public:
    using Id = std::uint32_t;

    [[nodiscard]] Id Add(std::string_view name);
    [[nodiscard]] std::string_view Name(Id id) const;
    // One bit a name, for its writer's use (the Flipper's "a key is written
    // under it"); clear when the name is added.
    [[nodiscard]] bool Marked(Id id) const;
    void Mark(Id id);
    // Asks for the name's bytes to be read into the cache ahead of use.
    void Prefetch(Id id) const;

private:
    // A name is a length and a mark, (length << 1 | mark) seven bits a byte
    // (one byte for a name under 64 bytes), then its bytes. An Id is a
    // block's index (16 bits) and a place in it (16 bits); a name too long
    // for a block gets a block of its own.
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    [[nodiscard]] const unsigned char *At(Id id) const;

    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::uint32_t filling_ = 0; // the block being filled, in blocks_
    std::size_t used_ = kBlockBytes; // of it
};

// Whether a format tells names apart byte for byte, or with the ASCII
// letters of either case alike (LIRC, ESPHome).
enum class NameCase { Exact, AsciiFolded };

// A set of names, exact: a name is in it only when a name equal to it was
// added. Each name may hold a number (the number its next copy tries
// first); a name repeated is rare, so those numbers are kept apart.
class NameSet
{
public:
    using Id = NameStore::Id;

    // The names in a store of the set's own, or in shared (that outlives
    // the set), where a writer keeps the names it is given already: a name
    // given as it was costs the set no copy of it.
    explicit NameSet(NameCase compare = NameCase::Exact, NameStore *shared = nullptr);
    NameSet(const NameSet &) = delete;
    NameSet &operator=(const NameSet &) = delete;

    [[nodiscard]] std::optional<Id> Find(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return Find(name).has_value(); }
    // The name's Id, added when no name equal to it is in, and whether it
    // was.
    std::pair<Id, bool> Add(std::string_view name);
    // The same for a name already in the shared store.
    std::pair<Id, bool> AddStored(Id stored);

    [[nodiscard]] std::string_view Name(Id id) const { return store_->Name(id); }
    [[nodiscard]] bool Marked(Id id) const { return store_->Marked(id); }
    void Mark(Id id) { store_->Mark(id); }
    [[nodiscard]] int Number(Id id, int otherwise) const;
    void SetNumber(Id id, int number) { numbers_[id] = number; }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    // The table in shards picked by a hash's top bits, each grown on its
    // own, so that growing never holds two whole tables at once. A slot
    // holds a byte of its name's hash (0 for an empty slot) and its Id, so
    // that a probe reads a name's bytes only where the byte matches.
    struct Shard
    {
        // Five bytes a slot, the byte of hash and then the Id, so that a
        // probe that finds its name reads one place, not two.
        static constexpr std::size_t kSlotBytes = 1 + sizeof(Id);
        std::vector<unsigned char> slots;
        std::size_t size = 0;

        [[nodiscard]] std::size_t capacity() const { return slots.size() / kSlotBytes; }
        [[nodiscard]] std::uint8_t Tag(std::size_t at) const { return slots[at * kSlotBytes]; }
        [[nodiscard]] Id IdAt(std::size_t at) const
        {
            Id id;
            std::memcpy(&id, &slots[at * kSlotBytes + 1], sizeof id);
            return id;
        }
        void Set(std::size_t at, std::uint8_t tag, Id id)
        {
            slots[at * kSlotBytes] = tag;
            std::memcpy(&slots[at * kSlotBytes + 1], &id, sizeof id);
        }
    };
    static constexpr unsigned kShardBits = 6;

    [[nodiscard]] std::uint64_t Hash(std::string_view name) const;
    [[nodiscard]] bool Same(std::string_view a, std::string_view b) const;
    // Where name is, or the empty slot it would take; true when found.
    [[nodiscard]] std::pair<std::size_t, bool> Probe(const Shard &shard, std::uint64_t hash,
                                                     std::string_view name) const;
    std::pair<Id, bool> Insert(std::string_view name, std::optional<Id> stored);
    void Grow(Shard &shard);

    NameCase compare_;
    NameStore own_;
    NameStore *store_;
    std::vector<Shard> shards_;
    std::size_t size_ = 0;
    std::unordered_map<Id, int> numbers_;
};

// Keys a writer holds until it writes them: four bytes a key whose numbers
// fit a SIRC frame's fields, and the key itself for any other.
class KeptKeys
{
public:
    void push_back(const conversion::SircKey &key);
    [[nodiscard]] conversion::SircKey operator[](std::size_t i) const;
    [[nodiscard]] std::size_t size() const { return packed_.size(); }
    [[nodiscard]] bool empty() const { return packed_.empty(); }

private:
    // In blocks rather than one array, so that holding more never copies
    // what is held.
    std::deque<std::uint32_t> packed_;
    std::vector<conversion::SircKey> others_;
};

} // namespace formats
