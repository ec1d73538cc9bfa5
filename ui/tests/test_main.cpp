// The window tests need one QApplication for the whole run; listing the tests needs none.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/window_fonts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    kp::ui::installFontSubstitutes();
    return RUN_ALL_TESTS();
}
