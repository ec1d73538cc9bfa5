// The phone's small things: the caret stands apart from the last glyph, and the help notebook's
// tabs each have a background of their own.

#include <QTabBar>

#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

class PhoneDetail : public WindowTest {};

bool dark(QRgb pixel) { return qGray(pixel) < 128; }

// After 와 the caret, a vertical line, has at least one clear column between it and the glyph,
// at zoom 1 and 3 (where the gap grows with the font).
TEST_F(PhoneDetail, CaretStandsApartFromTheLastGlyph) {
    for (const double factor : {1.0, 3.0}) {
        form->setZoom(Zoom(factor));
        control<QPushButton>("BitBtn1")->click();
        pressAt(form->zoom().pixel(pressPoint(*pressOf('8'))));
        pressAt(form->zoom().pixel(pressPoint(*pressOf('5'))));
        pressAt(form->zoom().pixel(pressPoint(*pressOf('3'))));
        ASSERT_EQ(displayText(), "와");
        QApplication::processEvents();
        const QImage shown = display()->viewport()->grab().toImage();
        const QRect line = display()->cursorRect();
        const auto inkIn = [&](int x) {
            int ink = 0;
            for (int y = line.top(); y <= line.bottom(); ++y) ink += dark(shown.pixel(x, y));
            return ink;
        };
        int caret = -1;
        for (int x = line.left(); x < line.left() + 10 * factor && caret < 0; ++x)
            if (inkIn(x) >= line.height() * 8 / 10) caret = x;
        ASSERT_GE(caret, 0) << "no caret at zoom " << factor;
        EXPECT_EQ(inkIn(caret - 1), 0) << "the caret touches the glyph at zoom " << factor;
        EXPECT_GT(inkIn(line.left() - 2) + inkIn(line.left() - 3) + inkIn(line.left() - 4), 0)
            << "no glyph left of the caret at zoom " << factor;
    }
}

// An unselected tab is drawn on a grey of its own, not over the phone picture.
TEST_F(PhoneDetail, UnselectedTabsHaveTheirOwnBackground) {
    QTest::mouseClick(control("BitBtn2"), Qt::LeftButton);
    QApplication::processEvents();
    QTabBar* tabs = form->helpTabs();
    ASSERT_NE(tabs, nullptr);
    const QImage bar = tabs->grab().toImage();
    for (int i = 1; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        EXPECT_EQ(QColor(bar.pixel(tab.left() + 3, tab.center().y())), QColor(226, 226, 226)) << "tab " << i;
    }
}

}  // namespace
}  // namespace kp::ui::testing
