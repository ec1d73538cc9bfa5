#pragma once
// What the benchmarks type: a Korean text, its Kemro key script (found by trying keys on the
// engine itself, then checked by replaying it), the same text as 2-set keystrokes for
// libhangul, and a Hangul-heavy key mix for the long replays.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_host.h"
#include "core/host.h"
#include "core/key_script.h"

namespace kp::bench {

// A Korean prose text of everyday words, Hangul syllables and spaces only, UTF-8.
std::string_view koreanText();

// The Kemro key script that types `utf8` (Hangul syllables of KS X 1001 and spaces) in Hangul
// mode from start-up, ending with the last syllable committed. Throws std::runtime_error if a
// character cannot be typed or if the replayed script does not give the text.
std::vector<Press> kemroScript(std::string_view utf8);

// The 2-set (dubeolsik) keystrokes of `utf8`, as the ASCII keys of a QWERTY keyboard; a space
// stays a space. Throws std::runtime_error for other characters than Hangul syllables and spaces.
std::string twoSetKeys(std::string_view utf8);

// Code points of a UTF-8 text.
std::u32string toUtf32(std::string_view utf8);

// A Hangul-heavy mix: the Korean text's script, with a digit run in number mode, an English
// word in small English mode and a few cancel keys, as one repeating pattern.
std::vector<Press> hangulHeavyMix();

}  // namespace kp::bench
