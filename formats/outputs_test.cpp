/*
 * Checks the table of outputs through its public functions: lookup by name, the agreement of each
 * row's fields, the refusals of WriteKeys, and the passing on of the model and device name. The
 * first test loops over Outputs(), so a new row is checked there without being listed.
 */
#include "formats/outputs.h"

#include "formats/code_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formats {
namespace {

TEST(Outputs, AreFoundByNameInAnyCase)
{
    // Each output is found by its own name, in any case, and by no other;
    // each format is offered once. (What each is called is the converter's
    // --to, tried by its own tests.)
    std::vector<std::string_view> names;
    for (const Output &output : Outputs()) {
        EXPECT_EQ(std::count(names.begin(), names.end(), output.name), 0) << output.name;
        names.push_back(output.name);
        // Addresses are compared, so lookup must return the table's own row.
        EXPECT_EQ(OutputNamed(output.name), &output);
        std::string upper(output.name);
        for (char &c : upper)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        EXPECT_EQ(OutputNamed(upper), &output) << upper;
        // Near misses: "codes" is tried as "odes" and as "codess", so a match on part of a name
        // fails here.
        EXPECT_EQ(OutputNamed(output.name.substr(1)), nullptr) << output.name;
        EXPECT_EQ(OutputNamed(std::string(output.name) + "s"), nullptr) << output.name;
        EXPECT_FALSE(output.title.empty());
        EXPECT_FALSE(output.suffix.empty() || output.suffix.starts_with('.'));
        EXPECT_EQ(output.codeLines.has_value(), output.title.find("%1") != std::string_view::npos)
            << output.name;
    }
    EXPECT_EQ(OutputNamed("Names-And-CODES"), OutputNamed("names-and-codes"));
    // "tsv" and "ir" are suffixes of rows, not names, and the blank after "names-and-codes " must
    // not be trimmed away.
    for (std::string_view unknown : {"", "code", "names-and-codes ", "tsv", "ir"})
        EXPECT_EQ(OutputNamed(unknown), nullptr) << unknown;

    EXPECT_EQ(OutputNamed("codes")->codeLines, code_lines::Layout::Codes);
    EXPECT_EQ(OutputNamed("names-and-codes")->codeLines, code_lines::Layout::NamesAndCodes);
    for (const Output &output : Outputs()) {
        // A new row is expected to have a writer; one made by a front end must be added to this
        // choice.
        const WrittenBy by = output.name == "table" ? WrittenBy::Table
            : output.name == "svg"                  ? WrittenBy::FilePerKey
                                                    : WrittenBy::Writer;
        EXPECT_EQ(output.writtenBy, by) << output.name;
        EXPECT_EQ(output.makeWriter != nullptr, by == WrittenBy::Writer) << output.name;
    }
}

TEST(Outputs, WriteNothingForTheTableOrAModelThatIsNone)
{
    const std::vector<NamedKey> keys {{"Power", {12, 1, 0, 21}}};
    // The table is refused for its null makeWriter though model 0 exists, the other two for model
    // 3, one past the last index.
    for (const auto &[output, model] :
         {std::pair {"table", 0}, std::pair {"codes", 3}, std::pair {"names-and-codes", 3}}) {
        const WriteResult written = WriteKeys(*OutputNamed(output), keys, {std::size_t(model), ""});
        EXPECT_EQ(written.text, "") << output;
        EXPECT_EQ(written.changes.size(), 1u) << output;
    }
}

TEST(Outputs, PassTheModelAndTheDeviceNameOn)
{
    const std::vector<NamedKey> keys {{"Power", {12, 1, 0, 21}}};
    // The key's 21 shows as hexadecimal 15 in the line, and the last two digits tell the models
    // apart: 03 for model 0, 83 for 1, 81 for 2.
    EXPECT_EQ(WriteKeys(*OutputNamed("codes"), keys, {2, ""}).text, "01010000001500000081\n");
    // With no model chosen, the first: the NX7000.
    EXPECT_EQ(WriteKeys(*OutputNamed("codes"), keys, {}).text, "01010000001500000003\n");
    EXPECT_EQ(WriteKeys(*OutputNamed("names-and-codes"), keys, {}).text,
              "Power\t01010000001500000003\n");
    EXPECT_EQ(code_lines::Write(keys, {}).text, "01010000001500000003\n");
    EXPECT_EQ(WriteKeys(*OutputNamed("names-and-codes"), keys, {1, ""}).text,
              "Power\t01010000001500000083\n");
    // Only the name line is looked for, so the rest of the LIRC text may change without failing
    // this test.
    EXPECT_NE(WriteKeys(*OutputNamed("lirc"), keys, {0, "TV"}).text.find("name  TV_12\n"),
              std::string::npos);
}

} // namespace
} // namespace formats
