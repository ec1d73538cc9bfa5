#pragma once
// The explained form of a text in the learner's language: the same rows as explain() (the
// presses of the shortest script, each put in words from what the engine did), the words taken
// from one table per language.

#include <string>
#include <string_view>
#include <vector>

#include "howto/key_guide.h"

namespace kp {

enum class Language {
    English,  // as kemro-keys --explain prints it
    Korean,   // as the practice panel shows it
};

// Empty when the text is empty or has characters the phone cannot type.
std::vector<ExplainedChar> explain(std::string_view utf8, Language language);

// The form the help notebook teaches for a text, key by key: each syllable's jamo keys, "#"
// before a shifted consonant and a second vowel, "*" closing a syllable before the next Hangul
// character; a key the text is typed without as well is optional. Where no such form types the
// text, the shortest script, nothing optional. Empty when the text is empty or not typeable.
struct TaughtKey {
    Press key;
    bool optional = false;
    std::size_t character = 0;  // the character of the text it belongs to
};
std::vector<TaughtKey> taughtForm(std::string_view utf8);

// What one press does from a position, in the words of the explained form ("ㅗ", "받침 ㄹ",
// "다 완성, ㄷ").
std::string describePress(const Position& before, const Press& press, Language language);

}  // namespace kp
