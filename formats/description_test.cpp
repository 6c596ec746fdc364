// The package's descriptions (the Debian package's and the AppStream
// metadata's) name every format read and every format written, by the
// words the formats' rows give them: a new format is a test failure here
// until the descriptions say it.
#include "formats/inputs.h"
#include "formats/outputs.h"

#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace formats {
namespace {

// The text between begin and end in the file, its blanks and line ends
// each one space, as a description is wrapped.
std::string Between(const std::string &file, std::string_view begin, std::string_view end)
{
    const std::string text = testing::ReadFile(std::string(MARVOLT_SOURCE_DIR "/") + file);
    const std::size_t start = text.find(begin);
    EXPECT_NE(start, std::string::npos) << file;
    if (start == std::string::npos)
        return {};
    const std::size_t stop = text.find(end, start + begin.size());
    EXPECT_NE(stop, std::string::npos) << file;
    std::string flat;
    for (char c : text.substr(start + begin.size(), stop - start - begin.size()))
        if (c != ' ' && c != '\n')
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    return flat;
}

// The words that say an output no input reads back; an output that is an
// input too is among "any of those formats".
std::string_view WordsOf(const Output &output)
{
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"names-and-codes", "code lines, with or without names"},
        {"sendir-plain", "iTach sendir commands"},
        {"notations", "every notation of each key"},
        {"svg", "SVG pictures of each key's signal"},
    };
    for (const auto &[name, words] : kWords)
        if (name == output.name)
            return words;
    return {};
}

TEST(Description, NamesEveryFormatReadAndWritten)
{
    const std::pair<std::string, std::string> descriptions[] = {
        {"the Debian package's",
         Between("CMakeLists.txt", "CPACK_DEBIAN_PACKAGE_DESCRIPTION", "\")")},
        {"the AppStream metadata's",
         Between("desktop/net.marvolt.Marvolt.metainfo.xml", "<description>", "</description>")},
    };
    for (const auto &[whose, text] : descriptions) {
        SCOPED_TRACE(whose);
        ASSERT_FALSE(text.empty());
        for (const Input &input : Inputs())
            EXPECT_NE(text.find(input.listed), std::string::npos) << input.listed;
        EXPECT_NE(text.find("any of those formats"), std::string::npos);
        for (const Output &output : Outputs()) {
            if (InputNamed(output.name))
                continue;
            const std::string_view words = WordsOf(output);
            EXPECT_FALSE(words.empty()) << output.name << " has no words in the description";
            EXPECT_NE(text.find(words), std::string::npos) << output.name << ": " << words;
        }
    }
}

} // namespace
} // namespace formats
