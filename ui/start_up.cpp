/*
 * Works out where the window goes on the screen, warns before Qt starts when no display can be
 * reached, and installs Qt's own Korean texts. The three geometry functions are pure arithmetic on
 * sizes and rectangles. loadQtTranslations needs the application object to exist already, since
 * the translator is its child.
 */
#include "ui/start_up.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kp::ui {

QRect placeWithin(QSize outer, QRect available) {
    const QSize size = outer.boundedTo(available.size());
    // boundedTo caps the size, so spare is at least zero. Example: 800x600 in (0,0,1024x768)
    // leaves spare 224x168, so the top-left is (112,84).
    const QSize spare = available.size() - size;  // never negative
    return {available.topLeft() + QPoint(spare.width() / 2, spare.height() / 2), size};
}

QRect keepWithin(QSize outer, QPoint topLeft, QRect available) {
    const QSize size = outer.boundedTo(available.size());
    // last is the furthest top-left that keeps the window inside. Since size is capped to the
    // area, last never lies before the area's top-left, so clamp gets a valid range.
    const QPoint last = available.topLeft() + QPoint(available.width() - size.width(), available.height() - size.height());
    return {QPoint(std::clamp(topLeft.x(), available.left(), last.x()), std::clamp(topLeft.y(), available.top(), last.y())),
            size};
}

QSize fittedSize(QSize outer, QSize available, int scrollBarWidth) {
    // The scroll bar's width is added before bounding, so a too-tall window keeps room for the bar
    // unless the width is capped too.
    if (outer.height() > available.height()) outer.rwidth() += scrollBarWidth;
    return outer.boundedTo(available);
}

QString displayProblem(const QStringList& arguments) {
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    bool displayNamed = !qEnvironmentVariableIsEmpty("DISPLAY");
    // The loop starts past the program's name and stops one short, so -platform always has a
    // value. Options after -- are left alone.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) break;
        if (arguments[i] == QLatin1String("-platform")) platform = arguments[i + 1];
        if (arguments[i] == QLatin1String("-display")) displayNamed = true;
    }
    // Keeps only the platform's name, for example "xcb:x;y" becomes "xcb".
    platform = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    if (platform.isEmpty() && !displayNamed && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set "
                              "(-platform offscreen runs without one)");
    if (platform == QLatin1String("xcb") && !displayNamed)
        return QStringLiteral("cannot open the display: DISPLAY is not set (-platform offscreen runs without one)");
    return {};
}

bool loadQtTranslations(const QLocale& locale) {
    if (locale.language() != QLocale::Korean) return false;
    // The translator is parented to the application so that it outlives its installation.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

}  // namespace kp::ui
