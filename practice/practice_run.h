#pragma once
// One run through a list of targets, as the practice panel drives it. Each press is judged by
// the rule the lessons teach: it is right while the keys since the target began follow one of
// the accepted ways, which are the help's form of each character (with or without each of its
// optional keys) and any shortest way from where the phone stands. The first press that follows
// none is a slip: one error, however many keys follow it, until the cancel key brings the phone
// back onto the way. A target is done when the display shows it. Figures per target and for the
// run. No Qt.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/key_script.h"
#include "howto/explain.h"
#include "howto/key_guide.h"

namespace kp::practice {

struct TargetFigures {
    std::string target;      // UTF-8
    int characters = 0;
    int presses = 0;         // key presses used, cancel presses included
    int shortest = 0;        // of the shortest script from a reset
    int taught = 0;          // of the help's form, its optional keys pressed
    int right = 0;           // presses on an accepted way
    int mends = 0;           // cancel presses that took back a slip: counted neither way
    int errors = 0;          // slips
    int hints = 0;
    bool done = false;
    // The time runs from the target's first press to the press that shows it.
    std::int64_t firstPressMs = -1, doneMs = -1;

    double seconds() const { return done && firstPressMs >= 0 ? (doneMs - firstPressMs) / 1000.0 : 0; }
    // Right presses ÷ the presses that count (all but the cancels that mend a slip), 0–100.
    int accuracyPercent() const;
};

enum class Verdict {
    Right,       // on an accepted way
    Slip,        // the first press off every accepted way: one error
    OffWay,      // a press after a slip, before the phone is back on the way: not counted again
    Mend,        // the cancel key after a slip
    Correction,  // the cancel key on the way
    Ignored,     // the run is over, the pause or the reset button
};

// A slip: where it happened and which key the help's form had next.
struct Slip {
    std::size_t target = 0;     // the target's index in the run
    std::size_t character = 0;  // 0-based, the target's character the phone was at
    Press pressed, expected;
};

// While the phone is off the way after a slip: what the panel says about it.
struct OffTheWay {
    Slip slip;
    Position before;             // where the slip was pressed
    int cancelsBack = -1;        // cancel presses from here back onto the way (-1: not known)
    std::string finishedAs;      // UTF-8: the character that the slip ended wrongly (할 for 핥), or empty
    std::vector<TaughtKey> recover;  // after the cancels, the help's keys that finish the character
};

class PracticeRun {
public:
    // Targets in UTF-8, each typeable (checked by the caller).
    explicit PracticeRun(std::vector<std::string> targets);
    ~PracticeRun();

    std::size_t index() const { return index_; }
    bool finished() const { return index_ >= figures_.size(); }
    const std::vector<TargetFigures>& figures() const { return figures_; }
    const TargetFigures& current() const { return figures_[index_]; }
    // Every slip of the run so far, in order.
    const std::vector<Slip>& slips() const { return slips_; }
    // The current target's accepted way is lost: the phone is off it since a slip.
    const OffTheWay* offTheWay() const { return off_ ? &*off_ : nullptr; }
    // The help's form of the current target, key by key.
    const std::vector<TaughtKey>& taught() const { return taught_; }

    // A press on its way to the engine, from position `before`; `nowMs` any steady clock.
    Verdict check(const Position& before, const Press& press, std::int64_t nowMs);
    // After a press or the English commit timer (a settle with no check before it): true when
    // this made the current target done; the run then moves to the next target, which starts
    // from a reset.
    bool settle(const Position& after, std::int64_t nowMs);
    // The phone was reset by the panel (not by the learner): the target starts over.
    void phoneReset();
    // The key to press next from here: the help's next key on the way, the cancel key off it;
    // none when the target is shown. Not counted (the page lights it all along).
    std::optional<Press> guideKey(const Position& at);
    // The same, counted as a hint.
    std::optional<Press> hint(const Position& at);
    // The next key of a shortest way, without counting it.
    std::optional<Press> nextKey(const Position& at);
    // Whether a position is reachable without the cancel key.
    bool onTrack(const Position& at);
    // The current target's character that a position is at (0-based): the first that the
    // display does not show as the target has it.
    std::size_t characterAt(const Position& at) const;

private:
    struct Waypoint {
        Position at;
        std::vector<std::size_t> threads;
    };
    void startTarget();
    void restartWay();
    std::vector<std::size_t> advance(const std::vector<std::size_t>& threads, const Press& press) const;
    std::optional<Press> taughtNext() const;
    // The threads of the way where the phone stands, if it is on it.
    std::optional<std::vector<std::size_t>> wayAt(const Position& at);
    bool backOnTheWay(const Position& at);
    void describeOffWay(const Position& at);
    Position replayed(int cancels) const;

    std::vector<TargetFigures> figures_;
    std::vector<Slip> slips_;
    std::size_t index_ = 0;
    std::unique_ptr<KeyGuide> guide_;
    std::vector<std::string> targetChars_;  // EUC-KR, per character of the current target
    std::vector<TaughtKey> taught_;
    // The accepted way: each thread the index in taught_ of the key the help's form has next
    // (the learner may have left out optional keys); none after a press that only a shortest
    // way takes, until the phone stands where the help's form passes.
    std::vector<std::size_t> threads_;
    std::vector<Position> taughtAt_;        // where the whole help's form stands after each key
    std::vector<Waypoint> waypoints_;       // where the phone stood on the way, this target
    std::vector<Press> log_;                // the presses since the target's reset, T included
    bool pressPending_ = false;
    Verdict lastVerdict_ = Verdict::Ignored;
    std::optional<OffTheWay> off_;
};

// The summary of the figures, as --print-practice shows it. Time and characters over the
// targets done.
struct RunTotals {
    int targets = 0, done = 0, presses = 0, shortest = 0, taught = 0, right = 0, mends = 0, errors = 0, hints = 0,
        characters = 0;
    double seconds = 0;
    int accuracyPercent() const;
};
RunTotals totals(const std::vector<TargetFigures>& figures);

// Speeds a minute (0 without time); the panel shows none from fewer than two presses.
inline double perMinute(int count, double seconds) { return seconds > 0 ? count * 60.0 / seconds : 0; }
inline double charsPerMinute(int characters, double seconds) { return perMinute(characters, seconds); }
// Right presses ÷ the presses that count, 0–1 (0 without presses).
inline double accuracy(int right, int counted) { return counted > 0 ? static_cast<double>(right) / counted : 0; }

}  // namespace kp::practice
