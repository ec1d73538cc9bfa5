#pragma once
// The explained form of a text in the learner's language: the same rows as explain() (the
// presses of the shortest script, each put in words from what the engine did), the words taken
// from one table per language.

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

}  // namespace kp
