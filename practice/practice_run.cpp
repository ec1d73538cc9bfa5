#include "practice/practice_run.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "codes/euckr.h"
#include "engine/headless_host.h"
#include "howto/typeable.h"

namespace kp::practice {
namespace {

constexpr int kMostCancels = 12;  // how far back the way is looked for

void add(int& counter) {
    if (counter < INT_MAX) ++counter;
}

int percent(int right, int counted) { return counted > 0 ? static_cast<int>(right * 100LL / counted) : 0; }

// Two positions the same for the learner: the display, the character in progress and where its
// syllable stands (the cancel key leaves the counts of the keys before as they were).
bool samePlace(const Position& a, const Position& b) {
    const State &s = a.state, &t = b.state;
    return a.text == b.text && a.pendingBytes == b.pendingBytes && s.mode == t.mode && s.cho == t.cho &&
           s.jung == t.jung && s.jong == t.jong && s.stage == t.stage && s.shift == t.shift && s.full == t.full;
}

// The phone as a target starts it: after the start-up and the reset button.
struct Phone {
    HeadlessHost host;
    Engine engine{host};
    Phone() {
        engine.init();
        engine.resetButton();
    }
    Position position() const { return positionOf(engine, host.timerRunning); }
};

}  // namespace

int TargetFigures::accuracyPercent() const { return percent(right, presses - mends); }
int RunTotals::accuracyPercent() const { return percent(right, presses - mends); }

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
// milliseconds for a line of 80 characters, once the guides' shared search has warmed up; and
// the help's form, with where the phone stands after each of its keys.
void PracticeRun::startTarget() {
    TargetFigures& f = figures_[index_];
    guide_ = std::make_unique<KeyGuide>(f.target);
    f.shortest = std::max(0, guide_->remainingPresses(startPosition()));
    targetChars_ = splitTypeable(f.target).chars;
    taught_ = taughtForm(f.target);
    f.taught = static_cast<int>(std::count_if(taught_.begin(), taught_.end(), [](const TaughtKey& k) { return k.key.action != Action::Timer; }));
    Phone phone;
    taughtAt_ = {phone.position()};
    for (const TaughtKey& k : taught_) {
        play(phone.engine, phone.host, k.key);
        taughtAt_.push_back(phone.position());
    }
    waypoints_.clear();
    restartWay();
}

// From the reset: the way starts at the help's first key, where the phone stands after a reset.
void PracticeRun::restartWay() {
    threads_ = {0};
    log_.clear();
    off_.reset();
    pressPending_ = false;
    waypoints_.push_back({taughtAt_.front(), threads_});
}

void PracticeRun::phoneReset() {
    if (!finished()) restartWay();
}

// The threads after a press: each may pass optional keys before the key pressed.
std::vector<std::size_t> PracticeRun::advance(const std::vector<std::size_t>& threads, const Press& press) const {
    std::vector<std::size_t> out;
    for (std::size_t j : threads) {
        for (; j < taught_.size(); ++j) {
            if (taught_[j].key == press) {
                if (std::ranges::find(out, j + 1) == out.end()) out.push_back(j + 1);
                break;
            }
            if (!taught_[j].optional) break;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The help's next key: of the thread least far along, whose optional keys are still to come.
std::optional<Press> PracticeRun::taughtNext() const {
    for (std::size_t j : threads_)
        if (j < taught_.size()) return taught_[j].key;
    return std::nullopt;
}

Verdict PracticeRun::check(const Position& before, const Press& press, std::int64_t nowMs) {
    if (finished()) return Verdict::Ignored;
    TargetFigures& f = figures_[index_];
    if (press.action == Action::Reset) {
        restartWay();
        return lastVerdict_ = Verdict::Ignored;
    }
    if (press.action == Action::Timer) return Verdict::Ignored;  // its settle comes as the timer's
    pressPending_ = true;
    log_.push_back(press);
    add(f.presses);
    if (f.firstPressMs < 0) f.firstPressMs = nowMs;
    if (press.action == Action::Cancel) {
        if (off_) {
            add(f.mends);
            return lastVerdict_ = Verdict::Mend;
        }
        return lastVerdict_ = Verdict::Correction;
    }
    if (off_) return lastVerdict_ = Verdict::OffWay;
    // On the help's form (the target still in reach after it), or on a shortest way from here.
    std::vector<std::size_t> next = advance(threads_, press);
    const int left = guide_->remainingPresses(before);
    const int leftAfter = guide_->remainingAfter(before, press);
    if (leftAfter < 0) next.clear();
    if (!next.empty() || (left > 0 && leftAfter == left - 1)) {
        threads_ = std::move(next);
        add(f.right);
        return lastVerdict_ = Verdict::Right;
    }
    add(f.errors);
    Slip slip{index_, characterAt(before), press, {}};
    if (const std::optional<Press> expected = taughtNext()) slip.expected = *expected;
    else if (const std::optional<Press> shortest = guide_->nextKey(before)) slip.expected = *shortest;
    slips_.push_back(slip);
    off_ = OffTheWay{slip, before, -1, {}, {}};
    return lastVerdict_ = Verdict::Slip;
}

// Where the phone stands after the target's presses and `cancels` presses of the cancel key.
Position PracticeRun::replayed(int cancels) const {
    Phone phone;
    for (const Press& p : log_) play(phone.engine, phone.host, p);
    for (int i = 0; i < cancels; ++i) phone.engine.cancelKey();
    return phone.position();
}

// A position on the way: one the phone stood at on it, or a character boundary of the target
// with nothing in progress, from which the target is in reach. The way goes on from there.
std::optional<std::vector<std::size_t>> PracticeRun::wayAt(const Position& at) {
    for (auto w = waypoints_.rbegin(); w != waypoints_.rend(); ++w)
        if (samePlace(w->at, at)) return w->threads;
    if (at.pendingBytes != 0) return std::nullopt;
    const std::size_t c = characterAt(at);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < c; ++i) bytes += targetChars_[i].size();
    if (bytes != at.text.size() || guide_->remainingPresses(at) < 0) return std::nullopt;
    // The help's form from the character's first key.
    const auto first = std::ranges::find_if(taught_, [&](const TaughtKey& k) { return k.character >= c; });
    return std::vector<std::size_t>{static_cast<std::size_t>(first - taught_.begin())};
}

bool PracticeRun::backOnTheWay(const Position& at) {
    std::optional<std::vector<std::size_t>> threads = wayAt(at);
    if (threads) threads_ = std::move(*threads);
    return threads.has_value();
}

// How the way is found again from here: the cancel presses back to where the slip was pressed
// (or else onto the way), the character a slip has ended wrongly, and the help's keys after.
void PracticeRun::describeOffWay(const Position& at) {
    OffTheWay& off = *off_;
    off.cancelsBack = -1;
    std::optional<std::vector<std::size_t>> threads;
    for (int k = 1; k <= kMostCancels && !threads; ++k)
        if (threads = wayAt(replayed(k)); threads) off.cancelsBack = k;
    const std::size_t c = off.slip.character;
    // A character committed by the slip, other than the target's.
    off.finishedAs.clear();
    const std::size_t committedBefore = off.before.text.size() - off.before.pendingBytes;
    const std::size_t committedNow = at.text.size() - at.pendingBytes;
    if (c < targetChars_.size() && committedNow > committedBefore && at.text.size() >= committedBefore &&
        at.text.compare(committedBefore, targetChars_[c].size(), targetChars_[c]) != 0) {
        const std::size_t length = static_cast<unsigned char>(at.text[committedBefore]) >= 0x80 ? 2 : 1;
        off.finishedAs = eucKrToUtf8(at.text.substr(committedBefore, length));
    }
    // The help's keys from the thread least far along to the end of its character.
    off.recover.clear();
    std::size_t j = threads && !threads->empty() ? threads->front() : taught_.size();
    for (; j < taught_.size() && taught_[j].character <= c; ++j) off.recover.push_back(taught_[j]);
}

bool PracticeRun::settle(const Position& after, std::int64_t nowMs) {
    if (finished()) return false;
    if (!std::exchange(pressPending_, false)) {
        // The English commit timer: the help's form waits there too.
        log_.push_back(*pressOf('T'));
        std::vector<std::size_t> next;
        for (std::size_t j : threads_)
            next.push_back(j < taught_.size() && taught_[j].key.action == Action::Timer ? j + 1 : j);
        threads_ = std::move(next);
    }
    if (off_) {
        if (backOnTheWay(after)) off_.reset();
        else describeOffWay(after);
    } else if (lastVerdict_ == Verdict::Correction || threads_.empty()) {
        // Back along the way by the cancel key, or past a shortcut: where the help's form passes.
        const std::vector<std::size_t> kept = threads_;
        if (!backOnTheWay(after)) {
            threads_ = kept;
            for (std::size_t j = 0; j < taughtAt_.size(); ++j)
                if (samePlace(taughtAt_[j], after)) threads_ = {j};
        }
    }
    if (!off_) waypoints_.push_back({after, threads_});
    lastVerdict_ = Verdict::Ignored;

    if (!guide_->done(after)) return false;
    TargetFigures& f = figures_[index_];
    f.done = true;
    if (f.firstPressMs < 0) f.firstPressMs = nowMs;
    f.doneMs = nowMs;
    if (++index_ < figures_.size()) startTarget();
    return true;
}

std::optional<Press> PracticeRun::nextKey(const Position& at) {
    if (finished()) return std::nullopt;
    return guide_->nextKey(at);
}

std::optional<Press> PracticeRun::guideKey(const Position& at) {
    if (finished() || guide_->done(at)) return std::nullopt;
    if (off_) return pressOf('C');
    // The help's next key where the phone stands on its way; else a shortest way's.
    if (const std::optional<Press> taught = taughtNext(); taught && guide_->remainingAfter(at, *taught) >= 0)
        return taught;
    std::optional<Press> next = nextKey(at);
    if (!next && !onTrack(at)) next = pressOf('C');
    return next;
}

std::optional<Press> PracticeRun::hint(const Position& at) {
    std::optional<Press> next = guideKey(at);
    if (finished()) return next;
    if (next) add(figures_[index_].hints);
    return next;
}

bool PracticeRun::onTrack(const Position& at) { return !finished() && guide_->remainingPresses(at) >= 0; }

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
        if (!f.done) continue;
        ++t.done;
        t.presses += f.presses;
        t.shortest += f.shortest;
        t.taught += f.taught;
        t.right += f.right;
        t.mends += f.mends;
        t.errors += f.errors;
        t.hints += f.hints;
        t.characters += f.characters;
        t.seconds += f.seconds();
    }
    return t;
}

}  // namespace kp::practice
