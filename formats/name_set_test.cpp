#include "formats/name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats {
namespace {

// Names of every length around the points where the stored length takes a
// second byte and a block fills, and names longer than a block: each reads
// back as given, its mark its own.
TEST(NameStore, KeepsNamesOfAnyLengthAcrossBlocks)
{
    NameStore store;
    std::vector<std::string> names;
    for (std::size_t length : {0, 1, 63, 64, 65, 8191, 8192, 30000, 65534, 65535, 65536, 200000})
        for (int copy = 0; copy < 3; ++copy)
            names.push_back(std::string(length, char('a' + copy)) + std::to_string(length));
    std::vector<NameStore::Id> ids;
    for (const std::string &name : names)
        ids.push_back(store.Add(name));
    for (std::size_t i = 0; i < names.size(); i += 2)
        store.Mark(ids[i]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(store.Name(ids[i]), names[i]) << i;
        EXPECT_EQ(store.Marked(ids[i]), i % 2 == 0) << i;
    }
}

TEST(NameSet, TellsNamesApartAsTheFormatDoes)
{
    struct Case
    {
        NameCase compare;
        std::string first, second;
        bool same;
    };
    const std::vector<Case> cases {
        {NameCase::Exact, "Power", "power", false},
        {NameCase::AsciiFolded, "Power", "pOWER", true},
        {NameCase::AsciiFolded, "Vol+", "VOL+", true},
        // Only ASCII letters are folded.
        {NameCase::AsciiFolded, "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", false},
        {NameCase::AsciiFolded, "Power", "Power ", false},
        {NameCase::Exact, "", "", true},
        {NameCase::Exact, "", " ", false},
    };
    for (const Case &c : cases) {
        NameSet set(c.compare);
        const auto [id, added] = set.Add(c.first);
        EXPECT_TRUE(added);
        EXPECT_EQ(set.Contains(c.second), c.same) << c.first << " / " << c.second;
        const auto [again, addedAgain] = set.Add(c.second);
        EXPECT_EQ(addedAgain, !c.same) << c.first << " / " << c.second;
        EXPECT_EQ(again == id, c.same);
        // The name kept is the first spelling.
        EXPECT_EQ(set.Name(id), c.first);
        EXPECT_EQ(set.size(), c.same ? 1U : 2U);
    }
}

// Through many growths of its table: every name added is found under the
// Id it was given, and no name that was not added is.
TEST(NameSet, FindsEveryNameAddedAndNoOtherAsItGrows)
{
    NameSet set;
    std::vector<NameSet::Id> ids;
    constexpr int kNames = 200000;
    for (int i = 0; i < kNames; ++i)
        ids.push_back(set.Add("key" + std::to_string(i)).first);
    set.Mark(ids[7]);
    set.SetNumber(ids[7], 3);
    EXPECT_EQ(set.size(), std::size_t(kNames));
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "key" + std::to_string(i);
        ASSERT_EQ(set.Find(name), ids[std::size_t(i)]) << name;
        ASSERT_FALSE(set.Contains("key" + std::to_string(i + kNames))) << name;
        ASSERT_FALSE(set.Contains(name + " ")) << name;
    }
    EXPECT_FALSE(set.Contains("key"));
    EXPECT_TRUE(set.Marked(ids[7]));
    EXPECT_FALSE(set.Marked(ids[8]));
    EXPECT_EQ(set.Number(ids[7], 2), 3);
    EXPECT_EQ(set.Number(ids[8], 2), 2);
}

// A set over a writer's own store adds a name already there without a copy,
// and finds it by any spelling the format takes for the same.
TEST(NameSet, IndexesNamesOfASharedStore)
{
    NameStore store;
    const NameStore::Id power = store.Add("POWER");
    const NameStore::Id again = store.Add("power");
    NameSet set(NameCase::AsciiFolded, &store);
    EXPECT_EQ(set.AddStored(power), std::pair(power, true));
    EXPECT_EQ(set.AddStored(again), std::pair(power, false));
    EXPECT_EQ(set.Find("Power"), power);
    const NameSet::Id added = set.Add("power_2").first;
    EXPECT_EQ(store.Name(added), "power_2");
}

TEST(KeptKeys, GiveBackEveryKeyAsHeld)
{
    const std::vector<conversion::SircKey> keys {{12, 1, 0, 21},
                                                 {15, 31, 7, 127},
                                                 {20, 26, 255, 0},
                                                 // Numbers that fit no frame are held as they are.
                                                 {20, 300, 4, 9},
                                                 {16, 1, 0, 1},
                                                 {12, 1, 0, 128},
                                                 {12, 0, 0, 0}};
    KeptKeys kept;
    for (const conversion::SircKey &key : keys)
        kept.push_back(key);
    ASSERT_EQ(kept.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(kept[i], keys[i]) << i;
}

} // namespace
} // namespace formats
