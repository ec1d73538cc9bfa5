// The guide asks the key search for the way from a position to the target and keeps every answer
// along the way it found, so that a learner who follows the hints, or comes back to a position
// already seen, is answered from the cache. All guides share one search, and with it what it has
// learnt of the engine and the steps it has worked out, so a new target's way is found in about a
// millisecond once a few texts have been searched.

#include "howto/key_guide.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>

#include "engine/headless_host.h"
#include "howto/key_search.h"
#include "howto/text_input.h"

namespace kp {

Position positionOf(const Engine& engine, bool timerRunning) {
    return Position{engine.state(), std::string(engine.displayText()), engine.text().pending().size(), timerRunning};
}

Position startPosition() {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    return positionOf(engine, host.timerRunning);
}

namespace {

// A position reduced to what the way onward depends on: the engine state, the character in
// progress, the timer and how many characters of the target are committed.
struct Where {
    State state;
    std::array<char, 2> pending{};
    std::uint8_t pendingLength = 0;
    bool timer = false;
    std::int32_t committed = 0;

    std::string_view pendingText() const { return {pending.data(), pendingLength}; }
    friend bool operator==(const Where&, const Where&) = default;
};

struct WhereHash {
    std::size_t operator()(const Where& w) const {
        const State& t = w.state;
        std::uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a
        for (std::int32_t f : {std::int32_t{t.key}, static_cast<std::int32_t>(t.mode), std::int32_t{t.starcount},
                               std::int32_t{t.tap}, t.cho, t.jung, t.jong, std::int32_t{t.stage}, std::int32_t{t.shift},
                               std::int32_t{t.rule}, std::int32_t{t.full}, std::int32_t{t.lastkey}, std::int32_t{t.tapdone},
                               static_cast<std::int32_t>(static_cast<unsigned char>(w.pending[0])),
                               static_cast<std::int32_t>(static_cast<unsigned char>(w.pending[1])),
                               std::int32_t{w.pendingLength}, std::int32_t{w.timer}, w.committed})
            h = (h ^ static_cast<std::uint32_t>(f)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

struct Answer {
    int presses = -1;  // key presses left, -1 unreachable
    std::optional<Press> next;
};

}  // namespace

struct KeyGuide::Impl {
    std::vector<std::string> chars;  // EUC-KR
    std::string target;              // EUC-KR
    std::vector<std::size_t> starts;  // byte offset of each character, and the end
    bool typeable = false;
    std::unordered_map<Where, Answer, WhereHash> cache;
    HeadlessHost host;
    Engine engine{host};

    explicit Impl(std::string_view utf8) {
        const std::optional<std::string> text = typeableText(utf8);
        if (!text) return;
        typeable = true;
        target = *text;
        starts.push_back(0);
        for (std::size_t i = 0; i < target.size();) {
            const std::size_t len = static_cast<unsigned char>(target[i]) >= 0x80 ? 2 : 1;
            chars.push_back(target.substr(i, len));
            starts.push_back(i += len);
        }
    }

    // The committed characters of a position, if its committed text begins the target.
    std::optional<Where> whereOf(const Position& p) const {
        if (!typeable || p.pendingBytes > p.text.size() || p.pendingBytes > 2) return std::nullopt;
        const std::size_t committedBytes = p.text.size() - p.pendingBytes;
        const auto boundary = std::lower_bound(starts.begin(), starts.end(), committedBytes);
        if (boundary == starts.end() || *boundary != committedBytes) return std::nullopt;
        if (p.text.compare(0, committedBytes, target, 0, committedBytes) != 0) return std::nullopt;
        Where w{p.state, {}, 0, p.timerRunning, static_cast<std::int32_t>(boundary - starts.begin())};
        std::copy(p.text.end() - static_cast<std::ptrdiff_t>(p.pendingBytes), p.text.end(), w.pending.begin());
        w.pendingLength = static_cast<std::uint8_t>(p.pendingBytes);
        return w;
    }

    bool shows(const Where& w) const {
        return target.compare(starts[static_cast<std::size_t>(w.committed)], std::string::npos, w.pendingText()) == 0;
    }

    // Where a press leads from `w`, or nullopt when its committed text leaves the target.
    std::optional<Where> after(const Where& w, const Press& press) {
        host.timerRunning = w.timer;
        engine.restore(w.state, w.pendingText());
        play(engine, host, press);
        const std::string_view committed = engine.text().committed();
        const std::string_view pending = engine.text().pending();
        const std::size_t from = starts[static_cast<std::size_t>(w.committed)];
        if (target.compare(from, committed.size(), committed) != 0 || pending.size() > 2) return std::nullopt;
        const auto boundary = std::lower_bound(starts.begin(), starts.end(), from + committed.size());
        if (boundary == starts.end() || *boundary != from + committed.size()) return std::nullopt;
        Where next{engine.state(), {}, 0, host.timerRunning, static_cast<std::int32_t>(boundary - starts.begin())};
        std::copy(pending.begin(), pending.end(), next.pending.begin());
        next.pendingLength = static_cast<std::uint8_t>(pending.size());
        return next;
    }

    Answer answer(const Where& w) {
        if (shows(w)) return Answer{0, std::nullopt};
        if (const auto found = cache.find(w); found != cache.end()) return found->second;
        // The pruned search first; only when it finds no way, the exhaustive one, which alone can
        // tell that there is none.
        const KeySearchResult way = [&] {
            SharedSearch& shared = sharedSearch();
            const std::lock_guard<std::mutex> hold(shared.lock);
            KeySearchResult found =
                shared.search.keysFrom(chars, SearchStart{w.state, w.pendingText(), w.timer, w.committed, SearchWays::PrunedWithoutCancel});
            if (!found.error) return found;
            // After a wrong key: every way to the first character not yet shown, then pruned (and
            // every way all along where that finds none).
            return shared.search.keysFrom(chars, SearchStart{w.state, w.pendingText(), w.timer, w.committed, SearchWays::EveryToFirst});
        }();
        if (way.error) return cache[w] = Answer{};
        // Every position along the way is answered by the rest of it.
        int left = static_cast<int>(keyPressCount(way.presses));
        Where at = w;
        for (const Press& press : way.presses) {
            cache.try_emplace(at, Answer{left, press});
            const std::optional<Where> next = after(at, press);
            if (!next) break;  // cannot happen: the way is made of the engine's own moves
            if (press.action != Action::Timer) --left;
            at = *next;
        }
        return cache[w];
    }
};

KeyGuide::KeyGuide(std::string_view targetUtf8) : impl_(std::make_unique<Impl>(targetUtf8)) {}
KeyGuide::~KeyGuide() = default;
KeyGuide::KeyGuide(KeyGuide&&) noexcept = default;
KeyGuide& KeyGuide::operator=(KeyGuide&&) noexcept = default;

bool KeyGuide::typeable() const { return impl_->typeable; }
const std::string& KeyGuide::target() const { return impl_->target; }

std::optional<Press> KeyGuide::nextKey(const Position& p) {
    const std::optional<Where> w = impl_->whereOf(p);
    return w ? impl_->answer(*w).next : std::nullopt;
}

bool KeyGuide::leadsToTarget(const Position& p, Press key) {
    if (key.action == Action::Cancel || key.action == Action::Reset) return false;
    const std::optional<Where> w = impl_->whereOf(p);
    if (!w) return false;
    const std::optional<Where> next = impl_->after(*w, key);
    return next && impl_->answer(*next).presses >= 0;
}

int KeyGuide::remainingAfter(const Position& p, Press key) {
    if (key.action == Action::Cancel || key.action == Action::Reset) return -1;
    const std::optional<Where> w = impl_->whereOf(p);
    if (!w) return -1;
    const std::optional<Where> next = impl_->after(*w, key);
    return next ? impl_->answer(*next).presses : -1;
}

int KeyGuide::remainingPresses(const Position& p) {
    const std::optional<Where> w = impl_->whereOf(p);
    return w ? impl_->answer(*w).presses : -1;
}

bool KeyGuide::done(const Position& p) const { return impl_->typeable && p.text == impl_->target; }

}  // namespace kp
