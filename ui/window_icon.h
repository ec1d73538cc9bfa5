#pragma once
// The program's icon, in its two sizes.

#include <QIcon>

namespace kp::ui {

// Read as PNG pictures: adding the files to a QIcon by name would first load every image-format
// plugin to find out what kind of file each is, which took a few milliseconds of the start.
QIcon windowIcon();

}  // namespace kp::ui
