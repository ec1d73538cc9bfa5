#pragma once
// Guidance toward a text while the phone is being typed on: the next key of a shortest way from
// wherever the phone stands, whether a key still leads there, how many presses are left; and the
// explained form of a text, key by key.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_script.h"
#include "engine/engine.h"

namespace kp {

// Where the phone stands: what a search needs of a live engine.
struct Position {
    State state;
    std::string text;              // the display text, EUC-KR: committed followed by pending
    std::size_t pendingBytes = 0;  // how many bytes at the end of `text` are the character in progress
    bool timerRunning = false;     // the English commit timer
};
Position positionOf(const Engine& engine, bool timerRunning);
// The position just after a reset (nothing typed, Hangul mode).
Position startPosition();

// A text to type from the state after a reset, and the ways to it from any position. "Reachable"
// means: from the position, some series of presses without the cancel key and the reset button
// ends with the display showing exactly the target. Answers are cached: once warm, a call costs
// a few microseconds, however long the text typed so far.
class KeyGuide {
public:
    explicit KeyGuide(std::string_view targetUtf8);
    ~KeyGuide();
    KeyGuide(KeyGuide&&) noexcept;
    KeyGuide& operator=(KeyGuide&&) noexcept;

    // False when the target has characters the phone cannot type; every position is then unreachable.
    bool typeable() const;
    // The target as EUC-KR bytes (empty when it is not typeable).
    const std::string& target() const;

    // The next press of a shortest way to the target (T: wait for the English commit timer);
    // nullopt when the display already shows the target or it is unreachable.
    std::optional<Press> nextKey(const Position& p);
    // Whether, after `key`, the target is still reachable. False for the cancel key and the reset
    // button, which are never part of such a way.
    bool leadsToTarget(const Position& p, Press key);
    // Key presses left on a shortest way after `key`; -1 when the target is then out of reach
    // (always for the cancel key and the reset button).
    int remainingAfter(const Position& p, Press key);
    // Key presses left on a shortest way (T, the pause, is not counted); 0 when done, -1 when unreachable.
    int remainingPresses(const Position& p);
    // The display shows exactly the target.
    bool done(const Position& p) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The explained form: one row per character of the text.
struct ExplainedKey {
    Press key;
    std::string what;  // UTF-8: "ㅇ", "ㅗ", "ㅏ → ㅘ", "* ends 코", "T", ...
};
struct ExplainedChar {
    std::string character;             // UTF-8
    std::vector<ExplainedKey> keys;    // the presses of the shortest script that belong to it
    std::string taughtForm;            // the help notebook's form ("8 5 # 3", optional keys in
                                       // parentheses); empty when it equals the shortest
};
// Empty when the text is empty or has characters the phone cannot type.
std::vector<ExplainedChar> explain(std::string_view utf8);

}  // namespace kp
