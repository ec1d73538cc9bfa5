#pragma once
// The key-script language: one character per press. 1–9 the digit keys, 0 the "0" key,
// * and #, M the menu key, C the cancel key, T one second without input, R the reset button.
// White space separates nothing and is skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/euckr.h"
#include "core/keys.h"

namespace kp {

enum class Action : unsigned char { Key, Menu, Cancel, Timer, Reset };

struct Press {
    Action action = Action::Key;
    KeyCode key = 0;  // for Action::Key: 1–12
    char token = 0;   // the script character

    friend bool operator==(const Press&, const Press&) = default;
};

struct ParsedScript {
    std::vector<Press> presses;
    std::optional<CharacterError> error;  // the first unknown character, if any
};

// The press of one script character, if it is one.
std::optional<Press> pressOf(char token);
// The same from a table, for replaying long scripts: nullptr for anything but a key.
const Press* scriptPress(char token);
// The white space that a script skips.
constexpr bool isScriptSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
ParsedScript parseScript(std::string_view utf8);
// The script character of a press; writeScript joins them with single spaces.
std::string writeScript(const std::vector<Press>& presses);
void appendScript(const std::vector<Press>& presses, std::string& out);

}  // namespace kp
