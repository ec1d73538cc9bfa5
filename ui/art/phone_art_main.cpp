// phone-art: paints the phone picture (also at twice its size, for the page),
// the key map, the two window icons and the page's two app icons into a folder, or
// the icon at every size of the hicolor theme.
//     phone-art [folder]          (the folder defaults to ui/resources of the source tree)
//     phone-art --icons folder name   (folder/<size>x<size>/apps/name.png)
//     phone-art --pixels folder picture.png...   (folder/picture.pixels, for the build)

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "ui/art/phone_art.h"

namespace {

int writeIcons(const QString& folder, const QString& name) {
    for (int size : kp::ui::art::kIconSizes) {
        const QDir out(QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size));
        const QString path = out.filePath(name + QStringLiteral(".png"));
        if (!QDir().mkpath(out.path()) || !kp::ui::art::paintIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "phone-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// The pictures as the window reads them without decoding: "KPIX", then width, height and the
// QImage format (RGB32, or premultiplied ARGB32 where the picture has transparent parts) as
// 32-bit numbers in the machine's order, then the rows of 4-byte pixels.
int writePixels(const QString& folder, const QStringList& pictures) {
    for (const QString& picture : pictures) {
        QImage image(picture);
        if (image.isNull()) {
            std::fprintf(stderr, "phone-art: cannot read the picture %s\n", qPrintable(picture));
            return 1;
        }
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const quint32 header[] = {static_cast<quint32>(image.width()), static_cast<quint32>(image.height()),
                                  static_cast<quint32>(image.format())};
        const QString path = QDir(folder).filePath(QFileInfo(picture).completeBaseName() + QStringLiteral(".pixels"));
        QFile out(path);
        bool ok = QDir().mkpath(folder) && out.open(QIODevice::WriteOnly) && out.write("KPIX", 4) == 4 &&
                  out.write(reinterpret_cast<const char*>(header), sizeof header) == sizeof header;
        for (int y = 0; ok && y < image.height(); ++y)
            ok = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), 4 * image.width()) == 4 * image.width();
        if (!ok || !out.flush()) {
            std::fprintf(stderr, "phone-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

const char kUsage[] =
    "Usage: phone-art [FOLDER]\n"
    "       phone-art --icons FOLDER NAME\n"
    "       phone-art --pixels FOLDER PICTURE.png...\n"
    "\n"
    "Paints the window's pictures from the key outlines.\n"
    "  FOLDER                  the phone picture (also at twice its size), the key map and the two\n"
    "                          window icons as PNG files (default: ui/resources of the source tree)\n"
    "  --icons FOLDER NAME     the icon at every size of the hicolor theme, FOLDER/<size>x<size>/apps/NAME.png\n"
    "  --pixels FOLDER PNG...  each picture as raw pixels, FOLDER/<picture>.pixels, for the build\n"
    "  -h, --help              show this help\n";

}  // namespace

int main(int argc, char** argv) {
    // The options first, before the window system: a mistyped option makes no folder of its name.
    if (argc > 1) {
        const std::string first = argv[1];
        if (first == "--help" || first == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool known = (first == "--icons" && argc == 4) || (first == "--pixels" && argc >= 3);
        if (first.starts_with('-') && !known) {
            std::fprintf(stderr, "phone-art: %s '%s' (see phone-art --help)\n",
                         first == "--icons" || first == "--pixels" ? "missing arguments to" : "unknown option",
                         argv[1]);
            return 2;
        }
        if (argc > 2 && !first.starts_with('-')) {
            std::fprintf(stderr, "phone-art: unexpected argument '%s' (see phone-art --help)\n", argv[2]);
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("--icons")) return writeIcons(args[2], args[3]);
    if (args.size() >= 3 && args[1] == QStringLiteral("--pixels")) return writePixels(args[2], args.mid(3));
    if (!kp::ui::art::loadFonts()) std::fprintf(stderr, "phone-art: a Nanum font is missing (fonts-nanum)\n");

    const QDir out(args.size() > 1 ? args[1] : QStringLiteral(PHONE_ART_OUT));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "phone-art: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    const struct { const char* file; QImage image; } outputs[] = {
        {"phone.png", kp::ui::art::paintPhone()},
        {"phone@2x.png", kp::ui::art::paintPhone(2)},  // for the page on screens of 2 or more
                                                       // device pixels to the CSS pixel
        {"keymap.png", kp::ui::art::paintKeyMap()},
        {"icon-32.png", kp::ui::art::paintIcon(32)},
        {"icon-16.png", kp::ui::art::paintIcon(16)},
        {"icon-192.png", kp::ui::art::paintIcon(192)},  // the page's, as an installed app
        {"icon-512.png", kp::ui::art::paintIcon(512)},
    };
    for (const auto& o : outputs) {
        const QString path = out.filePath(QString::fromUtf8(o.file));
        if (!o.image.save(path, "PNG")) {
            std::fprintf(stderr, "phone-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
