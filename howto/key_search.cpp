// The search tries every key on the engine and remembers what each key does in each situation,
// so the rules of the phone live only in the engine. It goes character by character: from every
// way found of showing the first k characters it finds the cheapest ways of showing k + 1, and
// keeps those that cost at most kSlack more than the cheapest, because a dearer way may leave
// the phone better placed for what follows (a space typed as M M 0 rather than * * leaves it
// in capital mode, ready for " K").

#include "howto/key_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <unordered_map>

#include "codes/euckr.h"
#include "engine/engine.h"
#include "engine/headless_host.h"

namespace kp {
namespace {

// Fewest key presses first, then fewest pauses (T). Among scripts equal in both, each press
// or pause also costs the number of characters not yet shown, so that a key is pressed as late
// as it can be: the "#" for a syllable just before it, not five words ahead.
using Cost = std::uint64_t;
constexpr Cost kPress = Cost{1} << 44;
constexpr Cost kPause = Cost{1} << 32;
constexpr Cost kSlack = 2 * kPress - 1;  // one key press more, whatever the pauses and the order
// No character takes this many presses; reaching it means the next character cannot be shown.
constexpr Cost kGiveUp = 24 * kPress;
constexpr Cost kUnreached = std::numeric_limits<Cost>::max();

// Every script character but R: a reset only throws away what was typed.
constexpr std::array<char, 15> kTokens = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '*', '#', 'M', 'C', 'T'};

// What a press acts on: the engine's state, the character in progress and the timer.
struct Situation {
    State state;
    std::array<char, 2> pending{};
    std::uint8_t pendingLength = 0;
    bool timer = false;

    std::string_view pendingText() const { return {pending.data(), pendingLength}; }

    friend bool operator==(const Situation&, const Situation&) = default;
};

// For the hash; equality is the defaulted one.
auto fields(const Situation& s) {
    const State& t = s.state;
    return std::array<std::int32_t, 17>{t.key, static_cast<std::int32_t>(t.mode), t.starcount, t.tap, t.cho, t.jung,
                                        t.jong, t.stage, t.shift, t.rule, t.full, t.lastkey, t.tapdone,
                                        static_cast<unsigned char>(s.pending[0]),
                                        static_cast<unsigned char>(s.pending[1]), s.pendingLength, s.timer};
}


struct SituationHash {
    std::size_t operator()(const Situation& s) const {
        std::uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a, also where size_t has 32 bits
        for (std::int32_t f : fields(s)) h = (h ^ static_cast<std::uint32_t>(f)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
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
    std::array<char, 3> committed{};  // text the press committed, EUC-KR
    std::uint8_t committedLength = 0;

    std::string_view committedText() const { return {committed.data(), committedLength}; }
};

using Transitions = std::array<Transition, kTokens.size()>;

}  // namespace

// The situations met so far and what each press does in them, learnt from the engine.
struct KeySearch::Impl {
    HeadlessHost host;
    Engine engine{host};
    std::array<Press, kTokens.size()> presses{};
    std::vector<Situation> situations;
    std::vector<Transitions> transitions;  // empty until first asked for, see `tried`
    std::vector<bool> tried;
    std::unordered_map<Situation, SituationId, SituationHash> ids;

    Impl() {
        for (std::size_t a = 0; a < kTokens.size(); ++a) presses[a] = *pressOf(kTokens[a]);
    }

    SituationId idOf(const Situation& s) {
        const auto [it, fresh] = ids.try_emplace(s, static_cast<SituationId>(situations.size()));
        if (fresh) {
            situations.push_back(s);
            transitions.emplace_back();
            tried.push_back(false);
        }
        return it->second;
    }

    State resetState() {
        HeadlessHost freshHost;
        Engine fresh(freshHost);
        fresh.init();
        return fresh.state();
    }

    const Transitions& from(SituationId id) {
        if (!tried[id]) {
            tried[id] = true;
            for (std::size_t a = 0; a < kTokens.size(); ++a) {
                const Transition t = tryPress(situations[id], presses[a]);
                transitions[id][a] = t;  // tryPress may have grown the vectors
            }
        }
        return transitions[id];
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
        if (committed.size() > out.committed.size() || pending.size() > next.pending.size()) return out;
        std::copy(committed.begin(), committed.end(), out.committed.begin());
        out.committedLength = static_cast<std::uint8_t>(committed.size());
        next.state = engine.state();
        std::copy(pending.begin(), pending.end(), next.pending.begin());
        next.pendingLength = static_cast<std::uint8_t>(pending.size());
        next.timer = host.timerRunning;
        forgetWhatIsNeverRead(next);
        out.next = idOf(next);
        return out;
    }

    KeySearchResult search(const std::vector<std::string>& chars, const SearchStart& start);
};

namespace {

// A point of the search: a situation with the first `committed` characters of the text committed.
struct Node {
    SituationId at;
    std::int32_t committed;
    std::int32_t parent;
    std::uint8_t action;
    bool superseded;
    Cost cost;
};

std::uint64_t keyOf(SituationId at, std::int32_t committed) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(committed)) << 32) | static_cast<std::uint32_t>(at);
}

// The text being searched for, as EUC-KR characters.
class Target {
public:
    explicit Target(const std::vector<std::string>& chars) : chars_(chars) {
        starts_.push_back(0);
        for (const std::string& c : chars_) {
            bytes_ += c;
            starts_.push_back(bytes_.size());
        }
    }
    std::int32_t size() const { return static_cast<std::int32_t>(chars_.size()); }
    const std::string& bytes() const { return bytes_; }
    std::size_t offset(std::int32_t committed) const { return starts_[static_cast<std::size_t>(committed)]; }

    // The characters committed once `text` follows the first `committed` characters, or -1 if
    // the text no longer begins that way.
    std::int32_t extend(std::int32_t committed, std::string_view text) const {
        if (text.empty()) return committed;
        const std::size_t from = starts_[committed];
        if (bytes_.compare(from, text.size(), text) != 0) return -1;
        const auto end = std::lower_bound(starts_.begin(), starts_.end(), from + text.size());
        if (end == starts_.end() || *end != from + text.size()) return -1;
        return static_cast<std::int32_t>(end - starts_.begin());
    }
    // How many characters of the text the display shows, in order.
    std::int32_t shown(std::int32_t committed, std::string_view pending) const {
        return committed + (committed < size() && pending == chars_[committed] ? 1 : 0);
    }
    // Whether `pending`, in progress where character `committed` is wanted, can still turn into
    // it. A syllable keeps its initial consonant until it is committed, and a letter never turns
    // into Hangul nor Hangul into a letter; anything else could only be thrown away.
    bool mayBecome(std::int32_t committed, std::string_view pending) const {
        if (pending.empty() || committed >= size()) return true;
        const std::string& wanted = chars_[committed];
        if (wanted.size() == 1) return pending.size() == 1;
        const int initial = initialOf(pending);
        return initial >= 0 && initial == initialOf(wanted);
    }

private:
    const std::vector<std::string>& chars_;
    std::string bytes_;
    std::vector<std::size_t> starts_;
};

}  // namespace

KeySearchResult KeySearch::Impl::search(const std::vector<std::string>& chars, const SearchStart& start) {
    const Target target(chars);
    const std::int32_t n = target.size();
    Situation first{start.state, {}, 0, start.timer};
    if (start.pending.size() > first.pending.size() || start.committed < 0 || start.committed > n)
        throw std::invalid_argument("key search: no such start");
    std::copy(start.pending.begin(), start.pending.end(), first.pending.begin());
    first.pendingLength = static_cast<std::uint8_t>(start.pending.size());
    forgetWhatIsNeverRead(first);
    const std::int32_t k0 = target.shown(start.committed, start.pending);
    const auto unreachable = [&](std::int32_t k) {
        return KeySearchResult{{}, CharacterError{eucKrToUtf8(chars[std::min(k, n - 1)]), static_cast<std::size_t>(k) + 1}};
    };
    if (k0 == n && start.committed == n && !start.pending.empty()) return unreachable(n - 1);
    if (!start.exhaustive && k0 == start.committed && !target.mayBecome(start.committed, start.pending))
        return unreachable(k0);
    std::vector<Node> nodes{Node{idOf(first), start.committed, -1, 0, false, 0}};
    std::vector<std::int32_t> sources{0};  // the ways found to show k characters

    using Entry = std::pair<Cost, std::int32_t>;
    std::unordered_map<std::uint64_t, std::int32_t> here, next;
    for (std::int32_t k = k0; k < n; ++k) {
        // Cheapest first over the nodes that show k characters; those that show k + 1 wait for
        // the next round.
        here.clear();
        next.clear();
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        Cost floor = kUnreached, bestNext = kUnreached;
        for (std::int32_t i : sources) {
            here.emplace(keyOf(nodes[i].at, nodes[i].committed), i);
            queue.emplace(nodes[i].cost, i);
            floor = std::min(floor, nodes[i].cost);
        }
        while (!queue.empty()) {
            const auto [cost, i] = queue.top();
            queue.pop();
            if (nodes[i].superseded) continue;
            if (bestNext != kUnreached && cost > bestNext + kSlack) break;
            if (cost > floor + kGiveUp) break;
            const SituationId at = nodes[i].at;
            const std::int32_t committed = nodes[i].committed;
            const Transitions& outs = from(at);  // may add situations: look them up after it
            const std::string_view oldPending = situations[at].pendingText();
            const bool showing = target.shown(committed, oldPending) > committed;
            for (std::size_t a = 0; a < outs.size(); ++a) {
                const Transition& t = outs[a];
                if (t.next < 0) continue;
                if (start.exhaustive && kTokens[a] == 'C') continue;
                const std::int32_t nowCommitted = target.extend(committed, t.committedText());
                if (nowCommitted < 0) continue;
                const std::string_view pending = situations[t.next].pendingText();
                if (nowCommitted == n && !pending.empty()) continue;
                // A character once shown stays: the press either keeps it in progress or commits it.
                if (!start.exhaustive && showing && nowCommitted == committed && pending != oldPending) continue;
                const std::int32_t shown = target.shown(nowCommitted, pending);
                if (shown != k && shown != k + 1) continue;
                if (!start.exhaustive && shown == k && !target.mayBecome(nowCommitted, pending)) continue;
                const Cost nowCost = cost + (kTokens[a] == 'T' ? kPause : kPress) + static_cast<Cost>(n - k);
                if (bestNext != kUnreached && nowCost > bestNext + kSlack) continue;
                auto& map = shown == k ? here : next;
                const std::uint64_t key = keyOf(t.next, nowCommitted);
                const auto found = map.find(key);
                if (found != map.end()) {
                    if (nodes[found->second].cost <= nowCost) continue;
                    nodes[found->second].superseded = true;
                }
                const auto index = static_cast<std::int32_t>(nodes.size());
                nodes.push_back(Node{t.next, nowCommitted, i, static_cast<std::uint8_t>(a), false, nowCost});
                map[key] = index;
                if (shown == k) queue.emplace(nowCost, index);
                else bestNext = std::min(bestNext, nowCost);
            }
        }
        sources.clear();
        for (const auto& [key, i] : next)
            if (nodes[i].cost <= bestNext + kSlack) sources.push_back(i);
        if (sources.empty()) return unreachable(k);
        std::sort(sources.begin(), sources.end());  // the same script every time
    }

    std::int32_t best = sources.front();
    for (std::int32_t i : sources)
        if (nodes[i].cost < nodes[best].cost) best = i;
    KeySearchResult result;
    for (std::int32_t i = best; nodes[i].parent >= 0; i = nodes[i].parent)
        result.presses.push_back(presses[nodes[i].action]);
    std::reverse(result.presses.begin(), result.presses.end());

    // The engine has the last word: the script must type the text from the start.
    HeadlessHost checkHost;
    Engine check(checkHost);
    checkHost.timerRunning = start.timer;
    check.restore(start.state, start.pending);
    for (const Press& p : result.presses) play(check, checkHost, p);
    if (check.displayText() != std::string_view(target.bytes()).substr(target.offset(start.committed)))
        throw std::logic_error("key search: the script does not type the text");
    return result;
}

KeySearch::KeySearch() : impl_(std::make_unique<Impl>()) {}
KeySearch::~KeySearch() = default;

KeySearchResult KeySearch::keysFor(std::string_view utf8) {
    const TypeableText text = splitTypeable(utf8);
    if (text.error) return {{}, text.error};
    return impl_->search(text.chars, SearchStart{impl_->resetState(), {}, false, 0});
}

KeySearchResult KeySearch::keysForEucKr(std::string_view eucKr) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < eucKr.size();) {
        const std::size_t len = static_cast<unsigned char>(eucKr[i]) >= 0x80 && i + 1 < eucKr.size() ? 2 : 1;
        chars.emplace_back(eucKr.substr(i, len));
        if (!phoneCanType(chars.back())) return {{}, CharacterError{eucKrToUtf8(chars.back()), chars.size()}};
        i += len;
    }
    return impl_->search(chars, SearchStart{impl_->resetState(), {}, false, 0});
}

KeySearchResult KeySearch::keysFrom(const std::vector<std::string>& eucKrChars, const SearchStart& start) {
    return impl_->search(eucKrChars, start);
}

KeySearchResult findKeys(std::string_view utf8) {
    KeySearch search;
    return search.keysFor(utf8);
}

std::size_t keyPressCount(const std::vector<Press>& presses) {
    return static_cast<std::size_t>(
        std::count_if(presses.begin(), presses.end(), [](const Press& p) { return p.action != Action::Timer; }));
}

}  // namespace kp
