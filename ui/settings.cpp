#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "ui/zoom.h"

namespace kp::ui {
namespace {

constexpr int kFormat = 1;  // the layout of the file; a later program may write a higher one
const QString kFormatKey = QStringLiteral("format");
const QString kZoomKey = QStringLiteral("window/zoom");

QString setAside(const QString& file, const QString& why) {
    const QString aside = file + QStringLiteral(".unreadable");
    QFile::remove(aside);
    if (!QFile::rename(file, aside))
        return QStringLiteral("the settings in %1 %2 and cannot be set aside; the window starts unzoomed").arg(file, why);
    return QStringLiteral("the settings in %1 %2; they are kept as %3 and the window starts unzoomed").arg(file, why, aside);
}

}  // namespace

QString settingsFile() {
    const QString folder = !qEnvironmentVariableIsEmpty("KEMRO_DATA_DIR")  // an empty one is unset
                               ? qEnvironmentVariable("KEMRO_DATA_DIR")
                               : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("settings.ini"));
}

RememberedZoom rememberedZoom() {
    const QString file = settingsFile();
    if (!QFileInfo::exists(file)) return {};
    QSettings settings(file, QSettings::IniFormat);
    bool numbered = false;
    const int format = settings.value(kFormatKey).toInt(&numbered);
    if (settings.status() != QSettings::NoError || !numbered) return {std::nullopt, setAside(file, "cannot be read")};
    if (format > kFormat) return {std::nullopt, setAside(file, "come from a later version of kemro")};
    if (!settings.contains(kZoomKey)) return {};
    const std::optional<double> zoom = zoomOf(settings.value(kZoomKey).toString());
    if (!zoom) return {std::nullopt, setAside(file, "hold a zoom that is none of 1, 1.25, 1.5, 2 or 3")};
    return {zoom, {}};
}

bool rememberZoom(double zoom) {
    const QString file = settingsFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    // QSettings writes through a QSaveFile: the old file stays whole until the new one is.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(kFormatKey, kFormat);
    settings.setValue(kZoomKey, QString::number(zoom));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace kp::ui
