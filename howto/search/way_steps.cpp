#include "howto/search/way_steps.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <type_traits>

#include "howto/typeable.h"

namespace kp::keysearch {

namespace {

constexpr int kLeaves = -9;

}  // namespace

// What a step from one way looks for: the character before, where the way still has it in
// progress, then the one wanted, as a step's search compares them with what it meets.
struct WaySteps::StepGoal {
    StepGoal(const Situations& situations, SituationId start, int startOffset, CharCode character, CharCode next, WayStep& step)
        : situations(situations), next(next), step(step) {
        const PendingInfo startInfo = situations.pendingAt(start);
        const std::size_t previousLength = startOffset < 0 ? startInfo.length : 0, wantedLength = lengthOf(character);
        for (std::size_t i = 0; i < previousLength; ++i) both[i] = situations[start].pending[i];
        for (std::size_t i = 0; i < wantedLength; ++i) both[previousLength + i] = byteOf(character, i);
        wanted = {both.data() + previousLength, wantedLength}, previous = {both.data(), previousLength};
        wantedText = packed(wanted), previousText = packed(previous), bothText = packed({both.data(), previousLength + wantedLength});
        wantedInitial = initialOf(wanted), previousInitial = startOffset < 0 ? startInfo.initial : initialOf({});
    }
    StepGoal(const StepGoal&) = delete;
    StepGoal& operator=(const StepGoal&) = delete;

    // Where committed text takes a point: its new offset, or kLeaves when the text no longer
    // begins that way (or would show more than one character more).
    [[gnu::always_inline]] int extend(int offset, std::uint32_t committed) const {
        if (committed == 0) return offset;
        if (offset < 0) return committed == previousText ? 0 : committed == bothText ? 1 : kLeaves;
        return offset == 0 && committed == wantedText ? 1 : kLeaves;
    }
    // 0 when a point shows as many characters as the start of the step, 1 when one more, -1
    // otherwise. For a step worked out for any next character, notes the next characters a
    // point depends on.
    [[gnu::always_inline]] int shown(int offset, const PendingInfo& pending, SituationId at) const {
        if (offset < 0) return pending.text == previousText ? 0 : -1;
        if (offset == 0) return pending.text == wantedText ? 1 : 0;
        if (pending.length == 0) return 1;
        if (next == kEnd) return -1;  // the text ends with nothing in progress
        const CharCode code = codeOf(situations[at].pendingText());
        if (next == kAnyNext) {
            if (std::find(step.nextMatters.begin(), step.nextMatters.end(), code) == step.nextMatters.end())
                step.nextMatters.push_back(code);
            return 1;
        }
        return code == next ? -1 : 1;
    }
    // Whether the character in progress, where a character is wanted, can still turn into it.
    [[gnu::always_inline]] bool mayBecomeWanted(int offset, const PendingInfo& pending) const {
        if (pending.length == 0) return true;
        return offset < 0 ? mayBecome(pending.length, pending.initial, previous.size(), previousInitial)
                          : mayBecome(pending.length, pending.initial, wanted.size(), wantedInitial);
    }

    const Situations& situations;
    const CharCode next;
    WayStep& step;
    std::array<char, 4> both{};
    std::string_view wanted, previous;
    std::uint32_t wantedText = 0, previousText = 0, bothText = 0;
    int wantedInitial = -1, previousInitial = -1;
};

void WaySteps::work(SituationId start, int startOffset, CharCode character, CharCode next, Rules rules, WayStep& step) {
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    } deeper(depth);
    const bool exhaustive = rules == Rules::Exhaustive;
    const StepGoal goal(situations, start, startOffset, character, next, step);
    const bool startEmpty = startOffset == 0 && situations.pendingAt(start).length == 0;
    stepNodes.clear();  // reused: the searches this one starts come after it
    // The node of each point, by situation and offset, marked with the number of this search.
    ++searchNumber;
    // From an empty start, the ways out of the situations with nothing in progress are known
    // once for every character: only those that may lead to this one are looked at.
    if (startEmpty && !exhaustive) return stepFromRegion(goal, start, character, next, rules, step);
    const Cost bestNext = startOffset == 0 && !exhaustive ? search<true>(goal, start, startOffset, startEmpty, rules)
                                                          : search<false>(goal, start, startOffset, startEmpty, rules);
    // Named, not bound: emscripten's clang 14 lets no lambda capture a structured binding.
    auto& lists = reachLists(depth);
    collect(bestNext, lists.first, lists.second);
    keepWays(step, lists.first, lists.second, bestNext, character, next, rules);
}

inline void WaySteps::stepFromRegion(const StepGoal& goal, SituationId start, CharCode character, CharCode next, Rules rules, WayStep& step) {
    const Region& region = regionOf(start, rules);
    // Named, not bound: emscripten's clang 14 lets no lambda capture a structured binding.
    auto& lists = reachLists(depth);
    std::vector<Reach>& ends = lists.first;
    std::vector<Reach>& portals = lists.second;
    Cost best = kUnreached;
    // The cheapest way here, then the ways within the slack of it (keepWays() leaves the others).
    const auto consider = [&](std::span<const Region::Exit> exits, bool keep) {
        for (const Region::Exit& exit : exits) {
            if (keep && best != kUnreached && exit.cost > best + kSlack) continue;
            const int nowOffset = goal.extend(0, exit.committed);
            if (nowOffset == kLeaves) continue;
            const PendingInfo& pending = situations.pendingAt(exit.to);
            const int level = goal.shown(nowOffset, pending, exit.to);
            if (level < 0 || (level == 0 && !goal.mayBecomeWanted(nowOffset, pending))) continue;
            if (!keep) {
                if (level == 1) best = std::min(best, exit.cost);
                continue;
            }
            (level == 1 ? ends : portals)
                .push_back(Reach{exit.to, static_cast<std::int8_t>(level == 1 && nowOffset == 0 ? -1 : 0), exit.cost,
                                 exit.presses});
        }
    };
    const std::span<const Region::Exit> committing = region.committingText(goal.wantedText);  // any other text leaves
    consider(committing, false);
    if (goal.wanted.size() == 1 || goal.wantedInitial >= 0) best = std::min(best, region.cheapestShowing(goal.wantedText));
    consider(committing, true);
    if (goal.wanted.size() == 1) consider(region.single, true);
    else if (goal.wantedInitial >= 0) consider(region.byInitial[static_cast<std::size_t>(goal.wantedInitial)], true);
    keepWays(step, ends, portals, best, character, next, rules);
}

// Cheapest first over the points that show as many characters as the start; those that show
// one more wait for the next step. Compiled twice: once for the many pruned searches from a
// character in progress, whose points all stand at offset 0 and leave to no other step, so
// that the tests they never need fall away. Gives the cost of the cheapest way found.
template <bool inProgress>
inline Cost WaySteps::search(const StepGoal& goal, SituationId start, int startOffset, bool startEmpty, Rules rules) {
    const bool exhaustiveHere = !inProgress && rules == Rules::Exhaustive;
    std::vector<StepNode>& nodes = stepNodes;
    CostQueue& queue = stepQueue;
    queue.clear();
    const Cost floor = 0;
    Cost bestNext = kUnreached;
    Cost limit = kUnreached;  // the dearest point worth reaching: the slack above bestNext
    nodes.push_back(StepNode{start, static_cast<std::int8_t>(startOffset), 0, false, 0, false, -1, floor});
    markOf(start, startOffset) = Mark{searchNumber, 0};
    queue.push(floor, 0);
    while (!queue.empty()) {
        const auto [cost, i] = queue.pop();
        if (nodes[i].superseded) continue;
        if (cost > limit || cost > floor + kGiveUp) break;
        const SituationId at = nodes[i].at;
        const int offset = inProgress ? 0 : nodes[i].offset;
        const Situations::Learnt& known = situations.learntAt(at);  // may add situations: look them up after it
        const Transitions& outs = known.transitions;
        const PendingInfo own = situations.pendingAt(at);
        const std::uint32_t oldPending = own.text;
        const bool showing = offset < 0;
        const PressMasks& useful = known.masks;
        std::uint32_t todo = useful.acting;
        // Committing the character in progress, where it is not the one wanted, leaves the text.
        if (offset == 0 && own.text != goal.wantedText) todo &= ~std::uint32_t{useful.committing};
        // Where the character in progress may become the one wanted, one it can no longer become
        // is hopeless; every other it may still become.
        const bool hopeful = !exhaustiveHere && offset == 0 && mayBecome(own.length, own.initial, goal.wanted.size(), goal.wantedInitial);
        if (hopeful) todo &= ~std::uint32_t{useful.straying};
        // Where the character before is still in progress, a press either keeps it as it shows
        // or commits it (or commits it and the one wanted at once).
        if (!exhaustiveHere && showing) todo &= useful.holding;
        if (rules != Rules::Pruned) todo &= ~(std::uint32_t{1} << kCancel);
        // Beyond the slack a press is too dear from here, a pause (T) may not be.
        if (cost + kPress > limit) todo &= std::uint32_t{1} << kPauseToken;
        for (; todo != 0; todo &= todo - 1) {
            const auto a = static_cast<std::size_t>(std::countr_zero(todo));
            const Transition& t = outs[a];
            const Cost nowCost = cost + (a == kPauseToken ? kPause : kPress);
            if (nowCost > limit) continue;
            const int nowOffset = goal.extend(offset, t.committed);
            if (nowOffset == kLeaves) continue;
            const PendingInfo& pending = situations.pendingAt(t.next);
            // A character once shown stays: the press either keeps it in progress or commits it.
            if (!exhaustiveHere && showing && nowOffset == offset && pending.text != oldPending) continue;
            const int level = goal.shown(nowOffset, pending, t.next);
            if (level < 0) continue;
            if (!exhaustiveHere && !hopeful && level == 0 && !goal.mayBecomeWanted(nowOffset, pending)) continue;
            // Once the character in progress is committed, the rest of the step no longer depends
            // on it: the step from there is one of its own, shared by every character before. So
            // is the step from the first character in progress, shared by the many ways to start
            // it (from each mode, after each kind of commit).
            // (Not for the exhaustive search: nothing there stops a search from a hopeless start
            // before it has tried every press to the limit.)
            const bool portal = !inProgress && !exhaustiveHere && nowOffset == 0 && level == 0 &&
                                (startOffset < 0 || (startEmpty && pending.length > 0));
            // A point to try further that is beyond a press from the slack could only go on by a
            // pause (T), which acts only while the English timer runs: it leads nowhere.
            if (level == 0 && !portal && nowCost + kPress > limit && !pending.timer) continue;
            Mark& mark = markOf(t.next, nowOffset);
            if (mark.search == searchNumber) {
                if (nodes[mark.node].cost <= nowCost) continue;
                nodes[mark.node].superseded = true;
            }
            mark = Mark{searchNumber, static_cast<std::int32_t>(nodes.size())};
            nodes.push_back(StepNode{t.next, static_cast<std::int8_t>(nowOffset), static_cast<std::int8_t>(level), false,
                                     static_cast<std::uint8_t>(a), portal, i, nowCost});
            if (portal) continue;
            if (level == 0) queue.push(nowCost, mark.node);
            else if (nowCost < bestNext) bestNext = nowCost, limit = bestNext + kSlack;
        }
    }
    return bestNext;
}

// The points that show one more character, and those left to a step of their own, with their
// presses.
inline void WaySteps::collect(Cost bestNext, std::vector<Reach>& ends, std::vector<Reach>& portals) const {
    const std::vector<StepNode>& nodes = stepNodes;
    const auto pathTo = [&](std::int32_t i) {
        std::string presses;
        for (; nodes[i].parent >= 0; i = nodes[i].parent) presses += static_cast<char>(nodes[i].action);
        std::reverse(presses.begin(), presses.end());
        return presses;
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const StepNode& n = nodes[i];
        if (n.superseded || (n.level != 1 && !n.portal)) continue;
        if (bestNext != kUnreached && n.cost > bestNext + kSlack) continue;  // keepWays() would leave it
        (n.portal ? portals : ends)
            .push_back(Reach{n.at, static_cast<std::int8_t>(n.offset == 0 && !n.portal ? -1 : 0), n.cost,
                             pathTo(static_cast<std::int32_t>(i))});
    }
}

// The ways that show one more character, within the slack of the cheapest: those found, and those
// from each place the search left to a step of its own. Of two ways to the same point at the same
// cost, the one whose presses come first in kTokens' order.
void WaySteps::keepWays(WayStep& step, std::vector<Reach>& ends, std::vector<Reach>& portals, Cost bestNext,
                             CharCode character, CharCode next, Rules rules) {
    // A way's presses are `head` then `tail`, joined only where the way is kept.
    const auto offer = [&](SituationId at, std::int8_t offset, Cost cost, std::string_view head, std::string_view tail) {
        bestNext = std::min(bestNext, cost);
        const auto same = std::find_if(step.outs.begin(), step.outs.end(),
                                       [&](const WayStep::Out& o) { return o.at == at && o.offset == offset; });
        if (same != step.outs.end()) {
            if (cost > same->cost) return;
            if (cost == same->cost) {
                // head + tail against the presses kept, without joining them first.
                const std::string_view kept = same->presses;
                const std::size_t common = std::min(head.size(), kept.size());
                const int first = kept.compare(0, common, head, 0, common);
                const bool less = first != 0 ? first > 0 : kept.size() > head.size() && tail < kept.substr(head.size());
                if (!less) return;
            }
        }
        std::string presses;
        presses.reserve(head.size() + tail.size());
        presses.append(head).append(tail);
        if (same == step.outs.end()) step.outs.push_back(WayStep::Out{at, offset, cost, std::move(presses)});
        else *same = WayStep::Out{at, offset, cost, std::move(presses)};
    };
    for (Reach& end : ends)
        if (end.cost <= bestNext + kSlack) offer(end.at, end.offset, end.cost, end.presses, {});
    for (const Reach& portal : portals) {
        if (bestNext != kUnreached && portal.cost > bestNext + kSlack) continue;
        const KeptStep rest = wayStepFor(portal.at, 0, character, next, rules);  // may search again
        if (next == kAnyNext)
            for (CharCode c : nextOf(rest))
                if (std::find(step.nextMatters.begin(), step.nextMatters.end(), c) == step.nextMatters.end())
                    step.nextMatters.push_back(c);
        for (const KeptOut& o : outsOf(rest)) offer(o.at, o.offset, portal.cost + o.cost, portal.presses, pressesOf(o));
    }
    std::erase_if(step.outs, [&](const WayStep::Out& o) { return o.cost > bestNext + kSlack; });
}

// Every way from an empty start through situations with nothing in progress and nothing
// committed, to each press that leaves them: the same whatever character is wanted next.
const Region& WaySteps::regionOf(SituationId start, Rules rules) {
    const std::uint64_t key = static_cast<std::uint64_t>(start) << 2 | static_cast<std::uint64_t>(rules);
    if (const std::uint32_t found = regionIds.valueOf(key); found != NumberMap::kNone) return regions[found];
    // The same search as a step's, through the situations with nothing in progress, to the end.
    std::vector<StepNode>& nodes = stepNodes;  // free: a step's search asks for its region before it starts
    nodes.clear();
    nodes.push_back(StepNode{start, 0, 0, false, 0, false, -1, 0});
    ++searchNumber;
    markOf(start, 0) = Mark{searchNumber, 0};
    CostQueue& queue = stepQueue;
    queue.clear();
    queue.push(0, 0);
    struct Leaving {
        std::uint64_t key;  // situation and committed text
        Cost cost;
        std::int32_t from;
        std::uint8_t action;
    };
    std::vector<Leaving> leaving;  // in the order first found
    NumberMap leavingAt;           // by key
    while (!queue.empty()) {
        const auto [cost, i] = queue.pop();
        if (nodes[i].superseded) continue;
        if (cost > kGiveUp) break;
        const Situations::Learnt& known = situations.learntAt(nodes[i].at);
        const Transitions& outs = known.transitions;
        std::uint32_t todo = known.masks.acting;
        if (rules != Rules::Pruned) todo &= ~(std::uint32_t{1} << kCancel);
        for (; todo != 0; todo &= todo - 1) {
            const auto a = static_cast<std::size_t>(std::countr_zero(todo));
            const Transition& t = outs[a];
            const Cost nowCost = cost + (a == kPauseToken ? kPause : kPress);
            if (t.committed == 0 && situations.pendingAt(t.next).length == 0) {
                Mark& mark = markOf(t.next, 0);
                if (mark.search == searchNumber) {
                    if (nodes[mark.node].cost <= nowCost) continue;
                    nodes[mark.node].superseded = true;
                }
                mark = Mark{searchNumber, static_cast<std::int32_t>(nodes.size())};
                nodes.push_back(StepNode{t.next, 0, 0, false, static_cast<std::uint8_t>(a), false, i, nowCost});
                queue.push(nowCost, mark.node);
                continue;
            }
            const std::uint64_t exitKey = static_cast<std::uint64_t>(t.next) << 32 | t.committed;
            const std::uint32_t leavingId = leavingAt.valueOf(exitKey);
            if (leavingId == NumberMap::kNone) {
                leavingAt.insert(exitKey, static_cast<std::uint32_t>(leaving.size()));
                leaving.push_back(Leaving{exitKey, nowCost, i, static_cast<std::uint8_t>(a)});
            } else if (nowCost < leaving[leavingId].cost) {
                leaving[leavingId] = Leaving{exitKey, nowCost, i, static_cast<std::uint8_t>(a)};
            }
        }
    }
    Region region;
    for (const Leaving& l : leaving) {
        Region::Exit exit{l.cost, static_cast<SituationId>(l.key >> 32), static_cast<std::uint32_t>(l.key), {}};
        for (std::int32_t i = l.from; nodes[i].parent >= 0; i = nodes[i].parent) exit.presses += static_cast<char>(nodes[i].action);
        std::reverse(exit.presses.begin(), exit.presses.end());
        exit.presses += static_cast<char>(l.action);
        const PendingInfo& pending = situations.pendingAt(exit.to);
        if (exit.committed != 0) region.committing.push_back(std::move(exit));
        else if (pending.length == 1) region.single.push_back(std::move(exit));
        else if (pending.initial >= 0) region.byInitial[static_cast<std::size_t>(pending.initial)].push_back(std::move(exit));
    }
    std::stable_sort(region.committing.begin(), region.committing.end(), Region::ByText());
    std::vector<std::pair<std::uint32_t, Cost>>& cheapest = region.cheapest;
    const auto note = [&](const std::vector<Region::Exit>& exits) {
        for (const Region::Exit& exit : exits) cheapest.emplace_back(situations.pendingAt(exit.to).text, exit.cost);
    };
    note(region.single);
    for (const std::vector<Region::Exit>& exits : region.byInitial) note(exits);
    std::sort(cheapest.begin(), cheapest.end());  // the cheapest of each text first
    cheapest.erase(std::unique(cheapest.begin(), cheapest.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                   cheapest.end());
    regions.push_back(std::move(region));
    regionIds.insert(key, static_cast<std::uint32_t>(regions.size() - 1));
    stepBytes += 4096;
    return regions.back();
}

}  // namespace kp::keysearch
