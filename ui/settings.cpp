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
const QString kKeyboardKeysKey = QStringLiteral("window/keyboardKeys");

QString setAside(const QString& file, const QString& why) {
    const QString aside = file + QStringLiteral(".unreadable");
    QFile::remove(aside);
    if (!QFile::rename(file, aside))
        return QStringLiteral("the settings in %1 %2 and cannot be set aside; the window starts unzoomed").arg(file, why);
    return QStringLiteral("the settings in %1 %2; they are kept as %3 and the window starts unzoomed").arg(file, why, aside);
}

}  // namespace

QString settingsFile() {
    const QString folder = qEnvironmentVariableIsSet("KEMRO_DATA_DIR")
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

namespace {

// Writes one setting, the file whole or not at all: QSettings writes through a QSaveFile, so the
// old file stays whole until the new one is.
bool remember(const QString& key, const QString& value) {
    const QString file = settingsFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(kFormatKey, kFormat);
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

bool rememberZoom(double zoom) { return remember(kZoomKey, QString::number(zoom)); }

bool rememberedKeyboardKeys() {
    const QString file = settingsFile();
    if (!QFileInfo::exists(file)) return false;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || settings.value(kFormatKey).toInt() != kFormat) return false;
    return settings.value(kKeyboardKeysKey).toString() == QStringLiteral("on");
}

bool rememberKeyboardKeys(bool on) { return remember(kKeyboardKeysKey, on ? QStringLiteral("on") : QStringLiteral("off")); }

}  // namespace kp::ui
