// A click storm: 20,000 random presses, double clicks, moves and typed characters over the
// whole window (keys, the seams between them, the buttons, the legend, the help notebook),
// with the English commit timer shortened so that it runs out often in between. Nothing may
// crash, and after every event the display shows the engine's text and the label its mode.

#include <algorithm>
#include <cstdio>
#include <random>

#include "codes/euckr.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

constexpr int kEvents = 20000;
constexpr int kTimerMs = 2;  // instead of 1,000 ms

// A right press on a scroll bar or a text pane opens the toolkit's context menu, whose own
// event loop would wait for a person: each popup is closed as soon as it shows.
class PopupCloser : public QObject {
public:
    int closed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->windowType() == Qt::Popup) {
                QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
                ++closed;
            }
        }
        return false;
    }
};

TEST_F(WindowTest, ClickStormKeepsTheDisplayEqualToTheEngine) {
    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    timer->setInterval(kTimerMs);
    int expiries = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++expiries; });

    PopupCloser popups;
    qApp->installEventFilter(&popups);
    QWindow* window = form->windowHandle();
    const QRect whole = form->rect();
    const QRect phone(inWindow(image1(), QPoint(0, 0)), image1()->size());
    QWidget* keyMap = control("Image3");
    const QRect keypad(inWindow(keyMap, QPoint(0, 0)), keyMap->size());
    QWidget* helpButton = control("BitBtn2");
    for (int i = 0; i < 2; ++i) QTest::mouseClick(helpButton, Qt::LeftButton);  // makes the notebook
    QWidget* help = control("TabbedNotebook1");
    // Controls that a uniform point seldom hits, aimed at now and then.
    QWidget* targets[] = {control("BitBtn2"), control("Panel9"), control("TabbedNotebook1"),
                          control("Memo3"), control("Memo2"), control("Edit3"), control("StaticText1")};

    std::mt19937 rng(20261215);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto pointIn = [&](const QRect& r) { return QPoint(r.left() + below(r.width()), r.top() + below(r.height())); };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier};

    int presses = 0, doubleClicks = 0, moves = 0, typed = 0, waits = 0, changes = 0;
    std::size_t longest = 0;
    int mostLines = 0;
    std::string shown;
    for (int i = 0; i < kEvents; ++i) {
        // The open help notebook covers the keys: close it again after a while.
        if (help->isVisible() && below(8) == 0) QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(helpButton, {5, 5}));
        // Where: mostly the keypad (keys and the seams between them), then the whole phone
        // picture, anywhere in the window, or one of the controls.
        const int where = below(100);
        QPoint at;
        if (where < 50) {
            at = pointIn(keypad);
        } else if (where < 70) {
            at = pointIn(phone);
        } else if (where < 90) {
            at = pointIn(whole);
        } else {
            QWidget* t = targets[below(static_cast<int>(std::size(targets)))];
            at = inWindow(t, pointIn(t->rect()));
        }
        // What.
        const int what = below(100);
        const Qt::MouseButton button = buttons[below(static_cast<int>(std::size(buttons)))];
        const Qt::KeyboardModifiers mods = modifiers[below(static_cast<int>(std::size(modifiers)))];
        if (what < 55) {
            QTest::mouseClick(window, button, mods, at);
            ++presses;
        } else if (what < 60) {
            QTest::mouseDClick(window, button, mods, at);
            ++doubleClicks;
        } else if (what < 90) {
            QTest::mouseMove(window, at);
            ++moves;
        } else if (what < 93) {
            QTest::keyClick(window, static_cast<char>('0' + below(10)), mods);  // typing is discarded
            ++typed;
        } else {
            QTest::qWait(1 + below(2 * kTimerMs));  // the commit timer may run out
            ++waits;
        }

        const std::string engineText = eucKrToUtf8(form->engine().displayText());
        ASSERT_EQ(displayText(), engineText) << "event " << i;
        if (engineText != shown) ++changes;
        shown = engineText;
        longest = std::max(longest, form->engine().displayText().size());
        mostLines = std::max(mostLines, display()->document()->blockCount());
        ASSERT_EQ(modeLabel().toStdString(), eucKrToUtf8(kp::modeLabel(form->engine().state().mode))) << "event " << i;
    }
    std::printf("click storm: %d events (%d presses, %d double clicks, %d moves, %d typed keys, %d waits), "
                "%d timer expiries, %d context menus closed; the text changed %d times, "
                "longest %zu bytes on %d lines\n",
                kEvents, presses, doubleClicks, moves, typed, waits, expiries, popups.closed, changes, longest,
                mostLines);
    qApp->removeEventFilter(&popups);
}

}  // namespace
}  // namespace kp::ui::testing
