// The window icon: the open phone drawn pixel by pixel in the sixteen colours of the classic
// palette, a ㄱ and a ㅏ on its screen.

#include <QImage>

#include "ui/art/phone_art.h"

namespace kp::ui::art {
namespace {

constexpr const char* kIcon32[32] = {
    ".........KKKKKKKKKKKKKK.........",
    "........KsWWWWWWWWWWWWsK........",
    "........KWsssskkkksssskK........",
    "........KWsKKKKKKKKKKskK........",
    "........KWsKBBBBBBBBKskK........",
    "........KWsKBWWWBcBBKskK........",
    "........KWsKBBBWBccBKskK........",
    "........KWsKBBBWBcBBKskK........",
    "........KWsKBBBBBcBBKskK........",
    "........KWsKBBBBBBBBKskK........",
    "........KWsKBBBBBBBBKskK........",
    "........KWsKKKKKKKKKKskK........",
    "........KssssskkkksssskK........",
    ".........KKKKKKKKKKKKKK.........",
    "..........KksWWWWWWskK..........",
    "..........KksssssssskK..........",
    "..........KkkkkkkkkkkK..........",
    ".........KKKKKKKKKKKKKK.........",
    "........KsWWWWWWWWWWWWsK........",
    "........KWWssKKKKKKssWkK........",
    "........KgWsKWWkkWWKsrkK........",
    "........KsssKWWkkWWKsskK........",
    "........KWWssKKKKKKssWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    "........KssssssssssssskK........",
    "........KsWWWsWWWWsWWWkK........",
    ".........KKKKKKKKKKKKKK.........",
};
constexpr const char* kIcon16[16] = {
    ".....KKKKKK.....",
    "....KsBBBBsK....",
    "....KsBWcBsK....",
    "....KsBBBBsK....",
    "....KssssskK....",
    ".....KKKKKK.....",
    "......kssk......",
    ".....KKKKKK.....",
    "....KgsWWsrK....",
    "....KssssskK....",
    "....KWsWWsWK....",
    "....KssssskK....",
    "....KWsWWsWK....",
    "....KssssskK....",
    "....KWsWWsWK....",
    ".....KKKKKK.....",
};

QRgb iconColour(char c) {
    switch (c) {
    case 'K': return qRgb(0, 0, 0);
    case 'k': return qRgb(128, 128, 128);
    case 's': return qRgb(192, 192, 192);
    case 'W': return qRgb(255, 255, 255);
    case 'B': return qRgb(0, 0, 128);
    case 'c': return qRgb(0, 255, 255);
    case 'g': return qRgb(0, 128, 0);
    case 'r': return qRgb(255, 0, 0);
    default: return qRgba(0, 0, 0, 0);
    }
}

}  // namespace

QImage paintIcon(int size) {
    const char* const* rows = size <= 16 ? kIcon16 : kIcon32;
    const int n = size <= 16 ? 16 : 32;
    QImage img(n, n, QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) img.setPixel(x, y, iconColour(rows[y][x]));
    return img;
}

}  // namespace kp::ui::art
