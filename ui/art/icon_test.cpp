// The icon at every hicolor size: its own size, sharp edges on whole pixels, and below 48 pixels
// only the palette's colours, like the drawings at 16 and 32.

#include <gtest/gtest.h>

#include <QImage>

#include <set>

#include "ui/art/phone_art.h"

namespace kp::ui {
namespace {

TEST(Icon, EverySizeIsPaintedSharpOnWholePixels) {
    for (int size : art::kIconSizes) {
        SCOPED_TRACE(size);
        const QImage icon = art::paintIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);

        // Across the lid, the clear ground meets the outline at once from either side: a picture
        // scaled from another size would blur that edge into half-clear or grey pixels.
        const int y = size / 4;
        int left = 0, right = size - 1;
        while (left < size && qAlpha(icon.pixel(left, y)) == 0) ++left;
        while (right >= 0 && qAlpha(icon.pixel(right, y)) == 0) --right;
        ASSERT_LT(left, right);
        EXPECT_EQ(icon.pixel(left, y), qRgb(0, 0, 0));
        EXPECT_EQ(icon.pixel(right, y), qRgb(0, 0, 0));
        EXPECT_EQ(left + right, size - 1 - (size - (right - left + 1)) % 2) << "the phone is centred";

        if (size >= 48) continue;
        std::set<QRgb> colours;
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                const QRgb c = icon.pixel(px, py);
                EXPECT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << px << "," << py;
                if (qAlpha(c) == 255) colours.insert(c);
            }
        EXPECT_LE(colours.size(), 8u);
    }
}

}  // namespace
}  // namespace kp::ui
