// The remotes' own code lines: the text file in which a Sony PC-programmable
// remote's software keeps a device's keys, one twenty-digit line a key:
//
//   01 01 00 0000 15 00000003     (written without the spaces)
//   |  |  |  |    |  the model's suffix: 00000003 NX7000, 00000083 AX4000,
//   |  |  |  |    |  00000081 AX1400
//   |  |  |  |    function
//   |  |  |  always 0000
//   |  |  second device field (15 bits: the device's upper 3 bits; 20 bits:
//   |  |  the extended field; 12 bits: 00)
//   |  device (the low 5 bits)
//   bits code: 01, 02, 03 for 12, 15, 20 bits
//
// Two layouts: "codes", the code lines alone, and "names-and-codes", each
// line the key's name, a tab and its code line. The reader takes both, and
// both in one file; blank lines and lines whose first non-blank character is
// '#' are skipped. Digits are read in either case and written in upper case.
#pragma once

#include "conversion/pc_code.h"
#include "conversion/result.h"
#include "conversion/sirc_key.h"
#include "formats/listed_key.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formats::code_lines {

// The models are the core's, by the names this format has used for them.
using Model = conversion::RemoteModel;
inline constexpr const std::array<Model, 3> &kModels = conversion::kRemoteModels;

inline constexpr std::size_t kCodeLineDigits = conversion::kCodeLineLength;

// A code line read: its model (one of kModels) and its key.
struct CodeLineKey
{
    const Model *model = nullptr;
    conversion::SircKey key;

    friend bool operator==(const CodeLineKey &, const CodeLineKey &) = default;
};

// True when text is twenty hexadecimal digits, of either case, and nothing
// else: what a code line looks like, whether or not a model uses it.
[[nodiscard]] bool HasCodeLineShape(std::string_view text);

// The model and key of a code line, or why no model uses it, as a sentence
// that stands alone ("The code line's bits code is 04, not 01, 02 or 03 (12,
// 15 or 20 bits)."). A text without the shape of a code line is refused too.
[[nodiscard]] conversion::Result<CodeLineKey, std::string> ReadCodeLine(std::string_view text);

// What the main window says of a code line pasted where a Pronto text goes.
struct CodeLineDescription
{
    std::optional<CodeLineKey> key; // absent when no model uses such a line
    // "an NX7000 code line: Sony 12, device 1, function 21", the key named
    // as every message names one (conversion::KeyName), or, without a key,
    // why no model uses the line, as ReadCodeLine says it.
    std::string sentence;
    std::string name; // the key's name before a tab, as a names-and-codes line has it
};

// The description of text, blanks around it allowed, a name and a tab before
// it too (as the reader takes a line); nothing when text does not have the
// shape of a code line (a Pronto text, say), so that the caller goes on
// reading it as what it is.
[[nodiscard]] std::optional<CodeLineDescription> DescribeCodeLine(std::string_view text);

// The variant the main window names a bit count by: "Sony 12" ...
using conversion::VariantName;

// How sure the file is a list of code lines, from 0 to 100, by its first
// non-blank, non-comment lines: 95 when each of them is a code line that a
// model uses (with or without a name and a tab), less when only some are.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

// Each line that is not blank or a comment gives one key: Kind::Numbers,
// with the name before the tab (blanks around it dropped) and the model's
// name as origin, or Kind::Refused with the reason.
class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;

private:
    ListedKey key_;
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

enum class Layout {
    Codes, // the code lines alone
    NamesAndCodes, // name, tab, code line
};

struct WriteOptions
{
    Layout layout = Layout::Codes;
    std::size_t model = 0; // in kModels; must be below kModels.size()
};

// Each key's line, in the order given, each ending in LF. A key whose fields
// do not fit its frame is left out, and said so in changes. In names and
// codes, a name is written on one line with no blanks around it and not
// starting with '#' (which would make it a comment); each name changed to be
// so is said once.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys, const WriteOptions &options = {});

} // namespace formats::code_lines
