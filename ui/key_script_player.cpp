#include "ui/key_script_player.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include "ui/form1.h"
#include "phone/keypad_layout.h"

namespace kp::ui {

QPoint pressPoint(const Press& press) {
    const KeyRegion* region = regionOfPress(press);
    return region ? QPoint(region->inside.x, region->inside.y) : QPoint(-1, -1);
}

QTimer* pressOnWindow(TForm1& form, const Press& press) {
    switch (press.action) {
    case Action::Key:
    case Action::Menu:
    case Action::Cancel:
        clickAt(form.phonePicture(), form.zoom().pixel(pressPoint(press)));
        break;
    case Action::Reset:
        clickAt(form.resetButton(), form.resetButton()->rect().center());
        break;
    case Action::Timer:
        if (QTimer* timer = form.commitTimer(); timer->isActive()) return timer;
        break;
    }
    return nullptr;
}

KeyScriptPlayer::KeyScriptPlayer(TForm1& form, std::vector<Press> presses, int delayMs)
    : QObject(&form), form_(form), presses_(std::move(presses)), delayMs_(delayMs), nextPress_(new QTimer(this)) {
    nextPress_->setSingleShot(true);
    connect(nextPress_, &QTimer::timeout, this, &KeyScriptPlayer::playNext);
}

void KeyScriptPlayer::pause() {
    paused_ = true;
    nextPress_->stop();
}

void KeyScriptPlayer::resume() {
    if (!paused_ || stopped_) return;
    paused_ = false;
    scheduleNext(delayMs_);
}

void KeyScriptPlayer::step() {
    if (paused_ && !stopped_ && !atEnd()) playNext();
}

void KeyScriptPlayer::stop() {
    stopped_ = true;
    nextPress_->stop();
}

void KeyScriptPlayer::start() {
    if (presses_.empty())
        QTimer::singleShot(0, this, &KeyScriptPlayer::finished);
    else
        scheduleNext(delayMs_);
}

// A pause T needs no time of its own: it follows its press at once and waits for the timer.
// After the last press the script ends at once, the key still lit.
void KeyScriptPlayer::scheduleNext(int ms) {
    if (stopped_) return;
    if (next_ == presses_.size()) {
        emit finished();
        return;
    }
    if (paused_) return;
    if (presses_[next_].action == Action::Timer) ms = 0;
    nextPress_->start(ms);
}

void KeyScriptPlayer::playNext() {
    if (QTimer* timer = pressOnWindow(form_, presses_[next_++])) {
        // The window's own handler is connected first, so the letter is committed by then.
        connect(timer, &QTimer::timeout, this, [this] { scheduleNext(delayMs_); }, Qt::SingleShotConnection);
        return;
    }
    scheduleNext(delayMs_);
}

// Delivers the press and release to the topmost control under the point, as the window system
// would: with the help notebook open, a press on the keypad reaches the notebook.
void clickAt(QWidget* control, QPoint point) {
    QWidget* content = control->parentWidget();
    const QPoint at = control->mapTo(content, point);
    QWidget* target = content->childAt(at);
    if (!target) target = content;
    const QPointF local = target->mapFrom(content, at);
    const QPointF global = content->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void openHelp(TForm1& form, int tab) {
    clickAt(form.helpButton(), form.helpButton()->rect().center());
    if (QTabBar* tabs = form.helpTabs(); tabs && tab >= 1 && tab <= tabs->count())
        clickAt(tabs, tabs->tabRect(tab - 1).center());
}

}  // namespace kp::ui
