#include "ui/key_script_player.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <QTabBar>

#include "ui/keypad_layout.h"

namespace kp::ui {

QPoint pressPoint(const Press& press) {
    for (const KeyRegion& region : kKeyRegions) {
        const bool match = (press.action == Action::Key && region.kind == KeyKind::Key && region.code == press.key) ||
                           (press.action == Action::Menu && region.kind == KeyKind::Menu) ||
                           (press.action == Action::Cancel && region.kind == KeyKind::Cancel);
        if (match) return {region.inside.x, region.inside.y};
    }
    return {-1, -1};
}

QTimer* pressOnWindow(QWidget* form, const Press& press) {
    switch (press.action) {
    case Action::Key:
    case Action::Menu:
    case Action::Cancel:
        clickAt(form->findChild<QWidget*>(QStringLiteral("Image1")), pressPoint(press));
        break;
    case Action::Reset: {
        auto* button = form->findChild<QWidget*>(QStringLiteral("BitBtn1"));
        clickAt(button, button->rect().center());
        break;
    }
    case Action::Timer:
        if (auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1")); timer && timer->isActive()) return timer;
        break;
    }
    return nullptr;
}

KeyScriptPlayer::KeyScriptPlayer(QWidget* form, std::vector<Press> presses)
    : QObject(form), form_(form), presses_(std::move(presses)) {}

void KeyScriptPlayer::start() { QTimer::singleShot(0, this, &KeyScriptPlayer::playNext); }

void KeyScriptPlayer::playNext() {
    if (next_ == presses_.size()) {
        emit finished();
        return;
    }
    if (QTimer* timer = pressOnWindow(form_, presses_[next_++])) {
        // The window's own handler is connected first, so the letter is committed by now.
        connect(timer, &QTimer::timeout, this, &KeyScriptPlayer::playNext, Qt::SingleShotConnection);
        return;
    }
    QTimer::singleShot(0, this, &KeyScriptPlayer::playNext);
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

void KeyScriptPlayer::openHelp(int tab) {
    auto* button = form_->findChild<QWidget*>(QStringLiteral("BitBtn2"));
    clickAt(button, button->rect().center());
    if (auto* tabs = form_->findChild<QTabBar*>(); tabs && tab >= 1 && tab <= tabs->count())
        clickAt(tabs, tabs->tabRect(tab - 1).center());
}

}  // namespace kp::ui
