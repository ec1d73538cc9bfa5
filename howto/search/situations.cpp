/*
 * Numbers the situations met and learns where each press leads from them by replaying it on one
 * engine. idOf gives each distinct situation an id through the hash table and grows three parallel
 * vectors (situations, pending info, learnt entries) together, so one id indexes all three. learn
 * runs tryPress for every token; tryPress restores the engine to the situation, plays the press
 * and numbers the result with idOf. The press masks are then derived from those transitions.
 */
#include "howto/search/situations.h"

#include <stdexcept>

#include "howto/typeable.h"

namespace kp::keysearch {

// The reset state comes from a separate engine that is initialised once, so the search's own
// engine is left alone.
Situations::Situations()
    : reset_([] {
          HeadlessHost freshHost;
          Engine fresh(freshHost);
          fresh.init();
          return fresh.state();
      }()) {
    for (std::size_t a = 0; a < kTokens.size(); ++a) presses_[a] = *pressOf(kTokens[a]);
}

SituationId Situations::idOf(const Situation& s) {
    const auto fresh = static_cast<std::uint32_t>(situations_.size());
    const auto id = static_cast<SituationId>(
        ids_.findOrAdd(SituationHash()(s), [&](std::uint32_t known) { return situations_[known] == s; }, fresh));
    // findOrAdd returns the offered fresh id only when no equal situation is known. Then all three
    // vectors grow by one, which keeps index and id aligned.
    if (id == static_cast<SituationId>(fresh)) {
        situations_.push_back(s);
        pendingInfo_.push_back(PendingInfo{packed(s.pendingText()), static_cast<std::int8_t>(initialOf(s.pendingText())),
                                           s.pendingLength, s.timer});
        learnt_.emplace_back();
    }
    return id;
}

Situation Situations::situationOf(const State& state, std::string_view pending, bool timer) {
    Situation first{state, {}, 0, timer};
    if (pending.size() > first.pending.size()) throw std::invalid_argument("key search: no such start");
    std::copy(pending.begin(), pending.end(), first.pending.begin());
    first.pendingLength = static_cast<std::uint8_t>(pending.size());
    // This is normalised the same way as tryPress normalises, so a start equals the situation a
    // press would reach.
    forgetWhatIsNeverRead(first);
    return first;
}

const Situations::Learnt& Situations::learn(SituationId id) {
    Transitions transitions;
    for (std::size_t a = 0; a < kTokens.size(); ++a) transitions[a] = tryPress(situations_[static_cast<std::size_t>(id)], presses_[a]);
    const PendingInfo own = pendingInfo_[static_cast<std::size_t>(id)];
    // Where this is a syllable begun or a single-byte character, what it may still become.
    const bool becoming = own.length == 1 || own.initial >= 0;
    PressMasks m;
    for (std::size_t a = 0; a < kTokens.size(); ++a) {
        const Transition& t = transitions[a];
        if (t.next < 0) continue;
        const auto bit = static_cast<std::uint16_t>(1u << a);
        m.acting |= bit;
        // Here the press commits exactly the text that was in progress.
        if (t.committed != 0 && t.committed == own.text) m.committing |= bit;
        const PendingInfo& to = pendingInfo_[static_cast<std::size_t>(t.next)];
        if (t.committed != 0 || to.text == own.text) m.holding |= bit;
        // Straying is judged only where nothing is committed and something stays in progress.
        if (t.committed == 0 && to.length != 0 && becoming && !mayBecome(to.length, to.initial, own.length, own.initial))
            m.straying |= bit;
    }
    Learnt& l = learnt_[static_cast<std::size_t>(id)];  // tryPress may have grown the vector
    l = Learnt{m, true, transitions};
    return l;
}

// `at` is taken by value because learn passes an element of situations_, and idOf may push onto
// that vector, which would invalidate a reference.
Transition Situations::tryPress(const Situation at, const Press& press) {
    Transition out;
    if (press.action == Action::Timer && !at.timer) return out;
    // With no syllable in progress the cancel key takes back committed text, which a script
    // that types a text never wants.
    if (press.action == Action::Cancel && at.state.tripleEmpty()) return out;
    // The engine and host are shared across tries, so each try restores the whole situation, timer
    // included.
    host_.timerRunning = at.timer;
    engine_.restore(at.state, at.pendingText());
    play(engine_, host_, press);
    const std::string_view committed = engine_.text().committed();
    const std::string_view pending = engine_.text().pending();
    Situation next;
    // Committed text over three bytes cannot be packed and pending text over two bytes cannot be
    // stored, so such a press counts as unable to act.
    if (committed.size() > 3 || pending.size() > next.pending.size()) return out;
    out.committed = packed(committed);
    next.state = engine_.state();
    std::copy(pending.begin(), pending.end(), next.pending.begin());
    next.pendingLength = static_cast<std::uint8_t>(pending.size());
    next.timer = host_.timerRunning;
    forgetWhatIsNeverRead(next);
    out.next = idOf(next);
    return out;
}

}  // namespace kp::keysearch
