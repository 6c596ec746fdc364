#include "formats/irdb_csv.h"

#include "conversion/sirc_frame.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/messages.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace formats::irdb_csv {

namespace {

// irdb's name for each variant, in the table's order (conversion/sirc_frame.h).
constexpr std::array<std::string_view, conversion::sirc::kVariants.size()> kProtocolNames {
    "Sony12", "Sony15", "Sony20"};

} // namespace

std::string_view ProtocolName(int bits)
{
    const conversion::sirc::Variant *variant = conversion::sirc::VariantOf(bits);
    return variant ? kProtocolNames[IndexOf(*variant)] : kProtocolNames.back();
}

namespace {

// The quoting mirrors what SplitRow undoes: Say "hi" goes out as "Say ""hi""", and a plain name is
// copied as it stands.
void AppendField(std::string_view name, std::string &out)
{
    if (name.find_first_of(",\"") == std::string_view::npos && !name.starts_with('#')) {
        out += name;
        return;
    }
    out += '"';
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

void WriteRow(const NamedKey &key, WriteResult &out)
{
    const std::optional<std::string> name = WrittenName(
        key, OneLineName, "a name here is one line, with no blanks around it", out.changes);
    if (!name)
        return;
    AppendField(*name, out.text);
    out.text += ',';
    out.text += ProtocolName(key.key.bits);
    out.text += ',' + std::to_string(conversion::FrameDevice(key.key)) + ',';
    out.text += conversion::sirc::HasSubdevice(key.key.bits) ? std::to_string(key.key.second)
                                                             : std::string("-1");
    out.text += ',' + std::to_string(key.key.function) + '\n';
}

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    // Room for the header, its line end and about 32 characters a row; longer rows only make the
    // string grow.
    result.text.reserve(kHeader.size() + 1 + keys.size() * 32);
    result.text += kHeader;
    result.text += '\n';
    for (const NamedKey &key : keys)
        WriteRow(key, result);
    return result;
}

namespace {

bool IsHeader(std::string_view line)
{
    return SameIgnoringCase(TrimSpacesTabsAndCr(line), kHeader);
}

// The irdb CSV has no comments: a row whose name starts with '#' is a key
// (the database has keys named "#" and "#Input"). Only a blank line is no row.
bool IsBlankLine(std::string_view line)
{
    return TrimSpacesTabsAndCr(line).empty();
}

// The fields of one row into fields, which keeps its capacity from row to
// row; quotes around a field keep its commas, and a doubled quote inside
// them is one quote. False when a quote is left open.
bool SplitRow(std::string_view row, std::vector<std::string> &fields, std::size_t &count)
{
    count = 0;
    // Entries at count and beyond may hold text of an earlier, longer row, so callers must go by
    // count and not by fields.size().
    const auto next = [&]() -> std::string & {
        // Growing the vector may move its strings, so the field pointer is taken anew from each
        // call and the old one is not used again.
        if (fields.size() <= count)
            fields.emplace_back();
        fields[count].clear();
        return fields[count++];
    };
    std::string *field = &next();
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            // The look-ahead must come before the test for a closing quote, or the first of two
            // quotes would end the quoting.
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                *field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                *field += c;
            }
        } else if (c == '"') {
            // A quote opens quoting in the middle of a field too: a"b,c" is the single field ab,c.
            quoted = true;
        } else if (c == ',') {
            field = &next();
        } else {
            *field += c;
        }
    }
    return !quoted;
}

// A whole number, with an optional minus sign; nothing when it is not one.
std::optional<long> ReadInteger(std::string_view text)
{
    text = TrimSpacesTabsAndCr(text);
    const bool negative = text.starts_with('-');
    const auto value = WholeNumber(negative ? text.substr(1) : text);
    if (!value)
        return std::nullopt;
    // The cast comes before the minus, so that the negation is done on a signed number.
    return negative ? -long(*value) : long(*value);
}

struct Protocol
{
    std::string_view name; // as the CSV writes it
    int bits;
    // The highest value allowed, from 0 up; a subdeviceMax of 0 marks a protocol without a
    // subdevice.
    long deviceMax, subdeviceMax;
};
// A 15-bit frame's 8 device bits: the low five go to the device field, the
// upper three to the second device field, as a 15-bit frame holds them.
constexpr auto kProtocols = [] {
    std::array<Protocol, conversion::sirc::kVariants.size()> protocols {};
    for (const conversion::sirc::Variant &variant : conversion::sirc::kVariants)
        protocols[IndexOf(variant)]
            = {kProtocolNames[IndexOf(variant)], variant.bits, (1L << variant.deviceWidth) - 1,
               long(SubdeviceMax(variant))};
    return protocols;
}();
constexpr long kFunctionMax = 127; // 7 bits

// key_ and fields_ are reused from row to row, so Line resets the key before each Read.
class Reader final : public FormatReader
{
public:
    bool PassesOver(std::string_view line, std::size_t number) const override
    {
        return IsBlankLine(WithoutByteOrderMark(line, number));
    }

    void Line(std::string_view line, std::size_t number, KeySink &sink) override
    {
        if (PassesOver(line, number))
            return;
        line = WithoutByteOrderMark(line, number);
        // Further down, the same text is read as a row and refused for its protocol field.
        if (number == 1 && IsHeader(line))
            return;
        key_.line = number;
        key_.name.clear();
        key_.origin.clear();
        key_.text.clear();
        key_.key = {};
        key_.kind = ListedKey::Kind::Refused;
        Read(line);
        sink.Key(key_);
    }

private:
    void Refuse(std::string reason)
    {
        key_.kind = ListedKey::Kind::Refused;
        key_.text = std::move(reason);
    }

    void Read(std::string_view line)
    {
        std::size_t count = 0;
        if (!SplitRow(line, fields_, count))
            return Refuse("the row has a quote that is not closed");
        // An unquoted comma in a name shows up here: Menu, top,Sony20,26,226,21 splits into 6
        // fields.
        if (count != 5)
            return Refuse("the row has " + timing::messages::Counted(count, "field", "fields")
                          + ", not the 5 of " + std::string(kHeader));
        // Set before the remaining checks, so a refusal from here on still carries the key's name.
        key_.name.assign(TrimSpacesTabsAndCr(fields_[0]));

        const std::string_view protocolName = TrimSpacesTabsAndCr(fields_[1]);
        const Protocol *protocol = nullptr;
        for (const Protocol &candidate : kProtocols)
            if (SameIgnoringCase(protocolName, candidate.name))
                protocol = &candidate;
        if (!protocol)
            return Refuse("the protocol " + Quoted(protocolName)
                          + " is not Sony12, Sony15 or Sony20");

        static constexpr std::array<std::string_view, 3> kNames {"device", "subdevice", "function"};
        std::array<long, 3> values {};
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The three numbers follow the name and the protocol, hence the offset of 2.
            const auto value = ReadInteger(fields_[i + 2]);
            if (!value)
                return Refuse("the " + std::string(kNames[i]) + " " + Quoted(fields_[i + 2])
                              + " is not a whole number");
            values[i] = *value;
        }
        auto [device, subdevice, function] = values;
        // -1 is the CSV's "none", for the protocols without a subdevice; a
        // Sony20 key has one.
        if (subdevice == -1 && protocol->subdeviceMax == 0)
            subdevice = 0;
        const std::string name(protocol->name);
        const auto outOfRange = [&](std::string_view what, long value, long max) {
            return "the " + std::string(what) + " " + std::to_string(value)
                + " is out of range for " + name + ": it is 0 to " + std::to_string(max);
        };
        // These checks also guard the casts to unsigned below, where a negative number would wrap
        // to a huge one.
        if (device < 0 || device > protocol->deviceMax)
            return Refuse(outOfRange("device", device, protocol->deviceMax));
        if (subdevice < 0 || subdevice > protocol->subdeviceMax)
            return Refuse(protocol->subdeviceMax == 0
                              ? "the subdevice " + std::to_string(subdevice) + " is not -1: " + name
                                  + " has none"
                              : outOfRange("subdevice", subdevice, protocol->subdeviceMax));
        if (function < 0 || function > kFunctionMax)
            return Refuse(outOfRange("function", function, kFunctionMax));
        // Reached only when no check has refused the row. For Sony15, device 164 is 5 x 32 + 4: 4
        // in the device field, 5 in the second.
        key_.kind = ListedKey::Kind::Numbers;
        key_.key = conversion::KeyFromFrame(protocol->bits, unsigned(device), unsigned(subdevice),
                                            unsigned(function));
    }

    ListedKey key_;
    std::vector<std::string> fields_;
};

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    // The empty test must come first, as front() needs an element. Rows without a header bid 0,
    // though a Reader given them still reads them.
    return !firstLines.empty() && IsHeader(WithoutByteOrderMark(firstLines.front(), 1)) ? 100 : 0;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

} // namespace formats::irdb_csv
