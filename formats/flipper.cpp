#include "formats/flipper.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/utf8.h"
#include "formats/name_set.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>

namespace formats::flipper {

namespace {

using conversion::SircKey;

// The Sony protocols of the Flipper's infrared library, with the widths its
// encoders take; a value with bits outside them is refused on loading. The
// command is the frame's function and the address every bit after it.
struct Protocol
{
    std::string_view name;
    int bits;
    unsigned addressMask;
    unsigned commandMask;
};
constexpr unsigned Mask(int width)
{
    return (1u << width) - 1;
}
constexpr unsigned kCommandMask = Mask(conversion::sirc::kFunctionWidth);
constexpr unsigned AddressMask(int bits)
{
    return Mask(bits - conversion::sirc::kDeviceShift);
}
// Flipper's name for each variant, in the table's order
// (conversion/sirc_frame.h). The address: SIRC's the device, 5 bits; SIRC15's
// the frame's device, 8 bits; SIRC20's the device (5 bits) + 32 x subdevice
// (8 bits).
constexpr std::array<std::string_view, conversion::sirc::kVariants.size()> kProtocolNames {
    "SIRC", "SIRC15", "SIRC20"};
constexpr auto kProtocols = [] {
    std::array<Protocol, conversion::sirc::kVariants.size()> protocols {};
    for (const conversion::sirc::Variant &variant : conversion::sirc::kVariants)
        protocols[IndexOf(variant)] = {kProtocolNames[IndexOf(variant)], variant.bits,
                                       AddressMask(variant.bits), kCommandMask};
    return protocols;
}();
static_assert(kProtocols[0].addressMask == 0x1F && kProtocols[1].addressMask == 0xFF
              && kProtocols[2].addressMask == 0x1FFF && kCommandMask == 0x7F);

const Protocol *FindProtocol(std::string_view name)
{
    for (const Protocol &protocol : kProtocols)
        if (protocol.name == name)
            return &protocol;
    return nullptr;
}

const Protocol &ProtocolOf(int bits)
{
    const conversion::sirc::Variant *variant = conversion::sirc::VariantOf(bits);
    return variant ? kProtocols[IndexOf(*variant)] : kProtocols.back();
}

// In whole bytes, as the file writes them: 0x1F, 0x01FF.
std::string Hex(unsigned value)
{
    std::string hex = "0x";
    conversion::AppendHex(value, 1, hex);
    if (hex.size() % 2)
        hex.insert(2, 1, '0');
    return hex;
}

// Four hex bytes, least significant first: "5A 1C 00 00" is 0x1C5A.
std::optional<std::uint32_t> FourBytes(std::string_view text)
{
    std::uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte) {
        const std::string_view word = NextWord(text);
        const auto digits = conversion::ReadHex(word, 2);
        if (word.size() != 2 || !digits)
            return std::nullopt;
        value |= *digits << (8 * byte);
    }
    if (!TrimSpacesAndTabs(text).empty())
        return std::nullopt;
    return value;
}

bool StartsLikeSony(std::string_view name)
{
    return SameIgnoringCase(name.substr(0, 4), "sirc")
        || SameIgnoringCase(name.substr(0, 4), "sony");
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    bool named = false;
    std::size_t number = 0;
    for (std::string_view line : firstLines) {
        line = WithoutByteOrderMark(line, ++number);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (TrimSpacesAndTabs(line).empty() || line.starts_with('#'))
            continue;
        if (line.starts_with("Filetype:")) {
            const std::string_view kind = TrimSpacesAndTabs(line.substr(9));
            return kind == kSignalsFile || kind == kLibraryFile ? 100 : 0;
        }
        if (line.starts_with("name:"))
            named = true;
        else if (named && (line == "type: parsed" || line == "type: raw"))
            return 60;
    }
    return 0;
}

// '#' is a comment only as a line's first character, as the firmware reads it.
bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    return IsBlankOrCommentFirst(WithoutByteOrderMark(line, number));
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    if (PassesOver(line, number))
        return;
    std::string withoutCr; // not kept: a line of any length leaves nothing behind
    line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);

    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        std::string fault = Quoted(line) + " is not a \xE2\x80\x9Ckey: value\xE2\x80\x9D line";
        if (inBlock_) { // the block's key is reported at its name: say which line
            if (!fault_)
                fault_ = "line " + std::to_string(number) + ": " + fault;
        } else {
            key_ = ListedKey {};
            key_.line = number;
            Refuse(std::move(fault));
            sink.Key(key_);
        }
        return;
    }
    const std::string_view key = line.substr(0, colon);
    const std::string_view value = TrimSpacesAndTabs(line.substr(colon + 1));
    if (key == "name") {
        End(sink);
        Start(value, number);
    } else if (inBlock_) {
        Take(key, value);
    } else if (key == "Filetype" && value != kSignalsFile && value != kLibraryFile) {
        key_ = ListedKey {};
        key_.line = number;
        Refuse(Quoted(value) + " is a Flipper file of another kind, not of IR signals");
        sink.Key(key_);
    }
}

// A line of a block is its block's fault, said at the block's name as any
// other; a name line that cannot be read starts a block refused for it.
void Reader::Unreadable(std::string_view line, std::size_t number, std::string reason,
                        KeySink &sink)
{
    if (WithoutByteOrderMark(line, number).starts_with("name:")) {
        End(sink);
        Start({}, number);
        fault_ = std::move(reason);
    } else if (inBlock_) {
        if (!fault_)
            fault_ = "line " + std::to_string(number) + ": " + reason;
    } else {
        FormatReader::Unreadable(line, number, std::move(reason), sink);
    }
}

void Reader::Finish(KeySink &sink)
{
    End(sink);
}

void Reader::Start(std::string_view name, std::size_t number)
{
    inBlock_ = true;
    fault_.reset();
    dataFault_.reset();
    for (Value *value : {&type_, &protocol_, &address_, &command_, &frequency_, &data_})
        value->seen = false;
    key_.name.assign(name);
    key_.line = number;
    key_.origin.clear();
    key_.kind = ListedKey::Kind::Refused;
    key_.key = {};
    key_.signal.carrierHz = 0;
    key_.signal.once.clear();
    key_.signal.repeat.clear();
    key_.text.clear();
}

void Reader::Take(std::string_view key, std::string_view value)
{
    Value *target = key == "type" ? &type_
        : key == "protocol"       ? &protocol_
        : key == "address"        ? &address_
        : key == "command"        ? &command_
        : key == "frequency"      ? &frequency_
        : key == "data"           ? &data_
                                  : nullptr;
    if (target && !target->seen) {
        target->seen = true;
        // The timings are read as they come rather than kept as text, so
        // that a data line of any length holds no more than kMaxTimings.
        if (target == &data_)
            ReadData(value);
        else
            target->text.assign(value);
    }
}

void Reader::ReadData(std::string_view rest)
{
    dataFault_.reset();
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        const std::optional<std::uint32_t> us = WholeNumber(word);
        if (!us)
            dataFault_ = "data holds " + Quoted(word) + ", not a number of microseconds";
        else if (key_.signal.once.size() == kMaxTimings)
            dataFault_ = "data holds more than " + std::to_string(kMaxTimings)
                + " timings, more than the Flipper holds";
        if (dataFault_) {
            key_.signal.once.clear();
            return;
        }
        key_.signal.once.push_back(*us);
    }
}

void Reader::End(KeySink &sink)
{
    if (!inBlock_)
        return;
    inBlock_ = false;
    if (fault_)
        Refuse(std::move(*fault_));
    else
        MakeKey();
    if (key_.kind != ListedKey::Kind::Durations)
        key_.signal.once.clear(); // a data line in a block of another type
    sink.Key(key_);
}

void Reader::Refuse(std::string reason)
{
    key_.kind = ListedKey::Kind::Refused;
    key_.text = std::move(reason);
}

void Reader::MakeKey()
{
    if (!type_.seen)
        Refuse("the key has no type");
    else if (type_.text == "parsed")
        MakeParsedKey();
    else if (type_.text == "raw")
        MakeRawKey();
    else
        Refuse("type " + Quoted(type_.text) + " is neither parsed nor raw");
}

void Reader::MakeParsedKey()
{
    if (!protocol_.seen || protocol_.text.empty())
        return Refuse("the key has no protocol");
    const Protocol *protocol = FindProtocol(protocol_.text);
    if (!protocol) {
        if (StartsLikeSony(protocol_.text))
            return Refuse(ProtocolName(protocol_.text)
                          + " is not a protocol the Flipper knows: its Sony keys are SIRC, "
                            "SIRC15 and SIRC20, written as here");
        return Refuse(NotASonyKey(protocol_.text));
    }
    if (!address_.seen)
        return Refuse("the key has no address");
    if (!command_.seen)
        return Refuse("the key has no command");
    const std::optional<std::uint32_t> address = FourBytes(address_.text);
    if (!address)
        return Refuse("address " + Quoted(address_.text) + " is not four hex bytes");
    const std::optional<std::uint32_t> command = FourBytes(command_.text);
    if (!command)
        return Refuse("command " + Quoted(command_.text) + " is not four hex bytes");
    if (*address & ~protocol->addressMask)
        return Refuse("address is out of range: " + std::string(protocol->name) + " takes 0x00 to "
                      + Hex(protocol->addressMask) + ", not " + Hex(*address));
    if (*command & ~protocol->commandMask)
        return Refuse("command is out of range: " + std::string(protocol->name) + " takes 0x00 to "
                      + Hex(protocol->commandMask) + ", not " + Hex(*command));

    key_.kind = ListedKey::Kind::Numbers;
    key_.key = conversion::KeyOfFrameBits(protocol->bits,
                                          *command | *address << conversion::sirc::kDeviceShift);
}

void Reader::MakeRawKey()
{
    if (!data_.seen)
        return Refuse("the raw key has no data");
    if (frequency_.seen) {
        const std::optional<std::uint32_t> hz = WholeNumber(frequency_.text);
        if (!hz) {
            key_.signal.once.clear();
            return Refuse("frequency " + Quoted(frequency_.text) + " is not a number of Hz");
        }
        key_.signal.carrierHz = *hz;
    }
    if (dataFault_)
        return Refuse(std::move(*dataFault_));
    if (key_.signal.once.empty())
        return Refuse("the raw key's data is empty");
    key_.kind = ListedKey::Kind::Durations;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// The name as a Flipper file holds it: printable ASCII, no blanks at its
// ends. Each character outside printable ASCII becomes '_'.
std::string PrintableName(std::string_view utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), conversion::IsPrintableAsciiByte))
        return std::string(TrimSpacesAndTabs(utf8));
    conversion::Text text;
    std::string name;
    if (conversion::DecodeUtf8(utf8, text)) {
        for (char c : utf8)
            name += conversion::IsPrintableAsciiByte(c) ? c : '_';
    } else {
        for (char32_t c : text)
            name += conversion::IsPrintableAscii(c) ? char(c) : '_';
    }
    return std::string(TrimSpacesAndTabs(name));
}

} // namespace

namespace {

class Writer final : public KeyWriter
{
public:
    void Key(const NamedKey &key, WriteResult &out) override
    {
        Start(out);
        ++count_;
        if (FitsItsFrame(key.key)) {
            // Every name as it will stand before any is made unique, so that
            // a name made unique does not take one that a later key has.
            std::string printable = PrintableName(key.name);
            if (printable.empty())
                printable = "Key " + std::to_string(count_);
            const auto [state, first] = names_of_.Add(printable);
            // Until a name comes again each key is written as it comes,
            // under its own name; from then on, every key waits for the end,
            // when every name the list gives is known.
            if (first && kept_.empty()) {
                Write(key.name, printable, state, key.key, key.place, out);
                return;
            }
        } else if (kept_.empty()) {
            out.changes.push_back(LeftOut(key));
            return;
        }
        if (kept_.empty())
            firstKept_ = count_;
        kept_.push_back(givenNames_.Add(key.name));
        keys_.push_back(key.key);
        places_.push_back(key.place);
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        Start(out);
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            const std::string_view name = givenNames_.Name(kept_[i]);
            const conversion::SircKey key = keys_[i];
            if (!FitsItsFrame(key)) {
                SayOfKeyGiven(places_[i], LeftOut({std::string(name), key, {}}), out);
                if (drain)
                    drain(out);
                continue;
            }
            std::string printable = PrintableName(name);
            if (printable.empty())
                printable = "Key " + std::to_string(firstKept_ + i);
            Write(name, printable, *names_of_.Find(printable), key, places_[i], out);
            if (drain)
                drain(out);
        }
    }

private:
    void Start(WriteResult &out)
    {
        if (!headerWritten_)
            out.text += "Filetype: IR signals file\nVersion: 1\n";
        headerWritten_ = true;
    }

    // The key under its printable name, made unique where a key is written
    // under it already.
    void Write(std::string_view given, const std::string &printable, NameSet::Id state,
               const conversion::SircKey &key, std::uint64_t place, WriteResult &out)
    {
        std::string name = printable;
        std::string why;
        if (name != given)
            why = given.empty() ? "it had no name"
                                : "a Flipper name is printable ASCII with no blanks at its ends";
        if (names_of_.Marked(state)) {
            // Every number below the one a name's last copy took is
            // taken, and stays so: the next copy starts from there.
            int next = names_of_.Number(state, 2);
            for (;; ++next) {
                std::string other = printable + " " + std::to_string(next);
                if (!names_of_.Contains(other)) {
                    name = std::move(other);
                    break;
                }
            }
            names_of_.SetNumber(state, next);
            why += why.empty() ? "" : ", and ";
            why += "the Flipper tells a remote's buttons apart by name";
            names_of_.Mark(names_of_.Add(name).first);
        } else {
            names_of_.Mark(state);
        }
        if (!why.empty())
            SayOfKeyGiven(place, Quoted(given) + " written as " + Quoted(name) + ": " + why, out);

        const ParsedSignal signal = ParsedSignalOf(key);
        out.text += "# \nname: ";
        out.text += name;
        out.text += "\ntype: parsed\nprotocol: ";
        out.text += signal.protocol;
        out.text += "\naddress: ";
        AppendFourBytes(signal.address, out.text);
        out.text += "\ncommand: ";
        AppendFourBytes(signal.command, out.text);
        out.text += '\n';
    }

    bool headerWritten_ = false;
    std::size_t count_ = 0;
    // Every name taken, by a key's own or by one made unique, marked once a
    // key is written under it, with the number its next copy tries first.
    NameSet names_of_;
    // The keys from the first whose name came again, in the order given.
    NameStore givenNames_;
    std::deque<NameStore::Id> kept_;
    KeptKeys keys_;
    std::deque<std::uint64_t> places_;
    std::size_t firstKept_ = 0; // the first's place among all keys
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter()
{
    return std::make_unique<Writer>();
}

WriteResult Write(std::span<const NamedKey> keys)
{
    Writer writer;
    return WriteAll(writer, keys);
}

ParsedSignal ParsedSignalOf(const conversion::SircKey &key)
{
    return {ProtocolOf(key.bits).name, conversion::FrameBits(key) >> conversion::sirc::kDeviceShift,
            key.function};
}

void AppendFourBytes(std::uint32_t value, std::string &out)
{
    for (int byte = 0; byte < 4; ++byte) {
        if (byte > 0)
            out += ' ';
        const auto digits = conversion::HexByte(value >> (8 * byte));
        out.append(digits.data(), digits.size());
    }
}

} // namespace formats::flipper
