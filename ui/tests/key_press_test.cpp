// Presses on the phone picture: the colour key map turns a point into a key, and any button,
// each press of a double click included, presses it.

#include <QLineEdit>

#include "phone/keypad_layout.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

// Each entry of kKeyRegions becomes its own test, run on a fresh window from WindowTest.
class KeyRegionPress : public WindowTest, public ::testing::WithParamInterface<KeyRegion> {};

TEST_P(KeyRegionPress, PressAtThePointInsideGivesTheKey) {
    const KeyRegion& region = GetParam();
    // The region keeps its inside point as separate x and y, while pressAt takes a QPoint.
    const QPoint inside(region.inside.x, region.inside.y);
    // The Cancel case ends by expecting an empty display, and that only shows the press worked if
    // key 1 has first put a character there.
    if (region.kind == KeyKind::Cancel) pressAt(pressPoint(Press{Action::Key, 1, '1'}));  // something to delete
    pressAt(inside);
    // Edit3 shows the colour that the key map reads at the pressed point, so it must equal the
    // region's colour.
    EXPECT_EQ(control<QLineEdit>("Edit3")->text().toStdString(), std::to_string(region.colour));
    // Each kind is checked by its own effect: the engine's current key, the mode label turned to
    // 기호, or the display emptied.
    switch (region.kind) {
    case KeyKind::Key: EXPECT_EQ(form->engine().state().key, region.code); break;
    case KeyKind::Menu: EXPECT_EQ(modeLabel(), utf8("기호")); break;
    case KeyKind::Cancel: EXPECT_EQ(displayText(), ""); break;
    }
}

// Test names come from the region: "Menu", "Cancel", or "Key" plus the code, so code 5 gives Key5.
// Since gtest needs unique names, key regions must not share a code.
INSTANTIATE_TEST_SUITE_P(ColourTable, KeyRegionPress, ::testing::ValuesIn(kKeyRegions),
                         [](const auto& info) {
                             const KeyRegion& r = info.param;
                             if (r.kind == KeyKind::Menu) return std::string("Menu");
                             if (r.kind == KeyKind::Cancel) return std::string("Cancel");
                             return "Key" + std::to_string(r.code);
                         });

// The name becomes the test name, and the point is expected to hit no key region.
struct NoKeyPoint {
    const char* name;
    QPoint point;
};

class NoKeyPress : public WindowTest, public ::testing::WithParamInterface<NoKeyPoint> {};

// A press beside the keys changes nothing but the hint, which every press empties.
TEST_P(NoKeyPress, ChangesNothingButTheHint) {
    // The hint is set first so that the press has something to empty.
    moveOver(image1(), QPoint(47, 355));  // the menu key sets the hint
    ASSERT_FALSE(hint().isEmpty());
    pressAt(GetParam().point);
    EXPECT_TRUE(hint().isEmpty());
    // Key 0, an empty display and 한글 mode are the state of a window where no key has been pressed.
    EXPECT_EQ(form->engine().state().key, 0);
    EXPECT_EQ(displayText(), "");
    EXPECT_EQ(modeLabel(), utf8("한글"));
}

// The OK, call, end and camera keys are pressed here too, and each is expected to give no key.
INSTANTIATE_TEST_SUITE_P(Points, NoKeyPress,
                         ::testing::Values(NoKeyPoint{"SeamBetween2And5", {99, 480}}, NoKeyPoint{"OkKey", {151, 357}},
                                           NoKeyPoint{"PadCentre", {99, 384}}, NoKeyPoint{"CallKey", {48, 411}},
                                           NoKeyPoint{"EndKey", {152, 410}}, NoKeyPoint{"CameraKey", {99, 338}},
                                           NoKeyPoint{"BesideTheScreen", {20, 150}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, OutsideTheKeyMapTheReadoutIsMinusOne) {
    // The point (20, 150) lies beside the screen, outside the colour map.
    pressAt({20, 150});
    EXPECT_EQ(control<QLineEdit>("Edit3")->text(), QStringLiteral("-1"));
}

TEST_F(WindowTest, EveryMouseButtonTypes) {
    // One menu press gives 기호, as the Menu case checks, so four presses are needed to step on to
    // numbers.
    play("M M M M");  // number mode
    pressAt(pressPoint(Press{Action::Key, 5, '5'}), Qt::RightButton);
    pressAt(pressPoint(Press{Action::Key, 7, '7'}), Qt::MiddleButton);
    pressAt(pressPoint(Press{Action::Key, 9, '9'}), Qt::LeftButton);
    // Each button types one digit, in the order pressed.
    EXPECT_EQ(displayText(), "579");
}

// Through the window system's road: press, release, double click, release.
TEST_F(WindowTest, BothPressesOfADoubleClickType) {
    play("M M M M");
    // mouseDClick goes through the window handle and delivers press, release, double click and
    // release. Each press must type, so one double click on 8 gives "88".
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       inWindow(image1(), pressPoint(Press{Action::Key, 8, '8'})));
    EXPECT_EQ(displayText(), "88");
}

TEST_F(WindowTest, AWordTypedOnThePicture) {
    // Typing "# 4 5 * 3 7" composes 코드. Focus then stays on the display, with the caret after both
    // syllables at position 2.
    play("# 4 5 * 3 7");
    EXPECT_EQ(displayText(), "코드");
    EXPECT_EQ(QApplication::focusWidget(), display());
    EXPECT_EQ(display()->textCursor().position(), 2);
}

}  // namespace
}  // namespace kp::ui::testing
