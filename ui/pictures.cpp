#include "ui/pictures.h"

#include <cstring>

#include <QPixmap>

// Each picture's file lies in the read-only data, aligned for the image's rows, between a
// start and an end symbol.
#define KEMRO_PIXELS(name, file)                                                       \
    asm(".pushsection .rodata\n.balign 16\n.hidden " #name "\n.globl " #name "\n" #name \
        ":\n.incbin \"" KEMRO_PIXELS_DIR "/" file "\"\n.hidden " #name "_end\n.globl " #name "_end\n" #name \
        "_end:\n.popsection\n");                                                        \
    extern "C" const unsigned char name[], name##_end[];

KEMRO_PIXELS(kemro_phone_pixels, "phone.pixels")
KEMRO_PIXELS(kemro_keymap_pixels, "keymap.pixels")
KEMRO_PIXELS(kemro_icon16_pixels, "icon-16.pixels")
KEMRO_PIXELS(kemro_icon32_pixels, "icon-32.pixels")

namespace kp::ui {
namespace {

// A file of pixels: this header, then the rows, each width × 4 bytes (see phone-art --pixels).
struct PixelsHeader {
    char magic[4];  // "KPIX"
    quint32 width, height, format;  // format: a QImage::Format of 4 bytes a pixel
};

QImage pixels(const unsigned char* begin, const unsigned char* end) {
    PixelsHeader h{};
    if (end - begin < static_cast<long>(sizeof h)) return {};
    std::memcpy(&h, begin, sizeof h);
    if (std::memcmp(h.magic, "KPIX", 4) != 0 || end - begin != static_cast<long>(sizeof h + 4ull * h.width * h.height))
        return {};
    return QImage(begin + sizeof h, static_cast<int>(h.width), static_cast<int>(h.height), 4 * h.width,
                  static_cast<QImage::Format>(h.format));
}

}  // namespace

QImage phonePicture() { return pixels(kemro_phone_pixels, kemro_phone_pixels_end); }

QImage keyMapPicture() { return pixels(kemro_keymap_pixels, kemro_keymap_pixels_end); }

QIcon windowIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(pixels(kemro_icon16_pixels, kemro_icon16_pixels_end)));
    icon.addPixmap(QPixmap::fromImage(pixels(kemro_icon32_pixels, kemro_icon32_pixels_end)));
    return icon;
}

}  // namespace kp::ui
