#pragma once
// The situations a press acts on and what each press does in them, learnt from the engine: the
// only part of the search that runs the engine, so the rules of the phone live only there.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/key_script.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "howto/search/hashed_ids.h"

namespace kp::keysearch {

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
inline auto fields(const Situation& s) {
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
inline void forgetWhatIsNeverRead(Situation& s) {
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
inline std::uint32_t packed(std::string_view text) {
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

// Whether a character in progress (`length` bytes, its initial consonant `initial` as initialOf()
// gives it, -1 for none) may still become the character wanted (`wantedLength` bytes, initial
// `wantedInitial`). A syllable keeps its initial consonant until it is committed, and a letter
// never turns into Hangul nor Hangul into a letter; anything else could only be thrown away.
constexpr bool mayBecome(std::size_t length, int initial, std::size_t wantedLength, int wantedInitial) {
    return wantedLength == 1 ? length == 1 : initial >= 0 && initial == wantedInitial;
}

// The situations met so far and what each press does in them, learnt from the engine.
class Situations {
public:
    // What each press does in a situation and its masks, in one piece: a search reads them
    // together. Empty until first asked for, see learntAt().
    struct Learnt {
        PressMasks masks;
        bool known = false;
        Transitions transitions;
    };

    Situations();
    Situations(const Situations&) = delete;
    Situations& operator=(const Situations&) = delete;

    // The number of a situation, a new one for a situation not met before.
    SituationId idOf(const Situation& s);
    // Where a search starts: an engine state and its character in progress (at most two bytes;
    // std::invalid_argument otherwise), as the search sees it.
    static Situation situationOf(const State& state, std::string_view pending, bool timer);
    // The state after a reset.
    const State& reset() const { return reset_; }

    const Learnt& learntAt(SituationId id) {
        if (learnt_[static_cast<std::size_t>(id)].known) [[likely]] return learnt_[static_cast<std::size_t>(id)];
        return learn(id);
    }
    const Situation& operator[](SituationId id) const { return situations_[static_cast<std::size_t>(id)]; }
    const PendingInfo& pendingAt(SituationId id) const { return pendingInfo_[static_cast<std::size_t>(id)]; }
    std::size_t size() const { return situations_.size(); }
    // The press of each of kTokens.
    const Press& press(std::size_t token) const { return presses_[token]; }

    // A fixed order of situations, so that a text's script never depends on what was searched before.
    bool before(SituationId a, SituationId b) const { return a != b && fields((*this)[a]) < fields((*this)[b]); }

private:
    // Tries every press in a situation, on the engine.
    [[gnu::noinline]] const Learnt& learn(SituationId id);
    Transition tryPress(const Situation at, const Press& press);

    NullHost host_;  // the engine's own text and state tell the search all; nothing is drawn
    Engine engine_{host_};
    std::array<Press, kTokens.size()> presses_{};
    std::vector<Situation> situations_;
    std::vector<PendingInfo> pendingInfo_;
    std::vector<Learnt> learnt_;
    HashedIds ids_;
    State reset_;
};

}  // namespace kp::keysearch
