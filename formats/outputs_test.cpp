#include "formats/outputs.h"

#include "conversion/pipeline.h"
#include "conversion/utf8.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/lirc.h"
#include "formats/sendir.h"
#include "formats/tasmota.h"
#include "formats/testing/list_reader.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formats {
namespace {

using conversion::SircKey;
using testing::Describe;

TEST(Outputs, AreFoundByNameInAnyCase)
{
    // Each output is found by its own name, in any case, and by no other;
    // each format is offered once. (What each is called is the converter's
    // --to, tried by its own tests.)
    std::vector<OutputFormat> formats;
    for (const Output &output : Outputs()) {
        EXPECT_EQ(std::count(formats.begin(), formats.end(), output.format), 0) << output.name;
        formats.push_back(output.format);
        EXPECT_EQ(OutputNamed(output.name), &output);
        std::string upper(output.name);
        for (char &c : upper)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        EXPECT_EQ(OutputNamed(upper), &output) << upper;
        EXPECT_EQ(OutputNamed(output.name.substr(1)), nullptr) << output.name;
        EXPECT_EQ(OutputNamed(std::string(output.name) + "s"), nullptr) << output.name;
        EXPECT_FALSE(output.title.empty());
        EXPECT_FALSE(output.suffix.empty() || output.suffix.starts_with('.'));
        EXPECT_EQ(output.codeLines, output.title.find("%1") != std::string_view::npos)
            << output.name;
    }
    EXPECT_EQ(OutputNamed("Names-And-CODES"), OutputNamed("names-and-codes"));
    for (std::string_view unknown : {"", "code", "names-and-codes ", "tsv", "ir"})
        EXPECT_EQ(OutputNamed(unknown), nullptr) << unknown;

    EXPECT_TRUE(OutputNamed("codes")->codeLines);
    EXPECT_TRUE(OutputNamed("names-and-codes")->codeLines);
    for (const Output &output : Outputs())
        EXPECT_EQ(output.writtenByFrontEnd, output.name == "table") << output.name;
}

TEST(Outputs, WriteNothingForTheTableOrAModelThatIsNone)
{
    const std::vector<NamedKey> keys {{"Power", {12, 1, 0, 21}}};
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
    EXPECT_EQ(WriteKeys(*OutputNamed("codes"), keys, {2, ""}).text, "01010000001500000081\n");
    // With no model chosen, the first: the NX7000.
    EXPECT_EQ(WriteKeys(*OutputNamed("codes"), keys, {}).text, "01010000001500000003\n");
    EXPECT_EQ(WriteKeys(*OutputNamed("names-and-codes"), keys, {}).text,
              "Power\t01010000001500000003\n");
    EXPECT_EQ(code_lines::Write(keys, {}).text, "01010000001500000003\n");
    EXPECT_EQ(WriteKeys(*OutputNamed("names-and-codes"), keys, {1, ""}).text,
              "Power\t01010000001500000083\n");
    EXPECT_NE(WriteKeys(*OutputNamed("lirc"), keys, {0, "TV"}).text.find("name  TV_12\n"),
              std::string::npos);
}

// What a key read back is compared on: its name and its three code lines.
struct Read
{
    std::string name;
    std::array<std::string, 3> codes;

    friend bool operator==(const Read &, const Read &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Read &read)
    {
        return out << read.name << " " << read.codes[0] << " " << read.codes[1] << " "
                   << read.codes[2];
    }
};

Read Expected(const NamedKey &key)
{
    Read read {key.name, {}};
    for (std::size_t m = 0; m < code_lines::kModels.size(); ++m)
        read.codes[m] = conversion::CodeLine(key.key, code_lines::kModels[m].suffix);
    return read;
}

// The written lines, cut at LF.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The keys a format's own reader reads back, for the formats that give
// numbers; the name is left empty in the codes, which hold none.
std::vector<Read> ReadByItsReader(FormatReader &reader, const std::string &text)
{
    std::vector<Read> read;
    for (const ListedKey &key : testing::ReadKeys(reader, text)) {
        EXPECT_EQ(key.kind, ListedKey::Kind::Numbers) << Describe(key);
        read.push_back(Expected({key.name, key.key}));
    }
    return read;
}

// Each line's Pronto text as the main window converts it, with no warning.
std::vector<Read> ReadInTheMainWindow(const std::string &text)
{
    std::vector<Read> read;
    conversion::Text pronto;
    for (std::string_view line : Lines(text)) {
        const std::size_t tab = line.find('\t');
        EXPECT_FALSE(conversion::DecodeUtf8(line.substr(tab + 1), pronto));
        const conversion::Conversion conversion = conversion::ConvertPronto(pronto);
        EXPECT_TRUE(conversion.converted()) << line;
        EXPECT_TRUE(conversion.warnings.empty()) << line;
        Read key {std::string(line.substr(0, tab)), {}};
        for (std::size_t m = 0; m < key.codes.size(); ++m)
            key.codes[m] = conversion::ToUtf8(conversion.codes[m]);
        read.push_back(key);
    }
    return read;
}

// Each row as today's list reader converts it.
std::vector<Read> ReadByTheListReader(const std::string &text)
{
    std::vector<Read> read;
    const testing::ListRead list = testing::ReadByTheListReader(text);
    for (const lists::KeyEntry &entry : list.keys) {
        EXPECT_TRUE(entry.converted()) << entry.line << ": " << entry.note;
        Read key {entry.name, {}};
        for (std::size_t m = 0; m < key.codes.size(); ++m)
            key.codes[m] = conversion::ToUtf8(entry.conversion.codes[m]);
        read.push_back(key);
    }
    EXPECT_EQ(list.format, InputNamed("csv"));
    return read;
}

TEST(Outputs, WriteWhatEachReaderReadsBackTheSame)
{
    const std::vector<NamedKey> keys = testing::RoundTripKeys();
    std::vector<Read> expected, byBits, unnamed;
    for (const NamedKey &key : keys)
        expected.push_back(Expected(key));
    for (int bits : {12, 15, 20}) // LIRC writes a remote a bit count
        for (const NamedKey &key : keys)
            if (key.key.bits == bits)
                byBits.push_back(Expected(key));
    for (const NamedKey &key : keys)
        unnamed.push_back(Expected({"", key.key}));

    for (const Output &output : Outputs()) {
        if (output.writtenByFrontEnd)
            continue;
        for (std::size_t model = 0; model < (output.codeLines ? code_lines::kModels.size() : 1);
             ++model) {
            SCOPED_TRACE(std::string(output.name) + " " + std::to_string(model));
            const WriteResult written = WriteKeys(output, keys, {model, "TV"});
            EXPECT_EQ(written.changes, std::vector<std::string>());
            switch (output.format) {
            case OutputFormat::Codes: {
                code_lines::Reader reader;
                EXPECT_EQ(ReadByItsReader(reader, written.text), unnamed);
                break;
            }
            case OutputFormat::NamesAndCodes: {
                code_lines::Reader reader;
                EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
                break;
            }
            case OutputFormat::Esphome: {
                esphome::Reader reader;
                EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
                break;
            }
            case OutputFormat::Tasmota: {
                tasmota::Reader reader;
                EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
                break;
            }
            case OutputFormat::Flipper: {
                flipper::Reader reader;
                EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
                break;
            }
            case OutputFormat::Lirc: {
                lirc::Reader reader;
                EXPECT_EQ(ReadByItsReader(reader, written.text), byBits);
                break;
            }
            case OutputFormat::Sendir: {
                sendir::Reader reader;
                const std::vector<ListedKey> read = testing::ReadKeys(reader, written.text);
                ASSERT_EQ(read.size(), keys.size());
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    EXPECT_EQ(read[i].name, keys[i].name);
                    EXPECT_EQ(read[i].kind, ListedKey::Kind::Durations) << Describe(read[i]);
                    EXPECT_EQ(read[i].signal.carrierHz, 40000);
                    EXPECT_EQ(read[i].signal.once, std::vector<double>()) << keys[i].name;
                    EXPECT_EQ(read[i].signal.repeat, testing::Frame(keys[i].key)) << keys[i].name;
                }
                break;
            }
            case OutputFormat::SendirCommands: {
                // The iTach's commands, a CR after each: the lines of
                // sendir without their names.
                EXPECT_EQ(written.text.find('\n'), std::string::npos);
                std::string lines = written.text;
                std::replace(lines.begin(), lines.end(), '\r', '\n');
                const WriteResult named = WriteKeys(*OutputNamed("sendir"), keys, {});
                std::string unnamedLines;
                for (std::string_view line : Lines(named.text))
                    unnamedLines += std::string(line.substr(line.find('\t') + 1)) + "\n";
                EXPECT_EQ(lines, unnamedLines);
                break;
            }
            case OutputFormat::Pronto:
                EXPECT_EQ(ReadInTheMainWindow(written.text), expected);
                break;
            case OutputFormat::Csv:
                EXPECT_EQ(ReadByTheListReader(written.text), expected);
                break;
            case OutputFormat::Table:
                break;
            }
        }
    }
}

} // namespace
} // namespace formats
