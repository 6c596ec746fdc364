#include "formats/name_set.h"

#include "conversion/sirc_frame.h"

#include <algorithm>
#include <stdexcept>

namespace formats {

namespace {

constexpr unsigned kPlaceBits = 16;
constexpr std::uint32_t kMostBlocks = 0xFFFF;

char Folded(char c)
{
    return char(c | (static_cast<unsigned char>(c - 'A') < 26 ? 0x20 : 0));
}

} // namespace

NameStore::Id NameStore::Add(std::string_view name)
{
    // Counts the bytes the length takes: 63 << 1 is 126 and takes one, 64 << 1 is 128 and takes
    // two.
    std::size_t prefix = 1;
    for (std::size_t rest = name.size() << 1; rest >= 0x80; rest >>= 7)
        ++prefix;
    const std::size_t need = prefix + name.size();
    if (blocks_.size() >= kMostBlocks)
        throw std::length_error("too many names to keep");
    unsigned char *to = nullptr;
    Id id = 0;
    if (need > kBlockBytes) {
        // filling_ and used_ stay as they are, so the block being filled goes on taking names
        // after a long one.
        id = Id(blocks_.size()) << kPlaceBits;
        blocks_.push_back(std::make_unique<unsigned char[]>(need));
        to = blocks_.back().get();
    } else {
        // used_ starts at kBlockBytes, so the first name opens a block. As need is at least 1, a
        // name starts at 65535 at the latest, which fits the Id's 16 bits of place.
        if (used_ + need > kBlockBytes) {
            filling_ = std::uint32_t(blocks_.size());
            blocks_.push_back(std::make_unique<unsigned char[]>(kBlockBytes));
            used_ = 0;
        }
        id = filling_ << kPlaceBits | Id(used_);
        to = blocks_[filling_].get() + used_;
        used_ += need;
    }
    // The shift leaves bit 0, the mark, clear. The lowest bits go first, so the mark is in the
    // byte At points to: length 64 is stored as 0x80, 0x01.
    std::size_t rest = name.size() << 1;
    for (; rest >= 0x80; rest >>= 7)
        *to++ = static_cast<unsigned char>(rest | 0x80);
    *to++ = static_cast<unsigned char>(rest);
    std::copy(name.begin(), name.end(), to);
    return id;
}

const unsigned char *NameStore::At(Id id) const
{
    return blocks_[id >> kPlaceBits].get() + (id & ((1U << kPlaceBits) - 1));
}

std::string_view NameStore::Name(Id id) const
{
    const unsigned char *at = At(id);
    std::size_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        value |= std::size_t(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    return {reinterpret_cast<const char *>(at), value >> 1};
}

void NameStore::Prefetch(Id id) const
{
    __builtin_prefetch(At(id));
}

bool NameStore::Marked(Id id) const
{
    return (*At(id) & 1) != 0;
}

void NameStore::Mark(Id id)
{
    *const_cast<unsigned char *>(At(id)) |= 1;
}

NameSet::NameSet(NameCase compare, NameStore *shared)
    : compare_(compare)
    , store_(shared ? shared : &own_)
    , shards_(std::size_t(1) << kShardBits)
{ }

// Folds just as Same does: names that Same takes for equal must hash alike, or they would land in
// different shards and both be added.
std::uint64_t NameSet::Hash(std::string_view name) const
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    if (compare_ == NameCase::AsciiFolded)
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 0x100000001B3ULL;
    else
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    // A product carries only upwards, so the shifts bring high bits down to the low 32 that
    // StartOf uses.
    hash ^= hash >> 32;
    hash *= 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
}

bool NameSet::Same(std::string_view a, std::string_view b) const
{
    if (compare_ == NameCase::Exact)
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Folded(x) == Folded(y);
           });
}

namespace {

// Tag 0 means an empty slot, so a hash byte of 0 becomes 1. Sharing a tag costs at most a
// comparison, since Same decides.
std::uint8_t TagOf(std::uint64_t hash)
{
    const auto tag = std::uint8_t(hash >> 40);
    return tag == 0 ? 1 : tag;
}

// Scales the low 32 bits to 0 .. capacity - 1, so capacity need not be a power of two: 0x80000000
// in 24 slots gives 12.
std::size_t StartOf(std::uint64_t hash, std::size_t capacity)
{
    return std::size_t(((hash & 0xFFFFFFFFULL) * capacity) >> 32);
}

} // namespace

// Needs a shard with slots, at least one of them empty, or the loop would not end. Names are never
// removed, so the first empty slot proves the name is not in.
std::pair<std::size_t, bool> NameSet::Probe(const Shard &shard, std::uint64_t hash,
                                            std::string_view name) const
{
    const std::uint8_t tag = TagOf(hash);
    const std::size_t capacity = shard.capacity();
    for (std::size_t at = StartOf(hash, capacity);; at = at + 1 == capacity ? 0 : at + 1) {
        if (shard.Tag(at) == 0)
            return {at, false};
        if (shard.Tag(at) == tag && Same(store_->Name(shard.IdAt(at)), name))
            return {at, true};
    }
}

std::optional<NameSet::Id> NameSet::Find(std::string_view name) const
{
    const std::uint64_t hash = Hash(name);
    const Shard &shard = shards_[hash >> (64 - kShardBits)];
    if (shard.slots.empty())
        return std::nullopt;
    const auto [at, found] = Probe(shard, hash, name);
    if (!found)
        return std::nullopt;
    return shard.IdAt(at);
}

std::pair<NameSet::Id, bool> NameSet::Add(std::string_view name)
{
    return Insert(name, std::nullopt);
}

std::pair<NameSet::Id, bool> NameSet::AddStored(Id stored)
{
    return Insert(store_->Name(stored), stored);
}

std::pair<NameSet::Id, bool> NameSet::Insert(std::string_view name, std::optional<Id> stored)
{
    const std::uint64_t hash = Hash(name);
    Shard &shard = shards_[hash >> (64 - kShardBits)];
    if (shard.slots.empty())
        Grow(shard);
    auto [at, found] = Probe(shard, hash, name);
    if (found)
        return {shard.IdAt(at), false};
    // At most seven slots in eight full, so that a probe for a name that is
    // not in ends soon.
    if ((shard.size + 1) * 8 > shard.capacity() * 7) {
        // With 16 slots the fifteenth name gets here. Growing moves the names, so the slot found
        // before is no longer the right one.
        Grow(shard);
        at = Probe(shard, hash, name).first;
    }
    // The store can throw, so the slot and both counts are written only after it has the name.
    const Id id = stored ? *stored : store_->Add(name);
    shard.Set(at, TagOf(hash), id);
    ++shard.size;
    ++size_;
    return {id, true};
}

// Capacities go 16, 24, 36, 54. The new slots are zeroed, hence all empty, and the names are known
// to differ, so each takes the first empty slot without being compared.
void NameSet::Grow(Shard &shard)
{
    const std::size_t old = shard.capacity();
    const std::size_t capacity = old == 0 ? 16 : old + old / 2;
    Shard grown;
    grown.slots.resize(capacity * Shard::kSlotBytes);
    grown.size = shard.size;
    // Each name's bytes are read again for its hash, in no order the
    // blocks lie in: those a few slots on are asked for ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < old; ++i) {
        if (i + kAhead < old && shard.Tag(i + kAhead) != 0)
            store_->Prefetch(shard.IdAt(i + kAhead));
        if (shard.Tag(i) == 0)
            continue;
        const Id id = shard.IdAt(i);
        const std::uint64_t hash = Hash(store_->Name(id));
        std::size_t at = StartOf(hash, capacity);
        while (grown.Tag(at) != 0)
            at = at + 1 == capacity ? 0 : at + 1;
        grown.Set(at, shard.Tag(i), id);
    }
    shard = std::move(grown);
}

int NameSet::Number(Id id, int otherwise) const
{
    const auto found = numbers_.find(id);
    return found == numbers_.end() ? otherwise : found->second;
}

namespace {

// A key's variant by its place in the table (conversion/sirc_frame.h), in
// two bits; the last code for a key kept whole.
constexpr unsigned kOther = 3;
static_assert(conversion::sirc::kVariants.size() <= kOther);

unsigned CountCode(int bits)
{
    const conversion::sirc::Variant *variant = conversion::sirc::VariantOf(bits);
    return variant ? unsigned(IndexOf(*variant)) : kOther;
}

} // namespace

// The count's code is in bits 30 and 31, the device from bit 15, second from bit 7 and the
// function from bit 0: {20, 26, 73, 100} becomes 0x800D24E4. Code 3 marks the low 30 bits as an
// index into others_.
void KeptKeys::push_back(const conversion::SircKey &key)
{
    const unsigned code = CountCode(key.bits);
    if (code != kOther && key.device < 0x100 && key.second < 0x100 && key.function < 0x80) {
        packed_.push_back(std::uint32_t(code) << 30 | key.device << 15 | key.second << 7
                          | key.function);
        return;
    }
    if (others_.size() >= (1U << 30))
        throw std::length_error("too many keys to keep");
    packed_.push_back(std::uint32_t(kOther) << 30 | std::uint32_t(others_.size()));
    others_.push_back(key);
}

conversion::SircKey KeptKeys::operator[](std::size_t i) const
{
    const std::uint32_t packed = packed_[i];
    const unsigned code = packed >> 30;
    if (code == kOther)
        return others_[packed & ((1U << 30) - 1)];
    return {conversion::sirc::kVariants[code].bits, (packed >> 15) & 0xFF, (packed >> 7) & 0xFF,
            packed & 0x7F};
}

} // namespace formats
