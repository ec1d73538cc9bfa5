#pragma once
// One text's search under way: its trail, and the script as far as it is fixed (see steps.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/key_script.h"
#include "howto/search/characters.h"
#include "howto/search/set_steps.h"
#include "howto/search/situations.h"
#include "howto/search/steps.h"

namespace kp::keysearch {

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
class Walk {
public:
    // `spareTrail` lends the trail's memory and takes it back at the end, for the next walk.
    Walk(SetSteps& steps, std::vector<std::uint8_t>& spareTrail, SituationId first, int firstOffset, Rules rules,
         bool prunedAfterFirst, std::size_t heldBytes, std::size_t spillBytes, std::size_t committed)
        : steps(steps), situations(steps.situations()), spareTrail(spareTrail), prunedAfterFirst(prunedAfterFirst), heldBytes(heldBytes), spillBytes(std::max<std::size_t>(spillBytes, 1)),
          nextFlush(heldBytes), at(first), k(committed), windowStart(committed) {
        trail.swap(spareTrail);
        trail.clear();
        set = steps.setOf({Way{first, static_cast<std::int8_t>(firstOffset), {}}}, rules);
    }
    ~Walk() {
        if (trail.capacity() <= (std::size_t{1} << 20)) spareTrail.swap(trail);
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

    SetSteps& steps;
    Situations& situations;
    std::vector<std::uint8_t>& spareTrail;
    bool prunedAfterFirst;  // for guidance: the ways after the first step pruned, see SearchWays::EveryToFirst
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

}  // namespace kp::keysearch
