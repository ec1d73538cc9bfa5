#pragma once
// "How do I type this?": a shortest key script that types a text on the phone from the state
// after a reset, found by trying keys on the engine itself.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/key_script.h"
#include "howto/typeable.h"

namespace kp {

struct KeySearchResult {
    std::vector<Press> presses;       // empty when `error` is set
    std::optional<CharacterError> error;  // the first character the phone cannot type
};

// Presses that count as key presses: every one but T, the pause that lets the English letter
// waiting for the timer be committed.
std::size_t keyPressCount(const std::vector<Press>& presses);

// Searches keep what they learn of the engine, so one KeySearch serves many texts faster.
class KeySearch {
public:
    KeySearch();
    ~KeySearch();
    KeySearch(const KeySearch&) = delete;
    KeySearch& operator=(const KeySearch&) = delete;

    // A script with the fewest key presses, then the fewest pauses, whose replay from a reset
    // leaves exactly `utf8` on the display. It uses no reset, never takes back a character it
    // has shown, and for each character follows the ways at most one press dearer than the
    // cheapest. Checked against every script of up to six presses.
    KeySearchResult keysFor(std::string_view utf8);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One search, for a single text.
KeySearchResult findKeys(std::string_view utf8);

}  // namespace kp
