#pragma once
// The legends on the keys 1–9 and "0", taken from the engine's own tables: the consonant and
// the vowel that a key types, its shifted consonant and its Latin letters. So the picture can
// never teach other keys than the engine types.

#include <QString>

#include "core/keys.h"

namespace kp::ui::art {

struct KeyLegend {
    QString jamo;     // the consonant and the vowel: "ㄱㅜ"
    QString shifted;  // the shifted consonant: "ㄲ"; empty for "0", whose ㅎ has none
    QString letters;  // the letters in capitals, spaced: ". Q Z"; empty for "0", which types spaces
};

// The legend of a key; empty for "*", "#" and any other value.
KeyLegend legendOf(KeyCode key);

}  // namespace kp::ui::art
