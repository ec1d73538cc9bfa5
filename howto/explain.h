#pragma once
// The explained form of a text in the learner's language: the same rows as explain() (the
// presses of the shortest script, each put in words from what the engine did), the words taken
// from one table per language.

#include <cstddef>
#include <functional>
#include <memory>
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

// The explained form of a line read a piece at a time, as its script is found (see KeyStream):
// the rows are handed on in blocks of `blockChars` characters, so that memory does not grow
// with the line. A line of at most `blockChars` characters is one block and gets exactly the
// rows of explain(). In a longer line each block stands on its own: it is aligned by whoever
// prints it, and the help's form is checked from where the block starts (a key that may be left
// out at a block's end is left out only where the engine is then exactly as with it).
class ExplainStream {
public:
    static constexpr std::size_t kBlockChars = 4096;
    using Rows = std::function<void(std::vector<ExplainedChar>& block)>;
    ExplainStream(Language language, Rows rows, std::size_t blockChars = kBlockChars);
    ~ExplainStream();
    ExplainStream(const ExplainStream&) = delete;
    ExplainStream& operator=(const ExplainStream&) = delete;

    // The next characters of the line (EUC-KR, whole characters the phone types), then the
    // presses of its script now fixed, in order.
    void feed(std::string_view eucKr, const std::vector<Press>& presses);
    // The end of the line: its last rows. The next feed starts a new line, from a reset.
    void finish();
    // Also hands the help's form of each block, key by key, to `into` (the practice reads it).
    void keepTaughtForm(std::vector<TaughtKey>& into);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kp
