#pragma once
// The computer keys that press phone keys while practising, the window's and the page's alike;
// none with Ctrl, Alt or Meta. A key is named as a browser names it: the character it types, a
// letter as its capital, or the name of a key that types none ("Backspace").

#include <optional>
#include <string_view>

#include "core/key_script.h"

namespace kp::practice {

struct KeyboardKey {
    std::string_view name;
    char token;  // in the key-script language
};
inline constexpr KeyboardKey kKeyboardKeys[] = {
    {"0", '0'}, {"1", '1'}, {"2", '2'}, {"3", '3'}, {"4", '4'},
    {"5", '5'}, {"6", '6'}, {"7", '7'}, {"8", '8'}, {"9", '9'},  // digits, keypad too
    {"*", '*'},                                                  // * (keypad * too)
    {"#", '#'},                                                  // #
    {"/", '#'},                                                  // the keypad has no #: its / stands in
    {"M", 'M'},                                                  // menu
    {"+", 'M'},                                                  // keypad +: menu
    {"C", 'C'},                                                  // cancel
    {"Backspace", 'C'},                                          // cancel
};

// The phone key that a computer key presses, by the key's name (a small letter as its capital);
// none for any other key.
inline std::optional<Press> pressOfKeyboardKey(std::string_view name) {
    const auto smallOf = [](std::string_view capital, std::string_view small) {
        return capital.size() == 1 && small.size() == 1 && capital[0] >= 'A' && capital[0] <= 'Z' &&
               small[0] == capital[0] - 'A' + 'a';
    };
    for (const KeyboardKey& k : kKeyboardKeys)
        if (k.name == name || smallOf(k.name, name)) return pressOf(k.token);
    return std::nullopt;
}

}  // namespace kp::practice
