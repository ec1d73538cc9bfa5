#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "ui/data_file.h"
#include "ui/zoom.h"

namespace kp::ui {
namespace {

constexpr int kFormat = 1;  // the layout of the file; a later program may write a higher one
const QString kFormatKey = QStringLiteral("format");
const QString kZoomKey = QStringLiteral("window/zoom");  // [window] zoom= in the file

// Moved, never opened: the file may be a FIFO or a device. Each copy gets a name of its own.
QString setAside(const QString& file, const QString& why) {
    const QString aside = setFileAside(file, file + QStringLiteral(".unreadable"));
    if (aside.isEmpty())
        return QStringLiteral("the settings in %1 %2 and cannot be set aside; the window starts unzoomed").arg(file, why);
    return QStringLiteral("the settings in %1 %2; they are kept as %3 and the window starts unzoomed").arg(file, why, aside);
}

// The file's format, read as the number it is: 1.5 or 2^32 is later than 1.
std::optional<double> formatOf(const QSettings& settings) {
    bool numbered = false;
    const double format = settings.value(kFormatKey).toDouble(&numbered);
    if (!numbered) return std::nullopt;
    return format;
}

// The file's text with our two keys set and every other line as it was: keys before the first
// section, or under [General], are QSettings' top level.
QByteArray withZoom(const QByteArray& old, const QByteArray& zoom) {
    struct Key {
        QByteArray section, name, value;
        bool written = false;
    } keys[] = {{"General", kFormatKey.toLatin1(), QByteArray::number(kFormat)}, {"window", "zoom", zoom}};
    QList<QByteArray> lines = old.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    QList<QByteArray> out;
    QByteArray section = "General";
    const auto endOfSection = [&] {
        qsizetype at = out.size();
        while (at > 0 && out[at - 1].trimmed().isEmpty()) --at;  // before the blank lines that part sections
        for (Key& key : keys)
            if (!key.written && key.section == section) {
                out.insert(at++, key.name + '=' + key.value);
                key.written = true;
            }
    };
    for (QByteArray line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            endOfSection();
            section = trimmed.mid(1, trimmed.size() - 2);
        } else if (const qsizetype equals = trimmed.indexOf('='); equals > 0) {
            for (Key& key : keys)
                if (!key.written && key.section == section && trimmed.left(equals).trimmed() == key.name) {
                    line = key.name + '=' + key.value;
                    key.written = true;
                }
        }
        out.append(line);
    }
    endOfSection();
    for (const Key& key : keys)
        if (!key.written) {
            if (!out.isEmpty()) out.append(QByteArray());
            out.append('[' + key.section + ']');
            out.append(key.name + '=' + key.value);
        }
    return out.join('\n') + '\n';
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
    // QSettings would read a FIFO for ever and a device without end: only a regular file of a
    // sane size reaches it.
    const DataFileRead read = readDataFile(file);
    switch (read.result) {
    case DataFileRead::Result::Missing: return {};
    case DataFileRead::Result::NotRegular: return {std::nullopt, setAside(file, "are no regular file")};
    case DataFileRead::Result::TooLarge: return {std::nullopt, setAside(file, "are larger than 64 MiB")};
    case DataFileRead::Result::Unreadable: return {std::nullopt, setAside(file, "cannot be read (" + read.error + ")")};
    case DataFileRead::Result::Read: break;
    }
    const QSettings settings(file, QSettings::IniFormat);
    const std::optional<double> format = formatOf(settings);
    if (settings.status() != QSettings::NoError || !format) return {std::nullopt, setAside(file, "cannot be read")};
    if (*format > kFormat)
        return {std::nullopt, QStringLiteral("the settings in %1 come from a later version of kemro; they are left as "
                                             "they are, and the window starts unzoomed and remembers no zoom")
                                  .arg(file)};
    if (*format != kFormat) return {std::nullopt, setAside(file, "cannot be read")};
    if (!settings.contains(kZoomKey)) return {};
    const std::optional<double> zoom = zoomOf(settings.value(kZoomKey).toString());
    if (!zoom) return {std::nullopt, setAside(file, "hold a zoom that is none of 1, 1.25, 1.5, 2 or 3")};
    return {zoom, {}};
}

QString rememberZoom(double zoom) {
    const QString file = settingsFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return QStringLiteral("its folder cannot be made");
    const DataFileRead read = readDataFile(file);
    if (read.result != DataFileRead::Result::Read && read.result != DataFileRead::Result::Missing)
        return QStringLiteral("it is no regular file, or larger than 64 MiB, or cannot be read");
    if (read.result == DataFileRead::Result::Read) {
        const QSettings settings(file, QSettings::IniFormat);
        if (const std::optional<double> format = formatOf(settings); format && *format > kFormat)
            return QStringLiteral("it comes from a later version of kemro and is left as it is");
    }
    // Not through QSettings: on a full disk it can put a file cut short in place of the old one.
    if (const QString why = writeWhole(file, withZoom(read.bytes, QByteArray::number(zoom))); !why.isEmpty()) return why;
    return {};
}

}  // namespace kp::ui
