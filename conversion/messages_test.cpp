#include "messages.h"

#include <gtest/gtest.h>

namespace conversion {
namespace {

TEST(Messages, NameSetOffBySpaceGetsTheTabHint)
{
    const Text hint = U"If the line starts with the key's name, set the name off with a tab, not "
                      U"a space: a Pronto code starts with the word 0000.";
    struct Case
    {
        TextView text;
        bool hinted;
    };
    const Case cases[] = {
        {U"Power 0000 0067 0000 000D 0060 0018", true},
        {U"Sony TV Power: 0000 0067 0000 000D", true},
        {U"  Mute\u00A00000 0067", true},
        // Names of hex letters, known by the 0000 after them.
        {U"A 0000 0067 0000 000D", true},
        {U"Add 0000 0067", true},
        // A code, whole or damaged, with no name before it.
        {U"0000 0067 0000 000D 0060 0018", false},
        {U"0000  0067 0000 000D", false},
        {U"000 0067 0000 000D", false},
        {U"5000 0067 0000 000D", false},
        {U"000d 0067", false},
        {U"", false},
        {U" \t ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(NameSetOffByTabHint(c.text), c.hinted ? hint : Text());
    }
}

} // namespace
} // namespace conversion
