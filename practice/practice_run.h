#pragma once
// One run through a list of targets, as the practice panel drives it: each press is checked
// before the engine takes it (does the target stay reachable without the cancel key?), counted,
// and the target is done when the display shows it. Figures per target and for the run. No Qt.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/key_script.h"
#include "howto/key_guide.h"

namespace kp::practice {

struct TargetFigures {
    std::string target;      // UTF-8
    int characters = 0;
    int presses = 0;         // key presses used, cancel presses included
    int shortest = 0;        // of the shortest script from a reset
    int errors = 0;          // presses after which the target was out of reach
    int hints = 0;
    bool done = false;
    // The time runs from the end of the target before (the first target: from its first press)
    // to the press that shows the target.
    std::int64_t startMs = -1, firstPressMs = -1, doneMs = -1;

    double seconds() const {
        const std::int64_t from = startMs >= 0 ? startMs : firstPressMs;
        return done && from >= 0 ? (doneMs - from) / 1000.0 : 0;
    }
};

enum class Verdict {
    Right,       // the target stays reachable
    Wrong,       // it does not: one error
    Correction,  // the cancel key
    Ignored,     // the run is over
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

    // A press on its way to the engine, from position `before`; `nowMs` any steady clock.
    Verdict check(const Position& before, const Press& press, std::int64_t nowMs);
    // After a press (or the English commit timer): true when this made the current target done;
    // the run then moves to the next target, which starts from a reset.
    bool settle(const Position& after, std::int64_t nowMs);
    // The key to press next from here: the next key toward the target, or the cancel key when
    // the target is out of reach; none when it is shown. Not counted (the page lights it all along).
    std::optional<Press> guideKey(const Position& at);
    // The same, counted as a hint.
    std::optional<Press> hint(const Position& at);
    // The next key without counting it.
    std::optional<Press> nextKey(const Position& at);
    // Whether a position is on the way to the target (reachable without the cancel key).
    bool onTrack(const Position& at);
    // The current target's character that a position is at (0-based): the first that the
    // display does not show as the target has it.
    std::size_t characterAt(const Position& at) const;

private:
    void startTarget();

    std::vector<TargetFigures> figures_;
    std::size_t index_ = 0;
    std::unique_ptr<KeyGuide> guide_;
    std::vector<std::string> targetChars_;  // EUC-KR, per character of the current target
};

// The summary of the figures, as --print-practice shows it.
struct RunTotals {
    int targets = 0, done = 0, presses = 0, shortest = 0, errors = 0, hints = 0, characters = 0;
    double seconds = 0;
};
RunTotals totals(const std::vector<TargetFigures>& figures);

// A lesson's speed, characters a minute (0 without time), and its accuracy, shortest presses ÷
// presses used (1 is perfect; 0 without presses): the figures the panel and the chart show.
inline double charsPerMinute(int characters, double seconds) { return seconds > 0 ? characters * 60.0 / seconds : 0; }
inline double accuracy(int shortest, int presses) { return presses > 0 ? static_cast<double>(shortest) / presses : 0; }

}  // namespace kp::practice
