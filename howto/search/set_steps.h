#pragma once
// Steps over sets of ways: the step from each way of a set (way_steps.h), joined, and
// remembered by the set and the character in a few bytes, as the trail keeps them (walk.h).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

#include "howto/search/characters.h"
#include "howto/search/cost.h"
#include "howto/search/hashed_ids.h"
#include "howto/search/situations.h"
#include "howto/search/steps.h"
#include "howto/search/way_steps.h"

namespace kp::keysearch {

// What the remembered steps may hold before they are forgotten (between two characters, also
// within a text).
constexpr std::size_t kStepMemoryLimit = std::size_t{16} << 20;

// A step as the search reads it, in one piece of `stepPieces`: the set it leads to, the next
// characters it depends on, then its ways as the trail keeps them (see Walk).
struct StepView {
    std::uint32_t outSet;
    std::uint16_t nextCount;
    std::uint16_t waysBytes;
    const std::uint8_t* nextMatters;  // nextCount characters of two bytes
    const std::uint8_t* ways;
};

class SetSteps {
public:
    explicit SetSteps(Situations& situations) : situations_(situations), waySteps(situations) {}
    SetSteps(const SetSteps&) = delete;
    SetSteps& operator=(const SetSteps&) = delete;

    Situations& situations() { return situations_; }
    const WaySet& setAt(std::uint32_t id) const { return sets[id]; }
    // What the remembered steps hold, roughly, in bytes.
    std::size_t bytes() const { return stepBytes + waySteps.bytes(); }
    // Forgets every step and set remembered: the ids handed out before are no longer valid.
    void forget() {
        sets.clear(), setIds.clear(), stepPieces.clear(), stepIds.clear();
        waySteps.forget();
        stepBytes = 0;
    }

    std::uint32_t setOf(const std::vector<Way>& ways, Rules rules) {
        std::uint64_t hash = static_cast<std::uint64_t>(rules) + 1;
        for (const Way& w : ways) {
            const std::uint64_t word = static_cast<std::uint32_t>(w.at) | static_cast<std::uint64_t>(static_cast<std::uint8_t>(w.offset)) << 32 |
                                       static_cast<std::uint64_t>(static_cast<std::uint16_t>(w.extra.presses)) << 40;
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            hash = (hash ^ (static_cast<std::uint64_t>(static_cast<std::uint16_t>(w.extra.pauses)) |
                            static_cast<std::uint64_t>(static_cast<std::uint16_t>(w.extra.lateness)) << 16)) *
                   0x9E3779B97F4A7C15ull;
        }
        hash = mixed(hash);
        const auto fresh = static_cast<std::uint32_t>(sets.size());
        const std::uint32_t id = setIds.findOrAdd(
            hash, [&](std::uint32_t known) { return sets[static_cast<std::size_t>(known)].rules == rules && sets[static_cast<std::size_t>(known)].ways == ways; },
            fresh);
        if (id == fresh) {
            sets.push_back(WaySet{ways, rules});
            stepBytes += ways.size() * sizeof(Way) + sizeof(WaySet) + 32;
        }
        return id;
    }

    StepView stepAt(std::uint32_t at) const {
        const std::uint8_t* p = stepPieces.data() + at;
        StepView v{};
        std::memcpy(&v.outSet, p, 4);
        std::memcpy(&v.nextCount, p + 4, 2);
        std::memcpy(&v.waysBytes, p + 6, 2);
        v.nextMatters = p + 8;
        v.ways = v.nextMatters + 2 * v.nextCount;
        return v;
    }
    static bool matters(const StepView& v, CharCode next) {
        for (std::size_t i = 0; i < v.nextCount; ++i) {
            CharCode c;
            std::memcpy(&c, v.nextMatters + 2 * i, 2);
            if (c == next) return true;
        }
        return false;
    }

    std::uint32_t stepFor(std::uint32_t set, CharCode character, CharCode next) {
        const std::uint64_t key = static_cast<std::uint64_t>(set) << 32 | static_cast<std::uint64_t>(character) << 16 | next;
        if (const std::uint32_t found = stepIds.valueOf(key); found != NumberMap::kNone) return found;
        const Step& step = join(sets[set], character, next);
        std::size_t waysBytes = 0;
        for (const Step::Out& out : step.outs) waysBytes += 3 + out.presses.size();
        if (waysBytes + 2 > 0xFFFF || step.nextMatters.size() > 0xFFFF) throw std::length_error("key search: a step too large");
        const auto at = static_cast<std::uint32_t>(stepPieces.size());
        stepPieces.resize(at + 8 + 2 * step.nextMatters.size() + waysBytes);
        std::uint8_t* to = stepPieces.data() + at;
        const auto nextCount = static_cast<std::uint16_t>(step.nextMatters.size());
        const auto waysCount = static_cast<std::uint16_t>(waysBytes);
        std::memcpy(to, &step.outSet, 4);
        std::memcpy(to + 4, &nextCount, 2);
        std::memcpy(to + 6, &waysCount, 2);
        to += 8;
        for (const CharCode c : step.nextMatters) std::memcpy(to, &c, 2), to += 2;
        for (const Step::Out& out : step.outs) {
            *to++ = static_cast<std::uint8_t>(out.from & 0xFF);
            *to++ = static_cast<std::uint8_t>(out.from >> 8);
            *to++ = static_cast<std::uint8_t>(out.presses.size());
            to = std::copy(out.presses.begin(), out.presses.end(), to);
        }
        stepBytes += 8 + 2 * step.nextMatters.size() + waysBytes + 32;
        stepIds.insert(key, at);
        return at;
    }


private:
    Situations& situations_;
    WaySteps waySteps;
    // The steps worked out so far, by the set of ways they start from and the character.
    std::deque<WaySet> sets;  // a deque: a set stays where it is as others are added
    HashedIds setIds;
    std::vector<std::uint8_t> stepPieces;  // the steps, see stepAt()
    NumberMap stepIds;
    std::size_t stepBytes = 0;  // and those of waySteps
    // The step from a set of ways: the steps from each way, joined.
    const Step& join(const WaySet& from, CharCode character, CharCode next);
    // What join() works with, kept from one step to the next.
    struct Reached {
        Cost cost;
        std::uint16_t from;
        std::uint32_t out;  // in keptOuts
    };
    std::vector<Reached> reached;
    std::vector<Extra> extras;
    std::vector<Way> joinedWays;
    Step joined;
};

}  // namespace kp::keysearch
