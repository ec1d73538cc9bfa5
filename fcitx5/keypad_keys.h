#pragma once
// Which keys of a computer keyboard press which of the phone's keys: the numeric keypad, which
// has the phone's twelve keys in the phone's shape, and, when the user asks for it, the digit row
// and * # of the main keyboard.

#include <array>

#include <fcitx-utils/keysym.h>

#include "core/key_script.h"

namespace kp::fcitx5 {

struct KeypadKey {
    FcitxKeySym sym;
    char token;         // the phone key, in the key-script language
    bool mainKeyboard;  // only with the main keyboard's keys switched on
};

inline constexpr std::array<KeypadKey, 26> kKeypadKeys = {{
    {FcitxKey_KP_1, '1', false},
    {FcitxKey_KP_2, '2', false},
    {FcitxKey_KP_3, '3', false},
    {FcitxKey_KP_4, '4', false},
    {FcitxKey_KP_5, '5', false},
    {FcitxKey_KP_6, '6', false},
    {FcitxKey_KP_7, '7', false},
    {FcitxKey_KP_8, '8', false},
    {FcitxKey_KP_9, '9', false},
    {FcitxKey_KP_0, '0', false},
    {FcitxKey_KP_Multiply, '*', false},
    {FcitxKey_KP_Divide, '#', false},    // the keypad has no #: the key beside *
    {FcitxKey_KP_Add, 'M', false},       // the menu key: the tall key at the side
    {FcitxKey_BackSpace, 'C', false},    // the cancel key, while something is in composition
    {FcitxKey_1, '1', true},
    {FcitxKey_2, '2', true},
    {FcitxKey_3, '3', true},
    {FcitxKey_4, '4', true},
    {FcitxKey_5, '5', true},
    {FcitxKey_6, '6', true},
    {FcitxKey_7, '7', true},
    {FcitxKey_8, '8', true},
    {FcitxKey_9, '9', true},
    {FcitxKey_0, '0', true},
    {FcitxKey_asterisk, '*', true},
    {FcitxKey_numbersign, '#', true},
}};

// The phone key of a key without modifiers, if it has one. With Num Lock off the keypad reports
// its other face (KP_End, KP_Down, …), which is no phone key and goes on to the program.
inline const KeypadKey* keypadKeyOf(FcitxKeySym sym, bool mainKeyboard) {
    for (const KeypadKey& k : kKeypadKeys)
        if (k.sym == sym && (mainKeyboard || !k.mainKeyboard)) return &k;
    return nullptr;
}

}  // namespace kp::fcitx5
