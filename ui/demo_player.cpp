#include "ui/demo_player.h"

#include <QTimer>
#include <QWidget>

#include "ui/key_script_player.h"

namespace kp::ui {

DemoPlayer::DemoPlayer(QWidget* form, std::vector<Press> presses, int delayMs)
    : QObject(form), form_(form), presses_(std::move(presses)), delayMs_(delayMs) {}

void DemoPlayer::start() {
    if (presses_.empty())
        QTimer::singleShot(0, this, &DemoPlayer::finished);
    else
        scheduleNext(delayMs_);
}

// A pause T needs no time of its own: it follows its press at once and waits for the timer.
// After the last press the demonstration ends at once, the key still lit.
void DemoPlayer::scheduleNext(int ms) {
    if (next_ == presses_.size()) {
        emit finished();
        return;
    }
    if (presses_[next_].action == Action::Timer) ms = 0;
    QTimer::singleShot(ms, this, &DemoPlayer::playNext);
}

void DemoPlayer::playNext() {
    if (QTimer* timer = pressOnWindow(form_, presses_[next_++])) {
        // The window's own handler is connected first, so the letter is committed by then.
        connect(timer, &QTimer::timeout, this, [this] { scheduleNext(delayMs_); }, Qt::SingleShotConnection);
        return;
    }
    scheduleNext(delayMs_);
}

}  // namespace kp::ui
