/*
 * Turns key-script text into presses and back. pressOf maps one character with a switch, and
 * scriptPress gives the same answer from a table built at compile time. parseScript walks the text
 * one UTF-8 character at a time, skips white space and stops at the first character that is not a
 * press. appendScript writes each press's token, with single spaces between them.
 */
#include "core/key_script.h"

#include <algorithm>
#include <array>

#include "codes/euckr.h"

namespace kp {

std::optional<Press> pressOf(char token) {
    switch (token) {
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        // The digit's value is the key code, so '7' gives 7.
        return Press{Action::Key, static_cast<KeyCode>(token - '0'), token};
    case '0': return Press{Action::Key, kZeroKey, token};
    case '*': return Press{Action::Key, kStarKey, token};
    case '#': return Press{Action::Key, kHashKey, token};
    case 'M': return Press{Action::Menu, 0, token};
    case 'C': return Press{Action::Cancel, 0, token};
    case 'T': return Press{Action::Timer, 0, token};
    case 'R': return Press{Action::Reset, 0, token};
    default: return std::nullopt;
    }
}

namespace {

// Indexed by the character's byte. Entries left at their default have token 0, which scriptPress
// reads as no press. Action defaults to Key, so only M, C, T and R set it.
constexpr auto kPressTable = [] {
    std::array<Press, 128> table{};
    for (char token : std::string_view("1234567890*#MCTR")) {
        Press& p = table[static_cast<unsigned char>(token)];
        p.token = token;
        if (token >= '1' && token <= '9') p.key = static_cast<KeyCode>(token - '0');
        else if (token == '0') p.key = kZeroKey;
        else if (token == '*') p.key = kStarKey;
        else if (token == '#') p.key = kHashKey;
        else p.action = token == 'M' ? Action::Menu : token == 'C' ? Action::Cancel : token == 'T' ? Action::Timer : Action::Reset;
    }
    return table;
}();

}  // namespace

const Press* scriptPress(char token) {
    const auto c = static_cast<unsigned char>(token);
    // Bytes 128 and above fall outside the table and give nullptr.
    return c < kPressTable.size() && kPressTable[c].token != 0 ? &kPressTable[c] : nullptr;
}

ParsedScript parseScript(std::string_view utf8) {
    ParsedScript out;
    out.presses.reserve(utf8.size());
    std::size_t position = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // Counts characters, not bytes, from 1, and skipped white space is counted too.
        ++position;
        // A sequence cut short at the end is clamped to the bytes left, so the error's substring
        // stays inside the view.
        const std::size_t len = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        if (len == 1 && isScriptSpace(utf8[i])) { ++i; continue; }
        // Every multibyte character is reported as an error.
        const auto press = len == 1 ? pressOf(utf8[i]) : std::nullopt;
        if (!press) {
            out.error = CharacterError{std::string(utf8.substr(i, len)), position};
            return out;
        }
        out.presses.push_back(*press);
        i += len;
    }
    return out;
}

std::string writeScript(const std::vector<Press>& presses) {
    std::string out;
    appendScript(presses, out);
    return out;
}

void appendScript(const std::vector<Press>& presses, std::string& out) {
    if (presses.empty()) return;
    // Written in place: a script of a long line has millions of tokens.
    std::size_t at = out.size();
    // n presses take n tokens and n−1 spaces, so 3 presses give 5 characters, as in "1 2 3". The
    // first token goes straight after any existing text, with no space before it.
    out.resize(at + presses.size() * 2 - 1, ' ');
    for (const Press& press : presses) {
        out[at] = press.token;
        at += 2;
    }
}

}  // namespace kp
