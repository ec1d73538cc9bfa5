#pragma once
// One way's steps, found and remembered: from a single way, the cheapest ways of showing one
// character more, by a search over the presses learnt from the engine (see steps.h).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "howto/search/characters.h"
#include "howto/search/cost.h"
#include "howto/search/cost_queue.h"
#include "howto/search/hashed_ids.h"
#include "howto/search/situations.h"
#include "howto/search/steps.h"

namespace kp::keysearch {

class WaySteps {
public:
    explicit WaySteps(Situations& situations) : situations(situations) {}
    WaySteps(const WaySteps&) = delete;
    WaySteps& operator=(const WaySteps&) = delete;

    // The step from one way for the character and what follows it: the one worked out for any
    // next character, unless that one depends on this next character.
    // So is the one for the end of the text, unless a press there commits the character and
    // leaves another in progress.
    // It hands out indices into the shared lists, valid until forget(); the spans of outsOf()
    // and nextOf() point into those lists and are valid only until the next step is worked out,
    // since the lists move as they grow.
    KeptStep wayStepFor(SituationId at, int offset, CharCode character, CharCode next, Rules rules) {
        const KeptStep any = wayStep(at, offset, character, kAnyNext, rules);
        if (next == kAnyNext) return any;
        const std::span<const CharCode> matters = nextOf(any);
        if (next == kEnd ? matters.empty() : std::find(matters.begin(), matters.end(), next) == matters.end()) return any;
        return wayStep(at, offset, character, next, rules);
    }
    std::span<const KeptOut> outsOf(const KeptStep& s) const { return {keptOuts.data() + s.outs, s.outCount}; }
    std::span<const CharCode> nextOf(const KeptStep& s) const { return {keptNext.data() + s.next, s.nextCount}; }
    std::string_view pressesOf(const KeptOut& o) const { return {keptPresses.data() + o.presses, o.length}; }
    const KeptOut& keptOut(std::uint32_t k) const { return keptOuts[k]; }
    // What the remembered steps hold, roughly, in bytes.
    std::size_t bytes() const { return stepBytes; }
    // Forgets every step remembered.
    void forget() {
        wayStepIds.clear();
        keptSteps.clear(), keptOuts.clear(), keptPresses.clear(), keptNext.clear();
        regions.clear(), regionIds.clear();
        stepBytes = 0;
    }

private:
    Situations& situations;
    std::size_t stepBytes = 0;
    struct Mark {
        std::uint32_t search = 0;
        std::int32_t node = 0;
    };
    std::vector<Mark> marks;  // see markOf()
    // The node of a point of the search under way, by situation and offset (-1, 0 or 1): valid
    // where its search is the number of that search.
    Mark& markOf(SituationId at, int offset) {
        const std::size_t slot = static_cast<std::size_t>(at) * 3 + static_cast<std::size_t>(offset + 1);
        if (slot >= marks.size()) [[unlikely]] marks.resize(situations.size() * 3);  // one for each offset
        return marks[slot];
    }
    std::vector<StepNode> stepNodes;
    CostQueue stepQueue;
    std::uint32_t searchNumber = 0;

    struct Reach {
        SituationId at;
        std::int8_t offset;
        Cost cost;
        std::string presses;
    };
    void keepWays(WayStep& step, std::vector<Reach>& ends, std::vector<Reach>& portals, Cost bestNext, CharCode character,
                CharCode next, Rules rules);
    const Region& regionOf(SituationId start, Rules rules);

    std::deque<Region> regions;
    NumberMap regionIds;
    KeptStep wayStep(SituationId at, int offset, CharCode character, CharCode next, Rules rules) {
        // next in bits 0-15, the character in 16-31, the rules in 32-33, the offset in 34, the
        // situation from 36 on: no two fields share a bit (a step learnt with the cancel key must
        // never serve a search without it).
        const std::uint64_t key = static_cast<std::uint64_t>(at) << 36 | static_cast<std::uint64_t>(offset + 1) << 34 |
                                  static_cast<std::uint64_t>(rules) << 32 | static_cast<std::uint64_t>(character) << 16 | next;
        if (const std::uint32_t found = wayStepIds.valueOf(key); found != NumberMap::kNone) return keptSteps[found];
        WayStep& step = workingAt(depth + 1);  // the depth the search will run at
        work(at, offset, character, next, rules, step);
        if (step.outs.size() > 0xFFFF || step.nextMatters.size() > 0xFFFF) throw std::length_error("key search: a step too large");
        const KeptStep kept{static_cast<std::uint32_t>(keptOuts.size()), static_cast<std::uint32_t>(keptNext.size()),
                            static_cast<std::uint16_t>(step.outs.size()), static_cast<std::uint16_t>(step.nextMatters.size())};
        for (const WayStep::Out& o : step.outs) {
            if (o.presses.size() > 0xFF) throw std::length_error("key search: a way too long");
            keptOuts.push_back(KeptOut{o.cost, o.at, static_cast<std::uint32_t>(keptPresses.size()), o.offset,
                                       static_cast<std::uint8_t>(o.presses.size())});
            keptPresses.insert(keptPresses.end(), o.presses.begin(), o.presses.end());
            stepBytes += sizeof(KeptOut) + o.presses.size();
        }
        keptNext.insert(keptNext.end(), step.nextMatters.begin(), step.nextMatters.end());
        stepBytes += sizeof(KeptStep) + 32 + step.nextMatters.size() * sizeof(CharCode);
        keptSteps.push_back(kept);
        wayStepIds.insert(key, static_cast<std::uint32_t>(keptSteps.size() - 1));
        return kept;
    }
    // The ways a step's search found, for keepWays(): one pair for each search under way (a search
    // may start another from where it ends).
    int depth = 0;
    std::deque<std::pair<std::vector<Reach>, std::vector<Reach>>> reaches;
    std::pair<std::vector<Reach>, std::vector<Reach>>& reachLists(int d) {
        while (reaches.size() <= static_cast<std::size_t>(d)) reaches.emplace_back();
        auto& lists = reaches[static_cast<std::size_t>(d)];
        lists.first.clear(), lists.second.clear();
        return lists;
    }
    // The step from one way: the cheapest ways, by a search from it, to showing `character`
    // (and those at most one key press dearer), into `step`, empty.
    void work(SituationId at, int offset, CharCode character, CharCode next, Rules rules, WayStep& step);
    // Its phases: from an empty start, through the region; else a search over the presses, then
    // what it found. Each is called once, from work(), and compiled into it, as one function.
    struct StepGoal;
    [[gnu::always_inline]] void stepFromRegion(const StepGoal& goal, SituationId start, CharCode character, CharCode next,
                                               Rules rules, WayStep& step);
    template <bool inProgress>
    [[gnu::always_inline]] Cost search(const StepGoal& goal, SituationId start, int startOffset, bool startEmpty, Rules rules);
    [[gnu::always_inline]] void collect(Cost bestNext, std::vector<Reach>& ends, std::vector<Reach>& portals) const;
    // Where a search at each depth writes its step before it is kept.
    std::deque<WayStep> working;
    WayStep& workingAt(int d) {
        while (working.size() <= static_cast<std::size_t>(d)) working.emplace_back();
        WayStep& step = working[static_cast<std::size_t>(d)];
        step.outs.clear(), step.nextMatters.clear();
        return step;
    }
    std::vector<KeptStep> keptSteps;
    std::vector<KeptOut> keptOuts;
    std::vector<char> keptPresses;
    std::vector<CharCode> keptNext;
    NumberMap wayStepIds;
};

}  // namespace kp::keysearch
