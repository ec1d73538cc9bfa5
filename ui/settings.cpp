#include "ui/settings.h"

#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/data_file.h"
#include "ui/zoom.h"

namespace kp::ui {
namespace {

constexpr int kFormat = 1;  // the layout of the file; a later program may write a higher one

// Moved, never opened: the file may be a FIFO or a device. Each copy gets a name of its own.
QString setAside(const QString& file, const QString& why) {
    const QString aside = setFileAside(file, file + QStringLiteral(".unreadable"));
    if (aside.isEmpty())
        return QStringLiteral("the settings in %1 %2 and cannot be set aside; the window starts unzoomed").arg(file, why);
    return QStringLiteral("the settings in %1 %2; they are kept as %3 and the window starts unzoomed").arg(file, why, aside);
}

// The file is read and written as QSettings keeps an INI file: "[section]" lines, "name=value"
// lines, the top level under [General]. Not through QSettings: it caches what it read, and on a
// full disk it can put a file cut short in place of the old one.
std::optional<QByteArray> sectionOf(const QByteArray& trimmedLine) {
    if (!trimmedLine.startsWith('[') || !trimmedLine.endsWith(']')) return std::nullopt;
    return trimmedLine.mid(1, trimmedLine.size() - 2);
}

std::optional<std::pair<QByteArray, QByteArray>> keyOf(const QByteArray& trimmedLine) {
    const qsizetype equals = trimmedLine.indexOf('=');
    if (equals <= 0 || trimmedLine.startsWith(';')) return std::nullopt;
    return std::pair{trimmedLine.left(equals).trimmed(), trimmedLine.mid(equals + 1).trimmed()};
}

// The first value of `name` under `section`; one in double quotes without them.
std::optional<QByteArray> iniValue(const QByteArray& text, const QByteArray& section, const QByteArray& name) {
    QByteArray in = "General";
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (const auto header = sectionOf(trimmed)) {
            in = *header;
        } else if (const auto key = keyOf(trimmed); key && in == section && key->first == name) {
            const QByteArray& value = key->second;
            return value.size() >= 2 && value.startsWith('"') && value.endsWith('"') ? value.mid(1, value.size() - 2) : value;
        }
    }
    return std::nullopt;
}

// The file's format, read as the number it is: 1.5 or 2^32 is later than 1.
std::optional<double> formatOf(const QByteArray& text) {
    const std::optional<QByteArray> value = iniValue(text, "General", "format");
    bool numbered = false;
    const double format = value ? value->toDouble(&numbered) : 0;
    if (!numbered) return std::nullopt;
    return format;
}

// The file's text with the format and one key of [window] set and every other line as it was:
// keys before the first section, or under [General], are QSettings' top level.
QByteArray withSetting(const QByteArray& old, const QByteArray& name, const QByteArray& value) {
    struct Key {
        QByteArray section, name, value;
        bool written = false;
    } keys[] = {{"General", "format", QByteArray::number(kFormat)}, {"window", name, value}};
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
        if (const auto header = sectionOf(trimmed)) {
            if (*header != section) endOfSection();  // the top level goes on under [General]
            section = *header;
        } else if (const auto named = keyOf(trimmed)) {
            for (Key& key : keys)
                if (!key.written && key.section == section && named->first == key.name) {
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
    const QString folder = !qEnvironmentVariableIsEmpty("KEMRO_DATA_DIR")  // an empty one is unset
                               ? qEnvironmentVariable("KEMRO_DATA_DIR")
                               : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("settings.ini"));
}

RememberedZoom rememberedZoom() {
    const QString file = settingsFile();
    // A FIFO would be read for ever and a device without end: only a regular file of a
    // sane size is read.
    const DataFileRead read = readDataFile(file);
    switch (read.result) {
    case DataFileRead::Result::Missing: return {};
    case DataFileRead::Result::NotRegular: return {std::nullopt, setAside(file, "are no regular file")};
    case DataFileRead::Result::TooLarge: return {std::nullopt, setAside(file, "are larger than 64 MiB")};
    case DataFileRead::Result::Unreadable: return {std::nullopt, setAside(file, "cannot be read (" + read.error + ")")};
    case DataFileRead::Result::Read: break;
    }
    const std::optional<double> format = formatOf(read.bytes);
    if (!format) return {std::nullopt, setAside(file, "cannot be read")};
    if (*format > kFormat)
        return {std::nullopt, QStringLiteral("the settings in %1 come from a later version of kemro; they are left as "
                                             "they are, and the window starts unzoomed and remembers no zoom")
                                  .arg(file)};
    if (*format != kFormat) return {std::nullopt, setAside(file, "cannot be read")};
    const std::optional<QByteArray> value = iniValue(read.bytes, "window", "zoom");
    if (!value) return {};
    const std::optional<double> zoom = zoomOf(QString::fromUtf8(*value));
    if (!zoom) return {std::nullopt, setAside(file, "hold a zoom that is none of 1, 1.25, 1.5, 2 or 3")};
    return {zoom, {}};
}

namespace {

// Writes one setting of [window], the file whole or not at all. Empty, or why it cannot be written.
QString remember(const QByteArray& name, const QByteArray& value) {
    const QString file = settingsFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return QStringLiteral("its folder cannot be made");
    const DataFileRead read = readDataFile(file);
    if (read.result != DataFileRead::Result::Read && read.result != DataFileRead::Result::Missing)
        return QStringLiteral("it is no regular file, or larger than 64 MiB, or cannot be read");
    if (const std::optional<double> format = formatOf(read.bytes); format && *format > kFormat)
        return QStringLiteral("it comes from a later version of kemro and is left as it is");
    return writeWhole(file, withSetting(read.bytes, name, value));
}

}  // namespace

QString rememberZoom(double zoom) { return remember("zoom", QByteArray::number(zoom)); }

bool rememberedKeyboardKeys() {
    const DataFileRead read = readDataFile(settingsFile());
    if (read.result != DataFileRead::Result::Read || formatOf(read.bytes) != kFormat) return false;
    return iniValue(read.bytes, "window", "keyboardKeys") == QByteArray("on");
}

bool rememberKeyboardKeys(bool on) { return remember("keyboardKeys", on ? "on" : "off").isEmpty(); }

}  // namespace kp::ui
