/*
 * Builds the step from a set of ways for one character. Each way's own step comes from waySteps,
 * its outs are priced at the way's extra, and only the cheapest out to each point is kept. Outs
 * more than one press dearer than the best are dropped. The rest are re-based on the cheapest and
 * sorted, and their ways are named as a set through setOf.
 */
#include "howto/search/set_steps.h"

#include <algorithm>

namespace kp::keysearch {

// The reference returned is the member `joined`, which the next call overwrites.
const Step& SetSteps::join(const WaySet& from, CharCode character, CharCode next) {
    // Each way's step, at the way's extra cost; where two reach the same point, the cheaper, or
    // the one from the way first in the set.
    reached.clear(), extras.clear(), joinedWays.clear();
    Step& step = joined;
    step.outs.clear(), step.nextMatters.clear();
    Cost best = kUnreached;
    for (std::size_t i = 0; i < from.ways.size(); ++i) {
        const Way& way = from.ways[i];
        const KeptStep ws = waySteps.wayStepFor(way.at, way.offset, character, next, from.rules);
        // Only with kAnyNext: every next character any way's step depends on is gathered, each
        // once.
        if (next == kAnyNext)
            for (CharCode c : waySteps.nextOf(ws))
                if (std::find(step.nextMatters.begin(), step.nextMatters.end(), c) == step.nextMatters.end())
                    step.nextMatters.push_back(c);
        const Cost base = costOf(way.extra);
        for (std::uint32_t k = ws.outs; k < ws.outs + ws.outCount; ++k) {
            const KeptOut& out = waySteps.keptOut(k);
            const Cost cost = base + out.cost;
            best = std::min(best, cost);
            // A point is its situation and offset. Only a strictly cheaper cost replaces one, so
            // ties keep the way first in the set.
            const auto same = std::find_if(reached.begin(), reached.end(), [&](const Reached& r) {
                return waySteps.keptOut(r.out).at == out.at && waySteps.keptOut(r.out).offset == out.offset;
            });
            if (same == reached.end()) reached.push_back(Reached{cost, static_cast<std::uint16_t>(i), k});
            else if (cost < same->cost) *same = Reached{cost, static_cast<std::uint16_t>(i), k};
        }
    }
    // kSlack is 2*kPress-1, so an out one press dearer than the best stays whatever its pauses;
    // two presses dearer is dropped.
    std::erase_if(reached, [&](const Reached& r) { return r.cost > best + kSlack; });

    // Their costs counted from the cheapest, each now also paying for its presses and pauses so
    // far in lateness.
    for (const Reached& r : reached) {
        Extra e = extraOf(r.cost);
        e.lateness = static_cast<std::int16_t>(e.lateness + e.presses + e.pauses);
        extras.push_back(e);
    }
    if (!extras.empty()) {
        // Extra orders presses, then pauses, then lateness. After the subtraction the least has
        // zero presses and pauses, and lateness lies within ±kLatenessSpan.
        const Extra least = *std::min_element(extras.begin(), extras.end());
        for (Extra& e : extras) {
            e.presses = static_cast<std::int16_t>(e.presses - least.presses);
            e.pauses = static_cast<std::int16_t>(e.pauses - least.pauses);
            e.lateness = static_cast<std::int16_t>(std::clamp(e.lateness - least.lateness, -kLatenessSpan, kLatenessSpan));
        }
    }
    for (std::size_t j = 0; j < reached.size(); ++j) {
        const KeptOut& out = waySteps.keptOut(reached[j].out);
        step.outs.push_back(Step::Out{Way{out.at, out.offset, extras[j]}, reached[j].from, waySteps.pressesOf(out)});
    }
    // The order is fixed, so equal outs always give the same set id from setOf.
    std::sort(step.outs.begin(), step.outs.end(), [&](const Step::Out& a, const Step::Out& b) {
        if (a.way.extra != b.way.extra) return a.way.extra < b.way.extra;
        if (a.way.at != b.way.at) return situations_.before(a.way.at, b.way.at);
        return a.way.offset < b.way.offset;
    });
    for (const Step::Out& o : step.outs) joinedWays.push_back(o.way);
    step.outSet = setOf(joinedWays, from.rules);
    return step;
}

}  // namespace kp::keysearch
