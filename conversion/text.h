// The conversion core: pure functions on texts that turn a Pronto discrete code
// or typed decimal numbers into the code line of a Sony PC-programmable remote.
//
// Nothing in this folder depends on Qt or on the window; it uses the standard
// library only, so any front end (the window, a test, a benchmark, a fuzzer)
// calls the same code.
//
// Every value is a text. Texts are held as UTF-32 so that a position is a
// Unicode character (a code point): a word of a Pronto text copied from a web
// page with non-breaking spaces between the words starts where it would with
// plain spaces. The window hands its boxes over as QString::toStdU32String().
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

using Text = std::u32string;
using TextView = std::u32string_view;

// A text of at most N characters, held in place: the words and bit groups of
// a code are short and many, and holding them this way keeps a conversion
// free of allocations until its results are written out.
template <std::size_t N> class FixedText
{
public:
    static constexpr std::size_t kCapacity = N;

    FixedText() = default;
    // The first N characters of text, or all of it when shorter.
    explicit FixedText(TextView text) { assign(text); }

    void assign(TextView text)
    {
        if (text.size() >= N) { // the usual case: one fixed-size copy
            for (std::size_t i = 0; i < N; ++i)
                chars_[i] = text[i];
            size_ = N;
            return;
        }
        size_ = text.size();
        for (std::size_t i = 0; i < size_; ++i)
            chars_[i] = text[i];
    }

    [[nodiscard]] TextView view() const { return {chars_.data(), size_}; }
    operator TextView() const { return view(); }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::size_t size() const { return size_; }

    friend bool operator==(const FixedText &a, const FixedText &b) { return a.view() == b.view(); }
    friend bool operator==(const FixedText &text, TextView other) { return text.view() == other; }

private:
    std::array<char32_t, N> chars_ {};
    std::size_t size_ = 0;
};

// A blank: Unicode's white space. ASCII's (space, tab, the line breaks,
// vertical tab, form feed), U+0085, the no-break spaces, the typographic
// spaces (U+2000 to U+200A, U+205F, U+3000), U+1680 and the line and
// paragraph separators: what a code copied from a web page or a word
// processor holds between its words. Every layer's blanks are these.
[[nodiscard]] constexpr bool IsBlank(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U'\u0085':
    case U'\u00A0':
    case U'\u1680':
    case U'\u2028':
    case U'\u2029':
    case U'\u202F':
    case U'\u205F':
    case U'\u3000':
        return true;
    default:
        return c >= U'\u2000' && c <= U'\u200A';
    }
}

// The same of one byte of a UTF-8 text: only an ASCII byte is a blank by
// itself (utf8.h has the longer ones).
[[nodiscard]] constexpr bool IsAsciiBlank(char c)
{
    // Tested directly, as a list's every line is, and checked against IsBlank.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
static_assert([] {
    for (int c = 0; c < 256; ++c)
        if (IsAsciiBlank(char(c)) != (c < 0x80 && IsBlank(char32_t(c))))
            return false;
    return true;
}());

// A control character of ASCII: U+0000 to U+001F and DEL. A name or a quote
// written out carries none as it stands, so that it can neither break a line
// nor send escape sequences to a terminal.
[[nodiscard]] constexpr bool IsAsciiControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The same of one byte of a UTF-8 text: no byte of a longer character is one.
[[nodiscard]] constexpr bool IsAsciiControlByte(char c)
{
    return IsAsciiControl(static_cast<unsigned char>(c));
}

// The characters past ASCII that break a line or drive a terminal as an
// ASCII control character does: the C1 controls (NEL among them) and the
// line and paragraph separators. A quote or a cell written out carries none
// of them either.
[[nodiscard]] constexpr bool IsControlPastAscii(char32_t c)
{
    return (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// Printable ASCII, the space among it: what a file that takes ASCII alone
// (a Flipper name, a JSON string kept as it is) holds as it stands.
[[nodiscard]] constexpr bool IsPrintableAscii(char32_t c)
{
    return c < 0x80 && !IsAsciiControl(c);
}
[[nodiscard]] constexpr bool IsPrintableAsciiByte(char c)
{
    return IsPrintableAscii(static_cast<unsigned char>(c));
}
// A byte of a longer character, a negative char, is neither.
static_assert([] {
    for (int c = 0; c < 256; ++c)
        if (IsAsciiControlByte(char(c)) != (c < 0x80 && IsAsciiControl(char32_t(c)))
            || IsPrintableAsciiByte(char(c)) != (c < 0x80 && IsPrintableAscii(char32_t(c))))
            return false;
    return !IsAsciiControl(U'\u0085') && !IsPrintableAscii(U'\u00E9');
}());

// The blanks around a typed number (a count, a decimal entry) are fewer:
// space, tab and no-break space. An entry is one line, so a line break in it
// is something typed wrongly, not a blank to pass over.
[[nodiscard]] constexpr bool IsBlankAroundTypedNumber(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

// The text without the blanks around a typed number at either end.
[[nodiscard]] TextView TrimBlanks(TextView text);

// The text written last character first; used for the SIRC groups, which are
// sent least significant bit first.
[[nodiscard]] Text Reverse(TextView text);

// The same for a short text held in place, without allocating.
template <std::size_t N> [[nodiscard]] FixedText<N> Reverse(const FixedText<N> &text)
{
    std::array<char32_t, N> reversed;
    const TextView view = text.view();
    for (std::size_t i = 0; i < view.size(); ++i)
        reversed[i] = view[view.size() - 1 - i];
    return FixedText<N>(TextView(reversed.data(), view.size()));
}

// A plain ASCII text (a message, a constant) as a Text.
[[nodiscard]] Text FromAscii(std::string_view ascii);

} // namespace conversion
