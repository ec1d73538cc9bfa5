#include "ui/start_up.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kp::ui {

QRect placeWithin(QSize outer, QRect available) {
    const QSize size = outer.boundedTo(available.size());
    const QSize spare = available.size() - size;  // never negative
    return {available.topLeft() + QPoint(spare.width() / 2, spare.height() / 2), size};
}

bool loadQtTranslations(const QLocale& locale) {
    if (locale.language() != QLocale::Korean) return false;
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

}  // namespace kp::ui
