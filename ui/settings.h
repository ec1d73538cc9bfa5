#pragma once
// The user's settings: the window's zoom. They live in settings.ini in KEMRO_DATA_DIR when that
// is set (tests never touch the user's own), otherwise in the user's configuration folder.

#include <optional>

#include <QString>

namespace kp::ui {

QString settingsFile();

struct RememberedZoom {
    std::optional<double> zoom;  // none: nothing remembered, or the file could not be read
    QString warning;             // for the user: a file that could not be read, and where it went
};

// The zoom the user chose last. A file that cannot be read (damaged, no regular file, over 64 MiB)
// is set aside under a name of its own, not overwritten, and the warning says so; one from a
// later version of the program is left as it is, with a warning.
RememberedZoom rememberedZoom();

// Remembers the zoom, writing the file whole or not at all. Empty, or why it cannot be written.
QString rememberZoom(double zoom);

// The setting "키보드로 키 누르기": off unless the user switched it on (a file that cannot be
// read leaves it off; rememberedZoom tells of such a file).
bool rememberedKeyboardKeys();
bool rememberKeyboardKeys(bool on);

}  // namespace kp::ui
