#pragma once
// What a way of typing costs: key presses, pauses and lateness, as one number.

#include <compare>
#include <cstdint>
#include <limits>

namespace kp::keysearch {

// Fewest key presses first, then fewest pauses (T), then a key pressed as late as it can be: the
// "#" for a syllable just before it, not five words ahead. The last is the sum, over the
// characters, of the presses and pauses made by the time each is shown. A cost holds the three
// as fields of one number (each kept well inside its field), compared as a whole.
using Cost = std::uint64_t;
constexpr int kFieldBits = 21;
constexpr Cost kPress = Cost{1} << (2 * kFieldBits);
constexpr Cost kPause = Cost{1} << kFieldBits;
constexpr Cost kSlack = 2 * kPress - 1;  // one key press more, whatever the pauses and the order
// No character takes this many presses; reaching it means the next character cannot be shown.
constexpr Cost kGiveUp = 24 * kPress;
constexpr Cost kUnreached = std::numeric_limits<Cost>::max();
constexpr int kBias = 1 << 16;  // keeps each field of a cost positive

// What a way costs more than the cheapest way to the same character: presses, pauses, lateness.
struct Extra {
    std::int16_t presses = 0, pauses = 0, lateness = 0;
    friend auto operator<=>(const Extra&, const Extra&) = default;
};
// The difference in lateness is kept within this: beyond it, ways are far apart anyway.
constexpr int kLatenessSpan = 12;

inline Cost costOf(Extra e) {
    return (static_cast<Cost>(e.presses + kBias) << (2 * kFieldBits)) +
           (static_cast<Cost>(e.pauses + kBias) << kFieldBits) + static_cast<Cost>(e.lateness + kBias);
}
inline Extra extraOf(Cost c) {
    constexpr Cost mask = (Cost{1} << kFieldBits) - 1;
    return {static_cast<std::int16_t>(static_cast<int>(c >> (2 * kFieldBits)) - kBias),
            static_cast<std::int16_t>(static_cast<int>((c >> kFieldBits) & mask) - kBias),
            static_cast<std::int16_t>(static_cast<int>(c & mask) - kBias)};
}

}  // namespace kp::keysearch
