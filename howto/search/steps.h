#pragma once
// What the key search works with: ways, the sets they make, steps and regions.
//
// The words of the key search:
// - situation: what a press acts on, the engine's state, the character in progress and the
//   timer (situations.h); a press leads from one to another.
// - way: a way of showing the characters so far, where a step starts or ends: a situation,
//   whether the last character shown is still in progress, and what it costs more than the
//   cheapest way (`Way`).
// - step: from the ways of showing k characters, the ways of showing k + 1, each with the way it
//   started from and its presses. A step from one way (`WayStep`, way_steps.h) is found by a
//   search over the presses; a step from a set of ways (`Step`, set_steps.h) joins them.
// - set: the ways a step starts from, cheapest first (`WaySet`): prose comes back to the same
//   few, so a step is remembered by its set and its character.
// - region: the situations with nothing in progress reachable from an empty start, and every way
//   out of them (`Region`): the same whatever character is wanted, so found once.
// - trail: what a text's search keeps of its steps, a few bytes for each way, from which the
//   script is read back (walk.h).
// - walk: one text's search under way, fed a character at a time: its trail, and the script as
//   far as it is fixed (`Walk`).

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "howto/search/characters.h"
#include "howto/search/cost.h"
#include "howto/search/situations.h"

namespace kp::keysearch {

// A way of showing the characters so far, where a step starts or ends: a situation, whether the
// last character shown is still in progress, and what the way costs more than the cheapest.
struct Way {
    SituationId at = 0;
    std::int8_t offset = 0;  // characters committed minus characters shown: 0, or -1 when in progress
    Extra extra;
    friend bool operator==(const Way&, const Way&) = default;
};

// What a search may do: every press, pruning the ways that look hopeless (for a script from a
// reset); the same without the cancel key (for guidance, first); or every way without the cancel
// key, so that "no way" is exact (for guidance, when the first finds none).
enum class Rules : std::uint8_t { Pruned, PrunedWithoutCancel, Exhaustive };

struct WaySet {
    std::vector<Way> ways;  // cheapest first
    Rules rules = Rules::Pruned;
};

// From a set of ways, the ways of showing one character more: each with the way it started from
// (its index in the set) and its presses. A press that commits the character and leaves exactly
// the next one in progress is not followed (it would show two at once), so a step depends on the
// next character, but only where a press leaves one in progress that way: `nextMatters` lists
// those for a step worked out with kAnyNext, which holds for every other next character.
struct Step {
    struct Out {
        Way way;
        std::uint16_t from = 0;
        std::string_view presses;  // indices into kTokens, in the kept steps' list: read before another is worked out
    };
    std::vector<Out> outs;  // cheapest first; empty when the character cannot be shown
    std::uint32_t outSet = 0;
    std::vector<CharCode> nextMatters;
};

// The same from a single way, with nothing more to pay: what a press or pause adds up to.
struct WayStep {
    struct Out {
        SituationId at = 0;
        std::int8_t offset = 0;  // after the step: -1 or 0
        Cost cost = 0;           // key presses and pauses since the start of the step
        std::string presses;
    };
    std::vector<Out> outs;
    std::vector<CharCode> nextMatters;
};

// A step from a single way as it is remembered: its ways, their presses and its next characters
// each in a list shared by all such steps (a vector and strings for each would take twice the
// memory and an allocation apiece). See WaySteps::outsOf() and the others.
struct KeptOut {
    Cost cost;
    SituationId at;
    std::uint32_t presses;  // where its presses begin in the shared list
    std::int8_t offset;
    std::uint8_t length;
};
struct KeptStep {
    std::uint32_t outs, next;  // where its ways and its next characters begin
    std::uint16_t outCount, nextCount;
};

// The ways out of the situations with nothing in progress reachable from one of them, by what
// they leave with: a character in progress, by its initial consonant or as one byte, or committed
// text. Each at its cheapest, with its presses.
struct Region {
    struct Exit {
        Cost cost;
        SituationId to;
        std::uint32_t committed;
        std::string presses;
    };
    std::array<std::vector<Exit>, 19> byInitial;
    std::vector<Exit> single;
    std::vector<Exit> committing;  // by the text committed; the exits of a text in the order found
    // Of the others, the least cost of those that leave each character in progress, by it.
    std::vector<std::pair<std::uint32_t, Cost>> cheapest;

    Cost cheapestShowing(std::uint32_t text) const {
        const auto at = std::lower_bound(cheapest.begin(), cheapest.end(), std::pair<std::uint32_t, Cost>{text, 0});
        return at != cheapest.end() && at->first == text ? at->second : kUnreached;
    }

    std::span<const Exit> committingText(std::uint32_t text) const {
        const auto [from, to] = std::equal_range(committing.begin(), committing.end(), text, ByText());
        // By pointer and size: emscripten's libc++ has no span from a vector's iterators.
        return {committing.data() + (from - committing.begin()), static_cast<std::size_t>(to - from)};
    }
    struct ByText {
        bool operator()(const Exit& e, std::uint32_t text) const { return e.committed < text; }
        bool operator()(std::uint32_t text, const Exit& e) const { return text < e.committed; }
        bool operator()(const Exit& a, const Exit& b) const { return a.committed < b.committed; }
    };
};

// A point of a step's search: a situation, characters committed minus those shown before the
// step (-1, 0 or 1), the cost, and where it came from.
struct StepNode {
    SituationId at;
    std::int8_t offset;
    std::int8_t level;  // 0: shows as many characters as the start, 1: one more
    bool superseded;
    std::uint8_t action;
    bool portal;  // left to a step of its own
    std::int32_t parent;
    Cost cost;
};


}  // namespace kp::keysearch
