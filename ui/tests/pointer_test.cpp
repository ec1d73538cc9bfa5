// The one pointer shape of the window and the menu key's hint, after pointer moves that the
// window system delivers to the control under the pointer.

#include "ui/help_texts.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

const QPoint kKey5(100, 497), kOkKey(151, 357), kMenuKey(47, 355), kBesideScreen(20, 150);

TEST_F(WindowTest, HandOverKeysIBeamElsewhereOnThePhone) {
    moveOver(image1(), kKey5);
    EXPECT_EQ(form->pointerShape(), Pointer::Hand);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    moveOver(image1(), kOkKey);
    EXPECT_EQ(form->pointerShape(), Pointer::IBeam);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    EXPECT_TRUE(hint().isEmpty());
}

TEST_F(WindowTest, MenuKeyHintStaysUntilThePress) {
    moveOver(image1(), kMenuKey);
    EXPECT_EQ(form->pointerShape(), Pointer::Hand);
    EXPECT_EQ(hint(), utf8(texts::kMenuKeyHint));
    moveOver(image1(), kKey5);
    moveOver(image1(), kOkKey);
    EXPECT_EQ(hint(), utf8(texts::kMenuKeyHint));
    pressAt(kKey5);
    EXPECT_TRUE(hint().isEmpty());
}

// Nothing sets the shape over the status strip or the legend, so the I-beam stays there.
TEST_F(WindowTest, ShapeStaysWhereNothingSetsIt) {
    moveOver(image1(), kBesideScreen);
    ASSERT_EQ(form->pointerShape(), Pointer::IBeam);
    moveOver(control("Panel3"), QPoint(100, 10));
    moveOver(control("Panel9"), QPoint(150, 40));
    EXPECT_EQ(form->pointerShape(), Pointer::IBeam);
}

TEST_F(WindowTest, HandOverBothButtons) {
    for (const char* button : {"BitBtn1", "BitBtn2"}) {
        moveOver(image1(), kOkKey);
        ASSERT_EQ(form->pointerShape(), Pointer::IBeam);
        moveOver(control(button), QPoint(10, 10));
        EXPECT_EQ(form->pointerShape(), Pointer::Hand) << button;
    }
}

}  // namespace
}  // namespace kp::ui::testing
