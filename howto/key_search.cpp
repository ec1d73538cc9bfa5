// The search tries every key on the engine and remembers what each key does in each situation,
// so the rules of the phone live only in the engine. It goes character by character: from every
// way found of showing the first k characters it finds the cheapest ways of showing k + 1, and
// keeps those that cost at most one key press more than the cheapest, because a dearer way may
// leave the phone better placed for what follows (a space typed as M M 0 rather than * * leaves
// it in capital mode, ready for " K").
//
// One such step depends only on the ways it starts from (their situations and what each costs
// more than the cheapest) and on the character, so it is worked out once and remembered: prose
// repeats its characters, and the same few ways to start from come back again and again. A line
// keeps, for each character, only its step's ways in a few bytes (where each came from and its
// presses), and reads the script back from them; whenever all the ways it keeps go back to one,
// the script up to there is fixed and handed on, and those bytes let go (see Walk). What is
// remembered is forgotten when it grows too large, also in the middle of a line, so memory stays
// bounded whatever the length of a line.

#include "howto/key_search.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <type_traits>

#include <unistd.h>

#include "codes/euckr.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "howto/search/cost.h"
#include "howto/search/cost_queue.h"
#include "howto/search/hashed_ids.h"

namespace kp {
using namespace keysearch;
namespace {

// Every script character but R: a reset only throws away what was typed.
constexpr std::array<char, 15> kTokens = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '*', '#', 'M', 'C', 'T'};

constexpr std::size_t kCancel = 13, kPauseToken = 14;
static_assert(kTokens[kCancel] == 'C' && kTokens[kPauseToken] == 'T');

// What a press acts on: the engine's state, the character in progress and the timer.
struct Situation {
    State state;
    std::array<char, 2> pending{};
    std::uint8_t pendingLength = 0;
    bool timer = false;

    std::string_view pendingText() const { return {pending.data(), pendingLength}; }

    friend bool operator==(const Situation&, const Situation&) = default;
};

// For the fixed order of situations (see before()); equality is the defaulted one.
auto fields(const Situation& s) {
    const State& t = s.state;
    return std::array<std::int32_t, 17>{t.key, static_cast<std::int32_t>(t.mode), t.starcount, t.tap, t.cho, t.jung,
                                        t.jong, t.stage, t.shift, t.rule, t.full, t.lastkey, t.tapdone,
                                        static_cast<unsigned char>(s.pending[0]),
                                        static_cast<unsigned char>(s.pending[1]), s.pendingLength, s.timer};
}

// The fields packed sixteen bits each into four words (the Johab indices and every count fit; a
// value that does not is only hashed less well), then mixed.
struct SituationHash {
    static std::uint64_t word(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(a)) | static_cast<std::uint64_t>(static_cast<std::uint16_t>(b)) << 16 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(c)) << 32 | static_cast<std::uint64_t>(static_cast<std::uint16_t>(d)) << 48;
    }
    std::uint64_t operator()(const Situation& s) const {
        const State& t = s.state;
        std::uint64_t h = word(t.key, static_cast<std::int32_t>(t.mode), t.starcount, t.tap) * 0x9E3779B97F4A7C15ull;
        h = (h ^ word(t.cho, t.jung, t.jong, t.stage)) * 0xC2B2AE3D27D4EB4Full;
        h = (h ^ word(t.shift, t.rule, t.full, t.lastkey)) * 0x9E3779B97F4A7C15ull;
        h ^= word(t.tapdone, static_cast<unsigned char>(s.pending[0]) | static_cast<unsigned char>(s.pending[1]) << 8,
                  s.pendingLength, s.timer);
        return mixed(h);
    }
};

// Situations that differ only in what the engine never reads again behave alike; making them
// equal keeps the search from trying the same thing twice. The "*" count matters only as "two
// or more" (a space). The multi-tap position matters only as 0, 1, 2 or "frozen", and like the
// last letter key only inside the English modes: they are entered with the position at 0 and
// nothing pending, so the first letter key starts afresh whatever key came before. The last key
// pressed is read back only when the English timer runs out.
void forgetWhatIsNeverRead(Situation& s) {
    State& t = s.state;
    t.starcount = std::min<std::int16_t>(t.starcount, 2);
    const bool english = isEnglish(t.mode);
    t.tap = english ? std::min<std::int16_t>(t.tap, 3) : 0;
    if (!english) t.lastkey = t.tapdone = 0;
    if (!s.timer) t.key = 0;
}

using SituationId = std::int32_t;

// What one press does in a situation.
struct Transition {
    SituationId next = -1;            // -1: the press cannot act here
    std::uint32_t committed = 0;      // text the press committed, EUC-KR, see packed()
};

using Transitions = std::array<Transition, kTokens.size()>;

// The presses of a situation worth trying, one bit each (by kTokens' position), so that a search
// skips at once the many that lead nowhere it wants.
struct PressMasks {
    std::uint16_t acting = 0;     // the presses that can act here
    std::uint16_t committing = 0;  // of those, the ones that commit the character in progress as it is
    // Of those that act, the ones that commit nothing and leave a character in progress that can
    // no longer become what this one may: one with another initial consonant, where this is a
    // syllable begun, or a double-byte one, where this is a single-byte character.
    std::uint16_t straying = 0;
    // Of those that act, the ones that commit something, and those that commit nothing and leave
    // the character in progress as it shows.
    std::uint16_t holding = 0;
};

// A text of up to three bytes as one number, to compare at once; longer texts as kLong.
constexpr std::uint32_t kLong = 0xFFFFFFFF;
std::uint32_t packed(std::string_view text) {
    if (text.size() > 3) return kLong;
    std::uint32_t p = static_cast<std::uint32_t>(text.size()) << 24;
    for (std::size_t i = 0; i < text.size(); ++i) p |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (16 - 8 * i);
    return p;
}

// What the search reads of a situation's character in progress, at hand.
struct PendingInfo {
    std::uint32_t text = 0;  // packed()
    std::int8_t initial = -1;
    std::uint8_t length = 0;
    bool timer = false;  // and whether the English timer runs
};

// A character of the text as one number: its EUC-KR bytes.
using CharCode = std::uint16_t;
constexpr CharCode kEnd = 0xFFFF;      // after the last character
constexpr CharCode kAnyNext = 0xFFFE;  // a step worked out for whatever character follows, see Step
CharCode codeOf(std::string_view c) {
    return static_cast<CharCode>(c.size() == 1 ? static_cast<unsigned char>(c[0])
                                               : static_cast<unsigned char>(c[0]) << 8 | static_cast<unsigned char>(c[1]));
}
std::size_t lengthOf(CharCode c) { return c < 0x100 ? 1 : 2; }
char byteOf(CharCode c, std::size_t i) { return static_cast<char>(c < 0x100 ? c : i == 0 ? c >> 8 : c & 0xFF); }
std::string textOf(CharCode c) {
    std::string text;
    for (std::size_t i = 0; i < lengthOf(c); ++i) text += byteOf(c, i);
    return text;
}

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
// memory and an allocation apiece). See KeySearch::Impl::outsOf() and the others.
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

// What the remembered steps may hold before they are forgotten (between two characters, also
// within a text).
constexpr std::size_t kStepMemoryLimit = std::size_t{16} << 20;

}  // namespace

// The situations met so far and what each press does in them, learnt from the engine.
struct KeySearch::Impl {
    NullHost host;  // the engine's own text and state tell the search all; nothing is drawn
    Engine engine{host};
    std::array<Press, kTokens.size()> presses{};
    std::vector<Situation> situations;
    std::vector<PendingInfo> pendingInfo;
    // What each press does in a situation and its masks, in one piece: a search reads them
    // together. Empty until first asked for, see learntAt().
    struct Learnt {
        PressMasks masks;
        bool known = false;
        Transitions transitions;
    };
    std::vector<Learnt> learnt;
    HashedIds ids;

    Impl() {
        for (std::size_t a = 0; a < kTokens.size(); ++a) presses[a] = *pressOf(kTokens[a]);
    }

    SituationId idOf(const Situation& s) {
        const auto fresh = static_cast<std::uint32_t>(situations.size());
        const auto id = static_cast<SituationId>(
            ids.findOrAdd(SituationHash()(s), [&](std::uint32_t known) { return situations[known] == s; }, fresh));
        if (id == static_cast<SituationId>(fresh)) {
            situations.push_back(s);
            pendingInfo.push_back(PendingInfo{packed(s.pendingText()), static_cast<std::int8_t>(initialOf(s.pendingText())),
                                              s.pendingLength, s.timer});
            learnt.emplace_back();
            marks.resize(marks.size() + 3);  // one for each offset, see markOf()
        }
        return id;
    }

    const State reset = [] {
        HeadlessHost freshHost;
        Engine fresh(freshHost);
        fresh.init();
        return fresh.state();
    }();

    const Learnt& learntAt(SituationId id) {
        if (learnt[static_cast<std::size_t>(id)].known) [[likely]] return learnt[static_cast<std::size_t>(id)];
        return learn(id);
    }
    // Tries every press in a situation, on the engine.
    [[gnu::noinline]] const Learnt& learn(SituationId id) {
        Transitions transitions;
        for (std::size_t a = 0; a < kTokens.size(); ++a) transitions[a] = tryPress(situations[id], presses[a]);
        const PendingInfo own = pendingInfo[id];
        PressMasks m;
        for (std::size_t a = 0; a < kTokens.size(); ++a) {
            const Transition& t = transitions[a];
            if (t.next < 0) continue;
            const auto bit = static_cast<std::uint16_t>(1u << a);
            m.acting |= bit;
            if (t.committed != 0 && t.committed == own.text) m.committing |= bit;
            const PendingInfo& to = pendingInfo[t.next];
            if (t.committed != 0 || to.text == own.text) m.holding |= bit;
            if (t.committed == 0 && to.length != 0 &&
                (own.length == 1 ? to.length != 1 : own.length == 2 && own.initial >= 0 && to.initial != own.initial))
                m.straying |= bit;
        }
        Learnt& l = learnt[static_cast<std::size_t>(id)];  // tryPress may have grown the vector
        l = Learnt{m, true, transitions};
        return l;
    }

    Transition tryPress(const Situation at, const Press& press) {
        Transition out;
        if (press.action == Action::Timer && !at.timer) return out;
        // With no syllable in progress the cancel key takes back committed text, which a script
        // that types a text never wants.
        if (press.action == Action::Cancel && at.state.tripleEmpty()) return out;
        host.timerRunning = at.timer;
        engine.restore(at.state, at.pendingText());
        play(engine, host, press);
        const std::string_view committed = engine.text().committed();
        const std::string_view pending = engine.text().pending();
        Situation next;
        if (committed.size() > 3 || pending.size() > next.pending.size()) return out;
        out.committed = packed(committed);
        next.state = engine.state();
        std::copy(pending.begin(), pending.end(), next.pending.begin());
        next.pendingLength = static_cast<std::uint8_t>(pending.size());
        next.timer = host.timerRunning;
        forgetWhatIsNeverRead(next);
        out.next = idOf(next);
        return out;
    }

    KeySearchResult search(const std::vector<CharCode>& text, const SearchStart& start);
    // Where a search starts, as the search sees it.
    static Situation situationOf(const SearchStart& start) {
        Situation first{start.state, {}, 0, start.timer};
        if (start.pending.size() > first.pending.size()) throw std::invalid_argument("key search: no such start");
        std::copy(start.pending.begin(), start.pending.end(), first.pending.begin());
        first.pendingLength = static_cast<std::uint8_t>(start.pending.size());
        forgetWhatIsNeverRead(first);
        return first;
    }
    struct Walk;
    bool streaming = false;  // a KeyStream's text is under way: its walk holds a set of `sets`
    void refuseWhileStreaming() const {
        if (streaming) throw std::logic_error("key search: another search while a text is fed");
    }

    // The steps worked out so far, by the set of ways they start from and the character.
    std::deque<WaySet> sets;  // a deque: a set stays where it is as others are added
    HashedIds setIds;
    std::vector<std::uint8_t> stepPieces;  // the steps, see stepAt()
    NumberMap stepIds;
    std::size_t stepBytes = 0;
    std::vector<std::uint8_t> spareTrail;  // a walk's trail, kept for the next (see Walk)
    struct Mark {
        std::uint32_t search = 0;
        std::int32_t node = 0;
    };
    std::vector<Mark> marks;  // see markOf()
    // The node of a point of the search under way, by situation and offset (-1, 0 or 1): valid
    // where its search is the number of that search.
    Mark& markOf(SituationId at, int offset) {
        const std::size_t slot = static_cast<std::size_t>(at) * 3 + static_cast<std::size_t>(offset + 1);
        return marks[slot];
    }
    std::vector<StepNode> stepNodes;
    CostQueue stepQueue;
    std::uint32_t searchNumber = 0;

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

    // A step as the search reads it, in one piece of `stepPieces`: the set it leads to, the next
    // characters it depends on, then its ways as the trail keeps them (see Walk).
    struct StepView {
        std::uint32_t outSet;
        std::uint16_t nextCount;
        std::uint16_t waysBytes;
        const std::uint8_t* nextMatters;  // nextCount characters of two bytes
        const std::uint8_t* ways;
    };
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
        if (const std::uint32_t found = stepIds.find(key); found != NumberMap::kNone) return found;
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

    void forgetSteps() {
        sets.clear(), setIds.clear(), stepPieces.clear(), stepIds.clear(), wayStepIds.clear();
        keptSteps.clear(), keptOuts.clear(), keptPresses.clear(), keptNext.clear();
        regions.clear(), regionIds.clear();
        stepBytes = 0;
    }

    struct Reach {
        SituationId at;
        std::int8_t offset;
        Cost cost;
        std::string presses;
    };
    void finish(WayStep& step, std::vector<Reach>& ends, std::vector<Reach>& portals, Cost bestNext, CharCode character,
                CharCode next, Rules rules);
    const Region& regionOf(SituationId start, Rules rules);
    std::deque<Region> regions;
    NumberMap regionIds;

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
    // The ways a step's search found, for finish(): one pair for each search under way (a search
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
    // Where a search at each depth writes its step before it is kept.
    std::deque<WayStep> working;
    WayStep& workingAt(int d) {
        while (working.size() <= static_cast<std::size_t>(d)) working.emplace_back();
        WayStep& step = working[static_cast<std::size_t>(d)];
        step.outs.clear(), step.nextMatters.clear();
        return step;
    }
    // The step from one way for the character and what follows it: the one worked out for any
    // next character, unless that one depends on this next character.
    // So is the one for the end of the text, unless a press there commits the character and
    // leaves another in progress.
    // It hands out indices into the shared lists, valid until forgetSteps(); the spans of outsOf()
    // and nextOf() point into those lists and are valid only until the next step is worked out,
    // since the lists move as they grow.
    KeptStep wayStepFor(SituationId at, int offset, CharCode character, CharCode next, Rules rules) {
        const KeptStep any = wayStep(at, offset, character, kAnyNext, rules);
        if (next == kAnyNext) return any;
        const std::span<const CharCode> matters = nextOf(any);
        if (next == kEnd ? matters.empty() : std::find(matters.begin(), matters.end(), next) == matters.end()) return any;
        return wayStep(at, offset, character, next, rules);
    }
    KeptStep wayStep(SituationId at, int offset, CharCode character, CharCode next, Rules rules) {
        // next in bits 0-15, the character in 16-31, the rules in 32-33, the offset in 34, the
        // situation from 36 on: no two fields share a bit (a step learnt with the cancel key must
        // never serve a search without it).
        const std::uint64_t key = static_cast<std::uint64_t>(at) << 36 | static_cast<std::uint64_t>(offset + 1) << 34 |
                                  static_cast<std::uint64_t>(rules) << 32 | static_cast<std::uint64_t>(character) << 16 | next;
        if (const std::uint32_t found = wayStepIds.find(key); found != NumberMap::kNone) return keptSteps[found];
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
    std::span<const KeptOut> outsOf(const KeptStep& s) const { return {keptOuts.data() + s.outs, s.outCount}; }
    std::span<const CharCode> nextOf(const KeptStep& s) const { return {keptNext.data() + s.next, s.nextCount}; }
    std::string_view pressesOf(const KeptOut& o) const { return {keptPresses.data() + o.presses, o.length}; }
    std::vector<KeptStep> keptSteps;
    std::vector<KeptOut> keptOuts;
    std::vector<char> keptPresses;
    std::vector<CharCode> keptNext;
    NumberMap wayStepIds;

    // A fixed order of situations, so that a text's script never depends on what was searched before.
    bool before(SituationId a, SituationId b) const { return a != b && fields(situations[a]) < fields(situations[b]); }
};

void KeySearch::Impl::work(SituationId start, int startOffset, CharCode character, CharCode next, Rules rules, WayStep& step) {
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    } deeper(depth);
    const bool exhaustive = rules == Rules::Exhaustive;
    // The character before, where the way still has it in progress, then the one wanted.
    const PendingInfo startInfo = pendingInfo[start];
    const std::size_t previousLength = startOffset < 0 ? startInfo.length : 0, wantedLength = lengthOf(character);
    std::array<char, 4> both{};
    for (std::size_t i = 0; i < previousLength; ++i) both[i] = situations[start].pending[i];
    for (std::size_t i = 0; i < wantedLength; ++i) both[previousLength + i] = byteOf(character, i);
    const std::string_view wanted(both.data() + previousLength, wantedLength), previous(both.data(), previousLength);
    const std::uint32_t wantedText = packed(wanted), previousText = packed(previous),
                        bothText = packed({both.data(), previousLength + wantedLength});
    const int wantedInitial = initialOf(wanted), previousInitial = startOffset < 0 ? startInfo.initial : initialOf({});
    const bool startEmpty = startOffset == 0 && startInfo.length == 0;

    std::vector<StepNode>& nodes = stepNodes;  // reused: the searches this one starts come after it
    nodes.clear();
    // The node of each point, by situation and offset, marked with the number of this search.
    ++searchNumber;
    constexpr int kLeaves = -9;
    // Where committed text takes a point: its new offset, or kLeaves when the text no longer
    // begins that way (or would show more than one character more).
    const auto extend = [&](int offset, std::uint32_t committed) {
        if (committed == 0) return offset;
        if (offset < 0) return committed == previousText ? 0 : committed == bothText ? 1 : kLeaves;
        return offset == 0 && committed == wantedText ? 1 : kLeaves;
    };
    // 0 when a point shows as many characters as the start of the step, 1 when one more, -1 otherwise.
    const auto shown = [&](int offset, const PendingInfo& pending, SituationId at) {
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
    };
    // Whether the character in progress, where a character is wanted, can still turn into it. A
    // syllable keeps its initial consonant until it is committed, and a letter never turns into
    // Hangul nor Hangul into a letter; anything else could only be thrown away.
    const auto mayBecome = [&](int offset, const PendingInfo& pending) {
        if (pending.length == 0) return true;
        if ((offset < 0 ? previous.size() : wanted.size()) == 1) return pending.length == 1;
        return pending.initial >= 0 && pending.initial == (offset < 0 ? previousInitial : wantedInitial);
    };

    // From an empty start, the ways out of the situations with nothing in progress are known
    // once for every character: only those that may lead to this one are looked at.
    if (startEmpty && !exhaustive) {
        const Region& region = regionOf(start, rules);
        // Named, not bound: emscripten's clang 14 lets no lambda capture a structured binding.
        auto& lists = reachLists(depth);
        std::vector<Reach>& ends = lists.first;
        std::vector<Reach>& portals = lists.second;
        Cost best = kUnreached;
        // The cheapest way here, then the ways within the slack of it (finish() leaves the others).
        const auto consider = [&](std::span<const Region::Exit> exits, bool keep) {
            for (const Region::Exit& exit : exits) {
                if (keep && best != kUnreached && exit.cost > best + kSlack) continue;
                const int nowOffset = extend(0, exit.committed);
                if (nowOffset == kLeaves) continue;
                const PendingInfo& pending = pendingInfo[exit.to];
                const int level = shown(nowOffset, pending, exit.to);
                if (level < 0 || (level == 0 && !mayBecome(nowOffset, pending))) continue;
                if (!keep) {
                    if (level == 1) best = std::min(best, exit.cost);
                    continue;
                }
                (level == 1 ? ends : portals)
                    .push_back(Reach{exit.to, static_cast<std::int8_t>(level == 1 && nowOffset == 0 ? -1 : 0), exit.cost,
                                     exit.presses});
            }
        };
        const std::span<const Region::Exit> committing = region.committingText(wantedText);  // any other text leaves
        consider(committing, false);
        if (wanted.size() == 1 || wantedInitial >= 0) best = std::min(best, region.cheapestShowing(wantedText));
        consider(committing, true);
        if (wanted.size() == 1) consider(region.single, true);
        else if (wantedInitial >= 0) consider(region.byInitial[static_cast<std::size_t>(wantedInitial)], true);
        finish(step, ends, portals, best, character, next, rules);
        return;
    }

    CostQueue& queue = stepQueue;
    queue.clear();
    const Cost floor = 0;
    Cost bestNext = kUnreached;
    Cost limit = kUnreached;  // the dearest point worth reaching: the slack above bestNext
    nodes.push_back(StepNode{start, static_cast<std::int8_t>(startOffset), 0, false, 0, false, -1, floor});
    markOf(start, startOffset) = Mark{searchNumber, 0};
    queue.push(floor, 0);
    // Cheapest first over the points that show as many characters as the start; those that show
    // one more wait for the next step. Compiled twice: once for the many pruned searches from a
    // character in progress, whose points all stand at offset 0 and leave to no other step, so
    // that the tests they never need fall away.
    const auto explore = [&](auto fromCharacterInProgress) {
        constexpr bool inProgress = decltype(fromCharacterInProgress)::value;
        const bool exhaustiveHere = !inProgress && exhaustive;
        while (!queue.empty()) {
            const auto [cost, i] = queue.pop();
            if (nodes[i].superseded) continue;
            if (cost > limit || cost > floor + kGiveUp) break;
            const SituationId at = nodes[i].at;
            const int offset = inProgress ? 0 : nodes[i].offset;
            const Learnt& known = learntAt(at);  // may add situations: look them up after it
            const Transitions& outs = known.transitions;
            const PendingInfo own = pendingInfo[at];
            const std::uint32_t oldPending = own.text;
            const bool showing = offset < 0;
            const PressMasks& useful = known.masks;
            std::uint32_t todo = useful.acting;
            // Committing the character in progress, where it is not the one wanted, leaves the text.
            if (offset == 0 && own.text != wantedText) todo &= ~std::uint32_t{useful.committing};
            // Where the character in progress may become the one wanted, one it can no longer become
            // is hopeless; every other it may still become.
            const bool hopeful = !exhaustiveHere && offset == 0 &&
                                 (wanted.size() == 1 ? own.length == 1 : own.length == 2 && own.initial >= 0 && own.initial == wantedInitial);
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
                const int nowOffset = extend(offset, t.committed);
                if (nowOffset == kLeaves) continue;
                const PendingInfo& pending = pendingInfo[t.next];
                // A character once shown stays: the press either keeps it in progress or commits it.
                if (!exhaustiveHere && showing && nowOffset == offset && pending.text != oldPending) continue;
                const int level = shown(nowOffset, pending, t.next);
                if (level < 0) continue;
                if (!exhaustiveHere && !hopeful && level == 0 && !mayBecome(nowOffset, pending)) continue;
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
    };
    if (startOffset == 0 && !exhaustive) explore(std::true_type{});
    else explore(std::false_type{});

    const auto pathTo = [&](std::int32_t i) {
        std::string presses;
        for (; nodes[i].parent >= 0; i = nodes[i].parent) presses += static_cast<char>(nodes[i].action);
        std::reverse(presses.begin(), presses.end());
        return presses;
    };
    auto& [ends, portals] = reachLists(depth);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const StepNode& n = nodes[i];
        if (n.superseded || (n.level != 1 && !n.portal)) continue;
        if (bestNext != kUnreached && n.cost > bestNext + kSlack) continue;  // finish() would leave it
        (n.portal ? portals : ends)
            .push_back(Reach{n.at, static_cast<std::int8_t>(n.offset == 0 && !n.portal ? -1 : 0), n.cost,
                             pathTo(static_cast<std::int32_t>(i))});
    }
    finish(step, ends, portals, bestNext, character, next, rules);
}

// The ways that show one more character, within the slack of the cheapest: those found, and those
// from each place the search left to a step of its own. Of two ways to the same point at the same
// cost, the one whose presses come first in kTokens' order.
void KeySearch::Impl::finish(WayStep& step, std::vector<Reach>& ends, std::vector<Reach>& portals, Cost bestNext,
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
const Region& KeySearch::Impl::regionOf(SituationId start, Rules rules) {
    const std::uint64_t key = static_cast<std::uint64_t>(start) << 2 | static_cast<std::uint64_t>(rules);
    if (const std::uint32_t found = regionIds.find(key); found != NumberMap::kNone) return regions[found];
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
        const Learnt& known = learntAt(nodes[i].at);
        const Transitions& outs = known.transitions;
        std::uint32_t todo = known.masks.acting;
        if (rules != Rules::Pruned) todo &= ~(std::uint32_t{1} << kCancel);
        for (; todo != 0; todo &= todo - 1) {
            const auto a = static_cast<std::size_t>(std::countr_zero(todo));
            const Transition& t = outs[a];
            const Cost nowCost = cost + (a == kPauseToken ? kPause : kPress);
            if (t.committed == 0 && pendingInfo[t.next].length == 0) {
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
            const std::uint32_t leavingId = leavingAt.find(exitKey);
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
        const PendingInfo& pending = pendingInfo[exit.to];
        if (exit.committed != 0) region.committing.push_back(std::move(exit));
        else if (pending.length == 1) region.single.push_back(std::move(exit));
        else if (pending.initial >= 0) region.byInitial[static_cast<std::size_t>(pending.initial)].push_back(std::move(exit));
    }
    std::stable_sort(region.committing.begin(), region.committing.end(), Region::ByText());
    std::vector<std::pair<std::uint32_t, Cost>>& cheapest = region.cheapest;
    const auto note = [&](const std::vector<Region::Exit>& exits) {
        for (const Region::Exit& exit : exits) cheapest.emplace_back(pendingInfo[exit.to].text, exit.cost);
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

const Step& KeySearch::Impl::join(const WaySet& from, CharCode character, CharCode next) {
    // Each way's step, at the way's extra cost; where two reach the same point, the cheaper, or
    // the one from the way first in the set.
    reached.clear(), extras.clear(), joinedWays.clear();
    Step& step = joined;
    step.outs.clear(), step.nextMatters.clear();
    Cost best = kUnreached;
    for (std::size_t i = 0; i < from.ways.size(); ++i) {
        const Way& way = from.ways[i];
        const KeptStep ws = wayStepFor(way.at, way.offset, character, next, from.rules);
        if (next == kAnyNext)
            for (CharCode c : nextOf(ws))
                if (std::find(step.nextMatters.begin(), step.nextMatters.end(), c) == step.nextMatters.end())
                    step.nextMatters.push_back(c);
        const Cost base = costOf(way.extra);
        for (std::uint32_t k = ws.outs; k < ws.outs + ws.outCount; ++k) {
            const KeptOut& out = keptOuts[k];
            const Cost cost = base + out.cost;
            best = std::min(best, cost);
            const auto same = std::find_if(reached.begin(), reached.end(), [&](const Reached& r) {
                return keptOuts[r.out].at == out.at && keptOuts[r.out].offset == out.offset;
            });
            if (same == reached.end()) reached.push_back(Reached{cost, static_cast<std::uint16_t>(i), k});
            else if (cost < same->cost) *same = Reached{cost, static_cast<std::uint16_t>(i), k};
        }
    }
    std::erase_if(reached, [&](const Reached& r) { return r.cost > best + kSlack; });

    // Their costs counted from the cheapest, each now also paying for its presses and pauses so
    // far in lateness.
    for (const Reached& r : reached) {
        Extra e = extraOf(r.cost);
        e.lateness = static_cast<std::int16_t>(e.lateness + e.presses + e.pauses);
        extras.push_back(e);
    }
    if (!extras.empty()) {
        const Extra least = *std::min_element(extras.begin(), extras.end());
        for (Extra& e : extras) {
            e.presses = static_cast<std::int16_t>(e.presses - least.presses);
            e.pauses = static_cast<std::int16_t>(e.pauses - least.pauses);
            e.lateness = static_cast<std::int16_t>(std::clamp(e.lateness - least.lateness, -kLatenessSpan, kLatenessSpan));
        }
    }
    for (std::size_t j = 0; j < reached.size(); ++j) {
        const KeptOut& out = keptOuts[reached[j].out];
        step.outs.push_back(Step::Out{Way{out.at, out.offset, extras[j]}, reached[j].from, pressesOf(out)});
    }
    std::sort(step.outs.begin(), step.outs.end(), [&](const Step::Out& a, const Step::Out& b) {
        if (a.way.extra != b.way.extra) return a.way.extra < b.way.extra;
        if (a.way.at != b.way.at) return before(a.way.at, b.way.at);
        return a.way.offset < b.way.offset;
    });
    for (const Step::Out& o : step.outs) joinedWays.push_back(o.way);
    step.outSet = setOf(joinedWays, from.rules);
    return step;
}

// One search under way, fed the text a character at a time: the steps taken so far, and the
// script as far as it is fixed.
//
// The trail holds, for each character, the ways of its step (where each came from, its presses)
// one after the other, each step closed by its length: the remembered steps may be forgotten
// while a long line is searched. The script is read back from the end, through the way each step
// started from. Once the trail grows past `heldBytes`, the ways of the last step are followed
// back all at once until they meet in one way: every script the rest of the text can give goes
// through it, so the presses up to it are fixed. They are handed on, and their bytes of the trail
// let go; where the ways do not meet, the trail is kept, and tried again when it has doubled.
//
// On some text the ways stay apart all along (a long run of one letter may still be typed in
// more than one way until its end): then the trail's older part goes to a temporary file
// whenever the part in memory passes `spillBytes`, and is read back from there, a block at a
// time, by the same walk back (see TrailReader). Positions in the trail count from the text's
// first step: the bytes before `dropped` are let go, those from `dropped` to `spilled` are in the
// file, the rest in `trail`. A script read back from further than `spillBytes` is read in parts:
// first back to the start, noting the way at each part's end, then part by part from the first,
// each handed on before the next is read (see fix()).
struct KeySearch::Impl::Walk {
    Walk(Impl& impl, SituationId first, int firstOffset, Rules rules, bool prunedAfterFirst, std::size_t heldBytes,
         std::size_t spillBytes, std::size_t committed)
        : impl(impl), prunedAfterFirst(prunedAfterFirst), heldBytes(heldBytes), spillBytes(std::max<std::size_t>(spillBytes, 1)),
          nextFlush(heldBytes), at(first), k(committed), windowStart(committed) {
        trail.swap(impl.spareTrail);
        trail.clear();
        set = impl.setOf({Way{first, static_cast<std::int8_t>(firstOffset), {}}}, rules);
    }
    ~Walk() {
        if (trail.capacity() <= (std::size_t{1} << 20)) impl.spareTrail.swap(trail);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // The next character of the text, before its step (the check reads it).
    void see(CharCode c) { window.push_back(c); }
    // The step that shows `character`, `next` the one after it (or kEnd); false when no way
    // shows it. Appends to `fixed` the presses fixed by now.
    bool step(CharCode character, CharCode next, std::vector<Press>& fixed);
    // The text's end: appends the rest of the script.
    void finishText(std::vector<Press>& fixed);

    // Called, when set, after each part of a long script is appended to `fixed`, to take the
    // presses out of it, so that they need not all be held at once.
    const std::function<void()>* handOn = nullptr;

private:
    using Position = std::uint64_t;  // in the trail, from the text's first step
    struct TrailReader;
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    Position held() const { return spilled + trail.size() - dropped; }
    Position trailEnd() const { return spilled + trail.size(); }
    void flush(std::vector<Press>& fixed);
    void fix(Position end, std::size_t way, std::vector<Press>& fixed);
    void fixPart(TrailReader& reader, Position begin, Position end, std::size_t way, std::vector<Press>& fixed);
    void spill();
    void dropBefore(Position end);
    // Reads `n` bytes of the spilled trail from position `from` into `out`.
    void readAt(Position from, std::uint8_t* out, std::size_t n) const;
    // Where way `way` of a step's bytes begins: its from-index (two bytes), its press count,
    // then its presses.
    static std::size_t wayAt(std::span<const std::uint8_t> step, std::size_t way) {
        std::size_t at = 0;
        for (std::size_t skip = 0; skip < way; ++skip) at += 3 + step[at + 2];
        return at;
    }
    static std::size_t fromOf(std::span<const std::uint8_t> step, std::size_t at) { return step[at] | step[at + 1] << 8; }
    void check();

    Impl& impl;
    bool prunedAfterFirst;  // for guidance: the ways after the first step pruned, see SearchStart
    std::size_t heldBytes, spillBytes;
    Position nextFlush;
    std::uint32_t set = 0;
    std::vector<std::uint8_t> trail;  // from `spilled` on
    Position dropped = 0, spilled = 0;
    std::unique_ptr<std::FILE, CloseFile> file;  // the trail from `dropped` to `spilled`, when any
    std::string actions;                          // the presses being fixed, as indices into kTokens
    std::vector<std::uint16_t> ways, earlier;     // flush()'s ways of a step
    // The script must type the text from the start, press by press as the engine was seen to act
    // (the tests replay scripts on the engine itself): where the fixed presses have led, the
    // character whose bytes are to be committed next and how many of them are, whether all
    // committed so far was the text's.
    SituationId at;
    std::size_t k;
    std::size_t inChar = 0;
    bool same = true;
    // The text from windowStart on: the characters the check may still read. A deque, to let go
    // of its front at no cost and to grow without a copy while the ways stay apart.
    std::deque<CharCode> window;
    std::size_t windowStart;
};

namespace {
// Each character of an EUC-KR text, as its code, to `take` while it returns true; or the first
// that the phone cannot type, numbered on from `before` characters.
template <class Take> std::optional<CharacterError> forEachCode(std::string_view eucKr, std::size_t before, Take&& take) {
    for (std::size_t i = 0, count = before; i < eucKr.size(); ++count) {
        const std::size_t len = static_cast<unsigned char>(eucKr[i]) >= 0x80 && i + 1 < eucKr.size() ? 2 : 1;
        const std::string_view c = eucKr.substr(i, len);
        if (!phoneCanType(c)) return CharacterError{eucKrToUtf8(c), count + 1};
        if (!take(codeOf(c))) break;
        i += len;
    }
    return std::nullopt;
}

// errno is 0 for a short read at the end of the file or an offset out of range (see readAt):
// then no system error is named.
[[noreturn]] void failedFile(const char* what, const std::string& where = {}) {
    throw std::runtime_error(std::string("key search: ") + what + " the temporary file of a long line" +
                             (where.empty() ? std::string() : " in " + where) +
                             (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
}

// The folder for temporary files: TMPDIR, as for every program, or /tmp.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// A temporary file of the search's own, removed from its folder at once (it lives while open).
std::FILE* temporaryFile() {
    const std::string folder = temporaryFolder();
    std::string path = folder + "/kemro-keys-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) failedFile("cannot make", folder);
    ::unlink(path.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        failedFile("cannot make", folder);
    }
    return file;
}
}  // namespace

// The trail read back from its end, a step at a time, from memory or from the file: what a walk
// back reads, wherever the step is held. Steps are asked for at decreasing positions.
struct KeySearch::Impl::Walk::TrailReader {
    explicit TrailReader(const Walk& walk) : walk(walk) {}
    // The bytes of the step that ends at `end` (its ways, then its length).
    std::span<const std::uint8_t> stepBefore(Position end) {
        if (end > walk.spilled) {
            const std::uint8_t* last = walk.trail.data() + (end - walk.spilled);
            return {last - lengthAt(last), last};
        }
        if (end > blockEnd || end < blockStart + 2) load(end);
        std::size_t length = lengthAt(block.data() + (end - blockStart));
        if (end - length < blockStart) load(end), length = lengthAt(block.data() + (end - blockStart));
        const std::uint8_t* last = block.data() + (end - blockStart);
        return {last - length, last};
    }

private:
    static std::size_t lengthAt(const std::uint8_t* last) { return last[-2] | static_cast<std::size_t>(last[-1]) << 8; }
    // The block of the file that ends at `end`: larger than any step, so that it holds the step.
    void load(Position end) {
        constexpr std::size_t kBlock = std::size_t{1} << 20;
        static_assert(kBlock > 0xFFFF);
        blockStart = end - std::min<Position>(kBlock, end - walk.dropped);
        blockEnd = end;
        block.resize(static_cast<std::size_t>(blockEnd - blockStart));
        walk.readAt(blockStart, block.data(), block.size());
    }
    const Walk& walk;
    std::vector<std::uint8_t> block;
    Position blockStart = 0, blockEnd = 0;
};

bool KeySearch::Impl::Walk::step(CharCode character, CharCode next, std::vector<Press>& fixed) {
    if (impl.stepBytes > kStepMemoryLimit) {
        const WaySet keep = impl.sets[set];
        impl.forgetSteps();
        set = impl.setOf(keep.ways, keep.rules);
    }
    std::uint32_t id = impl.stepFor(set, character, kAnyNext);
    if (next == kEnd ? impl.stepAt(id).nextCount != 0 : matters(impl.stepAt(id), next)) id = impl.stepFor(set, character, next);
    const StepView view = impl.stepAt(id);
    if (view.waysBytes == 0) return false;
    const std::size_t length = view.waysBytes + 2u;  // with the two bytes of the length itself
    trail.insert(trail.end(), view.ways, view.ways + view.waysBytes);
    trail.push_back(static_cast<std::uint8_t>(length & 0xFF));
    trail.push_back(static_cast<std::uint8_t>(length >> 8));
    set = view.outSet;
    if (prunedAfterFirst) {
        set = impl.setOf(impl.sets[set].ways, Rules::PrunedWithoutCancel);
        prunedAfterFirst = false;
    }
    if (held() > nextFlush) flush(fixed);
    if (trail.size() > spillBytes) spill();
    return true;
}

// The trail in memory, whole steps, to the end of the file.
void KeySearch::Impl::Walk::spill() {
    if (!file) file.reset(temporaryFile());  // without a file, `spilled` is `dropped`: the file starts there
    if (std::fseek(file.get(), 0, SEEK_END) != 0 || std::fwrite(trail.data(), 1, trail.size(), file.get()) != trail.size() ||
        std::fflush(file.get()) != 0)
        failedFile("cannot write");
    spilled += trail.size();
    trail.clear();
}

void KeySearch::Impl::Walk::flush(std::vector<Press>& fixed) {
    // Back from every way of the last step (`all`), each step's ways mapped to those they came
    // from, until one is left.
    TrailReader reader(*this);
    Position end = trailEnd();
    bool all = true;
    ways.clear();
    while (end > dropped && (all || ways.size() > 1)) {
        const std::span<const std::uint8_t> s = reader.stepBefore(end);
        earlier.clear();
        std::size_t next = 0;  // in `ways`
        for (std::size_t way = 0, index = 0; way + 2 < s.size() && (all || next < ways.size()); way += 3 + s[way + 2], ++index) {
            if (!all) {
                if (ways[next] != index) continue;
                ++next;
            }
            earlier.push_back(static_cast<std::uint16_t>(fromOf(s, way)));
        }
        std::sort(earlier.begin(), earlier.end());
        earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
        ways.swap(earlier);
        all = false;
        end -= s.size();
    }
    if (end > dropped && ways.size() == 1) {
        fix(end, ways[0], fixed);
        dropBefore(end);
        window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(k - windowStart));
        windowStart = k;
    }
    nextFlush = std::max<Position>(heldBytes, 2 * held());
}

// Lets go of the trail before `end`, whose presses are fixed.
void KeySearch::Impl::Walk::dropBefore(Position end) {
    if (end >= spilled) {
        trail.erase(trail.begin(), trail.begin() + static_cast<std::ptrdiff_t>(end - spilled));
        file.reset();
        spilled = end;
    } else {
        // What is left of the file goes to a new one, a block at a time.
        std::unique_ptr<std::FILE, CloseFile> rest(temporaryFile());
        std::vector<std::uint8_t> block(std::size_t{1} << 20);
        for (Position from = end; from < spilled;) {
            const std::size_t n = static_cast<std::size_t>(std::min<Position>(block.size(), spilled - from));
            readAt(from, block.data(), n);
            if (std::fwrite(block.data(), 1, n, rest.get()) != n) failedFile("cannot write");
            from += n;
        }
        if (std::fflush(rest.get()) != 0) failedFile("cannot write");
        file = std::move(rest);
    }
    dropped = end;
}

void KeySearch::Impl::Walk::readAt(Position from, std::uint8_t* out, std::size_t n) const {
    const Position offset = from - dropped;
    errno = 0;
    if (offset > static_cast<Position>(std::numeric_limits<long>::max()) ||
        std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0 || std::fread(out, 1, n, file.get()) != n)
        failedFile("cannot read back");
}

// The presses from the trail's start to the way `way` of the step that ends at `end`, appended
// to `fixed` and checked.
void KeySearch::Impl::Walk::fix(Position end, std::size_t way, std::vector<Press>& fixed) {
    TrailReader reader(*this);
    // Each part's end and the way there, the last part first.
    std::vector<std::pair<Position, std::size_t>> parts{{end, way}};
    if (end - dropped > spillBytes) {
        for (Position from = end; from > dropped;) {
            const std::span<const std::uint8_t> s = reader.stepBefore(from);
            way = fromOf(s, wayAt(s, way));
            from -= s.size();
            if (from > dropped && parts.back().first - from >= spillBytes) parts.emplace_back(from, way);
        }
    }
    for (std::size_t p = parts.size(); p-- > 0;) {
        fixPart(reader, p + 1 < parts.size() ? parts[p + 1].first : dropped, parts[p].first, parts[p].second, fixed);
        if (handOn && *handOn && p > 0) (*handOn)();
    }
}

void KeySearch::Impl::Walk::fixPart(TrailReader& reader, Position begin, Position end, std::size_t way, std::vector<Press>& fixed) {
    actions.clear();  // backwards: the last press first
    while (end > begin) {
        const std::span<const std::uint8_t> s = reader.stepBefore(end);
        const std::size_t at = wayAt(s, way);
        const std::size_t count = s[at + 2], written = actions.size();
        actions.resize(written + count);
        std::reverse_copy(s.begin() + static_cast<std::ptrdiff_t>(at + 3), s.begin() + static_cast<std::ptrdiff_t>(at + 3 + count),
                          actions.begin() + static_cast<std::ptrdiff_t>(written));
        way = fromOf(s, at);
        end -= s.size();
    }
    std::reverse(actions.begin(), actions.end());
    const std::size_t written = fixed.size();
    fixed.resize(written + actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) fixed[written + i] = impl.presses[static_cast<std::size_t>(actions[i])];
    check();
}

void KeySearch::Impl::Walk::check() {
    auto next = window.cbegin() + static_cast<std::ptrdiff_t>(k - windowStart);  // the character committed next
    for (const char a : actions) {
        const Transition& t = impl.learntAt(at).transitions[static_cast<std::size_t>(a)];
        if (t.next < 0) throw std::logic_error("key search: the script has a press that cannot act");
        for (std::uint32_t i = 0; i < t.committed >> 24; ++i) {
            if (next == window.cend()) {  // more than the text
                same = false;
                continue;
            }
            same = same && byteOf(*next, inChar) == static_cast<char>(t.committed >> (16 - 8 * i));
            if (++inChar == lengthOf(*next)) ++k, inChar = 0, ++next;
        }
        at = t.next;
    }
}

void KeySearch::Impl::Walk::finishText(std::vector<Press>& fixed) {
    fix(trailEnd(), 0, fixed);  // from the cheapest way to the end
    trail.clear();
    file.reset();
    std::string rest;  // what is left of the text, to be in progress at the end (at most two bytes)
    for (std::size_t c = k - windowStart; c < window.size() && rest.size() <= 2; ++c)
        for (std::size_t i = c == k - windowStart ? inChar : 0; i < lengthOf(window[c]); ++i)
            rest += byteOf(window[c], i);
    if (!same || rest != impl.situations[static_cast<std::size_t>(at)].pendingText())
        throw std::logic_error("key search: the script does not type the text");
}

KeySearchResult KeySearch::Impl::search(const std::vector<CharCode>& text, const SearchStart& start) {
    const auto n = static_cast<std::int32_t>(text.size());
    if (start.committed < 0 || start.committed > n) throw std::invalid_argument("key search: no such start");
    const Situation first = situationOf(start);
    const bool startShows = start.committed < n && !start.pending.empty() && codeOf(start.pending) == text[start.committed];
    const std::int32_t k0 = start.committed + (startShows ? 1 : 0);
    const auto unreachable = [&](std::int32_t k) {
        return KeySearchResult{{}, CharacterError{eucKrToUtf8(textOf(text[std::min(k, n - 1)])), static_cast<std::size_t>(k) + 1}};
    };
    if (k0 == n && start.committed == n && !start.pending.empty()) return unreachable(n - 1);
    if (!start.exhaustive && !startShows && start.committed < n && !start.pending.empty()) {
        const std::string wanted = textOf(text[start.committed]);
        const int initial = initialOf(start.pending);
        if (wanted.size() == 1 ? start.pending.size() != 1 : initial < 0 || initial != initialOf(wanted))
            return unreachable(k0);
    }

    const Rules rules = start.exhaustive ? Rules::Exhaustive : start.withoutCancel ? Rules::PrunedWithoutCancel : Rules::Pruned;
    KeySearchResult result;
    // The whole script is held in `result` anyway, so the trail is never written to a file:
    // the searches of the window, the guide and the explanations cannot fail on one.
    Walk walk(*this, idOf(first), startShows ? -1 : 0, rules, start.exhaustive && start.exhaustiveFirstOnly, KeyStream::kHeldBytes,
              std::numeric_limits<std::size_t>::max(), static_cast<std::size_t>(start.committed));
    if (startShows) walk.see(text[start.committed]);
    for (std::int32_t k = k0; k < n; ++k) {
        walk.see(text[k]);
        if (!walk.step(text[k], k + 1 == n ? kEnd : text[k + 1], result.presses)) {
            // Pruned after the first character, a way may have been left for hopeless: then
            // every way all along.
            if (start.exhaustiveFirstOnly && start.exhaustive && k > k0) {
                SearchStart everyWay = start;
                everyWay.exhaustiveFirstOnly = false;
                return search(text, everyWay);
            }
            return unreachable(k);
        }
    }
    walk.finishText(result.presses);
    return result;
}

// A KeyStream's text: its walk, and the character whose step waits for the next.
struct KeyStream::Text {
    Text(KeySearch::Impl& impl, std::size_t heldBytes, std::size_t spillBytes, const std::function<void()>& handOn)
        : impl(busy(impl)),
          walk(impl, impl.idOf(KeySearch::Impl::situationOf({impl.reset, {}, false, 0})), 0, Rules::Pruned, false, heldBytes, spillBytes, 0) {
        impl.streaming = true;
        walk.handOn = &handOn;
    }
    static KeySearch::Impl& busy(KeySearch::Impl& impl) {
        impl.refuseWhileStreaming();
        return impl;
    }
    ~Text() { impl.streaming = false; }
    KeySearch::Impl& impl;
    KeySearch::Impl::Walk walk;
    CharCode waiting = kEnd;  // kEnd: none yet
    std::size_t count = 0;    // characters taken
    std::optional<CharacterError> error;
};

KeyStream::KeyStream(KeySearch& search, std::size_t heldBytes, std::size_t spillBytes)
    : search_(search), heldBytes_(heldBytes), spillBytes_(spillBytes) {}
KeyStream::~KeyStream() = default;

std::optional<CharacterError> KeyStream::feed(std::string_view eucKr, std::vector<Press>& presses) {
    if (!text_) text_ = std::make_unique<Text>(*search_.impl_, heldBytes_, spillBytes_, handOn_);
    // A walk that threw is left half way: the text is dropped, and its search free again.
    try {
        return feedText(eucKr, presses);
    } catch (...) {
        text_.reset();
        throw;
    }
}

std::optional<CharacterError> KeyStream::feedText(std::string_view eucKr, std::vector<Press>& presses) {
    Text& t = *text_;
    if (t.error) return t.error;
    const std::optional<CharacterError> untypeable = forEachCode(eucKr, t.count, [&](CharCode code) {
        t.walk.see(code);
        if (t.waiting != kEnd && !t.walk.step(t.waiting, code, presses))
            t.error = CharacterError{eucKrToUtf8(textOf(t.waiting)), t.count};
        t.waiting = code;
        ++t.count;
        return !t.error;
    });
    if (!t.error) t.error = untypeable;
    return t.error;
}

std::optional<CharacterError> KeyStream::finish(std::vector<Press>& presses) {
    if (!text_) text_ = std::make_unique<Text>(*search_.impl_, heldBytes_, spillBytes_, handOn_);  // an empty text
    const std::unique_ptr<Text> t = std::move(text_);  // gone however this ends
    std::optional<CharacterError> error = t->error;
    if (!error && t->waiting != kEnd && !t->walk.step(t->waiting, kEnd, presses))
        error = CharacterError{eucKrToUtf8(textOf(t->waiting)), t->count};
    if (!error) t->walk.finishText(presses);
    return error;
}

KeySearch::KeySearch() : impl_(std::make_unique<Impl>()) {}
KeySearch::~KeySearch() = default;

namespace {

// The characters of an EUC-KR text, or the first the phone cannot type.
std::optional<CharacterError> codesOf(std::string_view eucKr, std::vector<CharCode>& codes) {
    return forEachCode(eucKr, 0, [&](CharCode code) {
        codes.push_back(code);
        return true;
    });
}

}  // namespace

KeySearchResult KeySearch::keysFor(std::string_view utf8) {
    impl_->refuseWhileStreaming();
    const TypeableText text = splitTypeable(utf8);
    if (text.error) return {{}, text.error};
    std::vector<CharCode> codes;
    for (const std::string& c : text.chars) codes.push_back(codeOf(c));
    return impl_->search(codes, SearchStart{impl_->reset, {}, false, 0});
}

KeySearchResult KeySearch::keysForEucKr(std::string_view eucKr) {
    impl_->refuseWhileStreaming();
    std::vector<CharCode> codes;
    if (auto error = codesOf(eucKr, codes)) return {{}, std::move(error)};
    return impl_->search(codes, SearchStart{impl_->reset, {}, false, 0});
}

KeySearchResult KeySearch::keysFrom(const std::vector<std::string>& eucKrChars, const SearchStart& start) {
    impl_->refuseWhileStreaming();
    std::vector<CharCode> codes;
    for (const std::string& c : eucKrChars) {
        if (c.empty() || c.size() > 2) throw std::invalid_argument("key search: not one EUC-KR character");
        codes.push_back(codeOf(c));
    }
    return impl_->search(codes, start);
}

KeySearchResult findKeys(std::string_view utf8) {
    KeySearch search;
    return search.keysFor(utf8);
}

std::size_t keyPressCount(const std::vector<Press>& presses) {
    return static_cast<std::size_t>(
        std::count_if(presses.begin(), presses.end(), [](const Press& p) { return p.action != Action::Timer; }));
}

SharedSearch& sharedSearch() {
    static SharedSearch shared;
    return shared;
}

}  // namespace kp
