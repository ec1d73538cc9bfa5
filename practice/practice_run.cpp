#include "practice/practice_run.h"

#include <algorithm>

#include "howto/typeable.h"

namespace kp::practice {

PracticeRun::PracticeRun(std::vector<std::string> targets) {
    for (std::string& t : targets) {
        TargetFigures f;
        f.target = std::move(t);
        f.characters = static_cast<int>(splitTypeable(f.target).chars.size());
        figures_.push_back(std::move(f));
    }
    if (!finished()) startTarget();
}

PracticeRun::~PracticeRun() = default;

// The target's guide, with the answer from a reset (the shortest) worked out now: a few
// milliseconds for a line of 80 characters, once the guides' shared search has warmed up.
void PracticeRun::startTarget() {
    TargetFigures& f = figures_[index_];
    guide_ = std::make_unique<KeyGuide>(f.target);
    f.shortest = std::max(0, guide_->remainingPresses(startPosition()));
    targetChars_ = splitTypeable(f.target).chars;
}

Verdict PracticeRun::check(const Position& before, const Press& press, std::int64_t nowMs) {
    if (finished()) return Verdict::Ignored;
    TargetFigures& f = figures_[index_];
    if (press.action == Action::Timer || press.action == Action::Reset) return Verdict::Right;
    if (f.presses < INT32_MAX) ++f.presses;
    if (f.firstPressMs < 0) f.firstPressMs = nowMs;
    if (press.action == Action::Cancel) return Verdict::Correction;
    if (guide_->leadsToTarget(before, press)) return Verdict::Right;
    if (f.errors < INT32_MAX) ++f.errors;
    return Verdict::Wrong;
}

bool PracticeRun::settle(const Position& after, std::int64_t nowMs) {
    if (finished() || !guide_->done(after)) return false;
    TargetFigures& f = figures_[index_];
    f.done = true;
    if (f.firstPressMs < 0) f.firstPressMs = nowMs;
    f.doneMs = nowMs;
    if (++index_ < figures_.size()) {
        figures_[index_].startMs = nowMs;
        startTarget();
    }
    return true;
}

std::optional<Press> PracticeRun::nextKey(const Position& at) {
    if (finished()) return std::nullopt;
    return guide_->nextKey(at);
}

std::optional<Press> PracticeRun::guideKey(const Position& at) {
    std::optional<Press> next = nextKey(at);
    if (!next && !finished() && !guide_->done(at) && !onTrack(at)) next = pressOf('C');
    return next;
}

std::optional<Press> PracticeRun::hint(const Position& at) {
    std::optional<Press> next = guideKey(at);
    if (finished()) return next;
    TargetFigures& f = figures_[index_];
    if (next && f.hints < INT32_MAX) ++f.hints;
    return next;
}

bool PracticeRun::onTrack(const Position& at) {
    return !finished() && guide_->remainingPresses(at) >= 0;
}

std::size_t PracticeRun::characterAt(const Position& at) const {
    const std::string_view shown = std::string_view(at.text).substr(0, at.text.size() - at.pendingBytes);
    std::size_t i = 0, offset = 0;
    while (i < targetChars_.size() && shown.substr(offset, targetChars_[i].size()) == targetChars_[i] &&
           offset + targetChars_[i].size() <= shown.size()) {
        offset += targetChars_[i].size();
        ++i;
    }
    return i;
}

RunTotals totals(const std::vector<TargetFigures>& figures) {
    RunTotals t;
    for (const TargetFigures& f : figures) {
        ++t.targets;
        t.presses += f.presses;
        t.shortest += f.shortest;
        t.errors += f.errors;
        t.hints += f.hints;
        if (f.done) {
            ++t.done;
            t.characters += f.characters;
            t.seconds += f.seconds();
        }
    }
    return t;
}

}  // namespace kp::practice
