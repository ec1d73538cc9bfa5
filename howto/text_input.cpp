/*
 * Turns UTF-8 text into the EUC-KR bytes the phone types, and describes what it cannot type. Each
 * line is decoded strictly, and one character is held back so that Hangul conjoining jamo can
 * compose. Every character then becomes bytes in the output or a report to TextProblems, with its
 * line and column. TextProblems names the first kNamed problems and counts untypeable characters
 * by kind for a summary. readText drives LineReader, while lastSafeCut and columnCount let a long
 * line be read in pieces with the same columns.
 */
#include "howto/text_input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "codes/euckr.h"
#include "codes/hangul_compose.h"
#include "howto/typeable.h"

namespace kp {
using Kind = TextProblems::Kind;
namespace {

// Both ends are inclusive, so {0x00A0, 0x00A0} holds exactly one code point.
struct Range {
    char32_t first, last;
};

template <std::size_t N>
bool inAny(char32_t c, const std::array<Range, N>& ranges) {
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

// Characters a terminal shows as nothing, or joins to the one before.
constexpr std::array<Range, 21> kInvisible = {{
    {0x00A0, 0x00A0}, {0x00AD, 0x00AD},  // no-break space, soft hyphen
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},  // combining marks
    {0x115F, 0x11FF}, {0xD7B0, 0xD7FF},  // Hangul fillers, vowels and finals that join the jamo before them
    {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F},  // spaces, joiners, direction marks
    {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFFA0, 0xFFA0},  // ideographic space, Hangul fillers
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFF},  // variation selectors, BOM, specials
    {0xE000, 0xF8FF}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},  // private use, tags
}};

// kindOf checks this table after kInvisible, so the fillers and joining jamo from U+115F to U+11FF
// count as invisible, not as Hangul.
constexpr std::array<Range, 4> kHangul = {{{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}}};

// kindOf tries this table only after the control, invisible and Hangul tests, so a code point in
// several tables takes the earlier kind.
constexpr std::array<Range, 10> kPunctuation = {{
    {0x0021, 0x007E}, {0x00A1, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x2010, 0x2BFF},
    {0x3001, 0x303F}, {0x3200, 0x33FF}, {0xFE30, 0xFE6F}, {0xFF01, 0xFF20}, {0x1F000, 0x1FAFF},
}};

// Both tables are indexed by Kind's value, so their order must follow the enum: Control,
// Invisible, Punctuation, Hangul, Other.
constexpr std::array<const char*, 5> kKindNames = {"control character", "invisible character",
                                                   "punctuation or symbol", "Hangul character the phone lacks",
                                                   "character of another script"};
constexpr std::array<const char*, 5> kKindPlurals = {"control characters", "invisible characters",
                                                     "punctuation marks and symbols",
                                                     "Hangul characters the phone lacks",
                                                     "characters of other scripts"};

std::string at(std::size_t line, std::size_t column) {
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The code point at `i` of strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF) and
// its length; length 0 when the byte at `i` starts no valid sequence.
std::pair<char32_t, std::size_t> decode(std::string_view s, std::size_t i) {
    // Callers keep i below s.size(), and the lead byte alone decides the sequence length.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len;
    char32_t c, min;
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are refused at once, because they could only start
    // overlong or out-of-range forms.
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2, c = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF) len = 3, c = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4) len = 4, c = b0 & 0x07, min = 0x10000;
    else return {0, 0};
    // A sequence cut off by the end of the view is reported invalid instead of being read past the
    // end.
    if (i + len > s.size()) return {0, 0};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {0, 0};
        // For the bytes ED 95 9C, c starts at 0xD, becomes 0x355 and then 0xD55C.
        c = (c << 6) | (b & 0x3F);
    }
    // The min test refuses overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, len};
}

bool asciiTypeable(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '.';
}

// The phone's form of each Hangul syllable (its two EUC-KR bytes, the first never below 0x80),
// or 0 where the phone cannot type it: looked up once for the many syllables of a text.
constexpr char32_t kFirstSyllable = 0xAC00, kLastSyllable = 0xD7A3;
// Built once, on the first call, by asking eucKrOfUnicode and phoneCanType about all 11,172
// syllables; later calls only index the table.
const std::array<std::uint16_t, kLastSyllable - kFirstSyllable + 1>& syllableForms() {
    static const auto forms = [] {
        std::array<std::uint16_t, kLastSyllable - kFirstSyllable + 1> f{};
        for (char32_t c = kFirstSyllable; c <= kLastSyllable; ++c) {
            const std::string euc = eucKrOfUnicode(c);
            if (euc.size() == 2 && phoneCanType(euc))
                f[c - kFirstSyllable] = static_cast<std::uint16_t>(static_cast<unsigned char>(euc[0]) << 8 | static_cast<unsigned char>(euc[1]));
        }
        return f;
    }();
    return forms;
}

// Appends the phone's form of one character, or reports it.
void take(char32_t c, std::size_t line, std::size_t column, std::string& out, TextProblems& problems) {
    // ASCII is decided without any conversion: letters, digits, space, '-' and '.' go out as
    // themselves, and every other ASCII character is reported.
    if (c < 0x80) {
        if (asciiTypeable(c)) out += static_cast<char>(c);
        else problems.untypeable(c, line, column);
        return;
    }
    // Syllables are looked up in the table instead of being converted one by one.
    if (c >= kFirstSyllable && c <= kLastSyllable) {
        if (const std::uint16_t form = syllableForms()[c - kFirstSyllable]) {
            const char bytes[2] = {static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)};
            out.append(bytes, 2);
        } else {
            problems.untypeable(c, line, column);
        }
        return;
    }
    // Any other character goes through EUC-KR conversion; an empty result means it has no EUC-KR
    // form, so it is reported.
    const std::string euc = eucKrOfUnicode(c);
    if (!euc.empty() && phoneCanType(euc)) out += euc;
    else problems.untypeable(c, line, column);
}

}  // namespace

// The column grows by one for each character, so every multi-byte character before the bad byte
// counts as one column.
std::optional<InvalidByte> firstInvalidByte(std::string_view bytes) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < bytes.size(); ++column) {
        const std::size_t len = decode(bytes, i).second;
        if (len == 0) return InvalidByte{static_cast<unsigned char>(bytes[i]), column};
        i += len;
    }
    return std::nullopt;
}

// Each name is cut at its first space, which leaves only the U+XXXX code. shown stays true only
// while every name carried a glyph. For example, "a\n" gives "U+0061 U+000A", while "ab" gives
// 'ab'.
std::string quoted(std::string_view utf8) {
    std::string names;
    bool shown = true;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, len] = decode(utf8, i);
        if (!names.empty()) names += ' ';
        if (len == 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "byte 0x%02X", static_cast<unsigned char>(utf8[i]));
            names += hex;
            shown = false;
            ++i;
            continue;
        }
        const std::string name = safeName(c);
        names += name.substr(0, name.find(' '));
        shown = shown && name.find(' ') != std::string::npos;
        i += len;
    }
    if (!shown) return names;
    std::string out = "'";
    out.append(utf8).push_back('\'');
    return out;
}

// The order of tests matters: C1 controls count as Control before any table is consulted, and the
// Hangul fillers count as Invisible before the Hangul test.
TextProblems::Kind kindOf(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return Kind::Control;
    if (inAny(c, kInvisible)) return Kind::Invisible;
    if (inAny(c, kHangul)) return Kind::Hangul;
    if (inAny(c, kPunctuation)) return Kind::Punctuation;
    return Kind::Other;
}

// Control and invisible characters get no glyph, so a message never writes one to the terminal.
std::string safeName(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = code;
    const Kind kind = kindOf(c);
    if (kind == Kind::Control || kind == Kind::Invisible) return out;
    out += " '";
    appendUtf8(out, c);
    return out + "'";
}

// Every untypeable character is counted by kind, but only the first kNamed problems of both sorts
// together get a message. The comparison uses the count before this problem, so the 21st problem
// is the first one left unnamed.
void TextProblems::untypeable(char32_t c, std::size_t line, std::size_t column) {
    ++kinds_[static_cast<std::size_t>(kindOf(c))];
    if (untypeable_++ + invalid_ < kNamed) named_.push_back("the phone cannot type " + safeName(c) + at(line, column));
}

// Invalid bytes share the kNamed budget but are not counted in kinds_, so they never appear in
// leftOut.
void TextProblems::invalidByte(unsigned char byte, std::size_t line, std::size_t column) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    if (untypeable_ + invalid_++ < kNamed) named_.push_back(std::string("invalid UTF-8: byte ") + hex + at(line, column));
}

std::vector<std::string> TextProblems::report() const {
    std::vector<std::string> out = named_;
    const std::size_t all = untypeable_ + invalid_;
    // For example, 25 problems with 20 named add the line "and 5 more".
    if (all > named_.size()) out.push_back("and " + std::to_string(all - named_.size()) + " more");
    return out;
}

// Only untypeable characters are counted, with kinds in enum order and singular or plural names.
// One control and two punctuation give "left out 3 characters the phone cannot type: 1 control
// character, 2 punctuation marks and symbols".
std::string TextProblems::leftOut() const {
    std::string out = "left out " + std::to_string(untypeable_) +
                      (untypeable_ == 1 ? " character" : " characters") + " the phone cannot type";
    const char* separator = ": ";
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        if (kinds_[k] == 0) continue;
        out += separator + std::to_string(kinds_[k]) + ' ' + (kinds_[k] == 1 ? kKindNames[k] : kKindPlurals[k]);
        separator = ", ";
    }
    return out;
}

std::size_t readTextLine(std::string_view utf8, std::size_t lineNumber, std::string& eucKr, TextProblems& problems,
                         std::size_t firstColumn) {
    // One character is held back until the next shows whether the two compose.
    char32_t held = 0;
    bool holding = false;
    // column starts one below firstColumn because it is incremented before each character is read.
    std::size_t heldColumn = 0, column = firstColumn - 1;
    for (std::size_t i = 0; i < utf8.size();) {
        ++column;
        const auto [c, len] = decode(utf8, i);
        // An invalid byte first flushes the held character, so the output and the reports stay in
        // text order; nothing composes across the bad byte.
        if (len == 0) {
            if (holding) take(held, lineNumber, heldColumn, eucKr, problems), holding = false;
            problems.invalidByte(static_cast<unsigned char>(utf8[i]), lineNumber, column);
            ++i;
            continue;
        }
        i += len;
        if (holding) {
            // composeHangul returns 0 when the pair does not compose. A composed result stays held
            // so that a further jamo can still join it, and it keeps the column of its first part.
            if (const char32_t composed = composeHangul(held, c)) {
                held = composed;
                continue;
            }
            take(held, lineNumber, heldColumn, eucKr, problems);
        }
        held = c, heldColumn = column, holding = true;
    }
    if (holding) take(held, lineNumber, heldColumn, eucKr, problems);
    // Returns the column after the last character: "ab" read from column 1 returns 3, and an empty
    // line returns firstColumn.
    return column + 1;
}

std::size_t columnCount(std::string_view utf8) {
    std::size_t columns = 0;
    // An invalid byte advances one byte and counts as one column, just as readTextLine counts it.
    for (std::size_t i = 0; i < utf8.size(); ++columns) i += std::max<std::size_t>(decode(utf8, i).second, 1);
    return columns;
}

std::size_t lastSafeCut(std::string_view utf8, std::size_t from) {
    // The scan runs backward from the last byte down to max(from, 1), so position 0 is never
    // returned as a cut and a result of 0 can mean there is none.
    for (std::size_t i = utf8.size(); i-- > std::max<std::size_t>(from, 1);) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) return i;
        if ((b & 0xC0) == 0x80) continue;  // inside a sequence
        const auto [c, len] = decode(utf8, i);
        // A lead byte that starts no valid sequence is passed over, and so is a valid character
        // that composesWithBefore says may join the one before it.
        if (len != 0 && !composesWithBefore(c)) return i;
    }
    return 0;
}

std::string readText(std::string_view utf8, TextProblems& problems) {
    std::string out;
    LineReader reader;
    std::size_t previousEnd = 0;  // the column of the line end after the previous line
    const auto line = [&](std::string_view text, std::size_t number) {
        // The line end before each line after the first is reported as U+000A at the closing
        // column of the line before it; nothing is written to the output for it.
        if (number > 1) problems.untypeable(U'\n', number - 1, previousEnd);
        previousEnd = readTextLine(text, number, out, problems);
    };
    reader.feed(utf8, line);
    // finish hands on the last line when it has no line end of its own.
    reader.finish(line);
    return out;
}

std::optional<std::string> typeableText(std::string_view utf8) {
    TextProblems problems;
    std::string euc;
    // The whole input is read as one line, so any line end is a control character and makes the
    // result nullopt, as does any invalid byte.
    readTextLine(utf8, 1, euc, problems);
    if (problems.any()) return std::nullopt;
    return euc;
}

}  // namespace kp
