// The committed phone picture, key map and icons: what the window relies on, and that they are
// still what the painter makes from the key table.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "ui/art/phone_art.h"

namespace kp::ui {
namespace {

// The pictures are read as files from the directory named by the KEMRO_RESOURCES macro.
QString resource(const char* file) { return QStringLiteral(KEMRO_RESOURCES "/") + QString::fromUtf8(file); }

ColourValue valueAt(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    // Packs the pixel's channels into the same value the key regions store, so a picture pixel can
    // be compared with a key's colour or looked up with keyOfColour.
    return colourValue(qRed(c), qGreen(c), qBlue(c));
}

class CommittedArt : public ::testing::Test {
protected:
    // Both pictures are loaded once for the whole suite and shared by every test through static
    // pointers. A missing file gives a null image, which the size test checks.
    static void SetUpTestSuite() {
        keyMap = new QImage(resource("keymap.png"));
        phone = new QImage(resource("phone.png"));
    }
    static void TearDownTestSuite() {
        delete keyMap;
        delete phone;
    }
    // The key map's colour under a point of the phone picture; none outside the key map.
    static std::optional<ColourValue> readAt(int x, int y) {
        // Points left of or above the key map give negative indices and are rejected, like those
        // past its far edges.
        const int hx = x - kKeyMapLeft, hy = y - kKeyMapTop;
        if (hx < 0 || hy < 0 || hx >= keyMap->width() || hy >= keyMap->height()) return std::nullopt;
        return valueAt(*keyMap, hx, hy);
    }
    static inline QImage* keyMap = nullptr;
    static inline QImage* phone = nullptr;
};

// The PNG header: bit depth and colour type (2 is RGB without alpha, so 8 bits give 24-bit).
std::pair<int, int> pngDepthAndType(const QString& path) {
    // A PNG starts with an 8-byte signature and then the IHDR chunk, whose length and type take 8
    // bytes and width and height 8 more, so bytes 24 and 25 are the bit depth and colour type. A
    // file that cannot be read, or is too short, gives (-1, -1), which matches no expected pair.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
    const QByteArray head = f.read(26);
    if (head.size() < 26 || !head.startsWith("\x89PNG")) return {-1, -1};
    return {static_cast<unsigned char>(head[24]), static_cast<unsigned char>(head[25])};
}

TEST_F(CommittedArt, PicturesHaveTheirSizesAndAre24BitRgb) {
    ASSERT_FALSE(keyMap->isNull());
    ASSERT_FALSE(phone->isNull());
    EXPECT_EQ(keyMap->size(), QSize(kKeyMapWidth, kKeyMapHeight));
    EXPECT_EQ(phone->size(), QSize(kPhoneWidth, kPhoneHeight));
    for (const char* file : {"keymap.png", "phone.png"}) {
        EXPECT_EQ(pngDepthAndType(resource(file)), std::make_pair(8, 2)) << file;
    }
    // The small committed icons may hold only fully clear or fully opaque pixels, with at most 16
    // opaque colours.
    for (auto [file, size] : {std::pair{"icon-32.png", 32}, std::pair{"icon-16.png", 16}}) {
        const QImage icon(resource(file));
        ASSERT_FALSE(icon.isNull()) << file;
        EXPECT_EQ(icon.size(), QSize(size, size)) << file;
        std::map<QRgb, int> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (qAlpha(icon.pixel(x, y)) == 255) ++colours[icon.pixel(x, y)];
                else EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << file;
            }
        EXPECT_LE(colours.size(), 16u) << file;
    }
}

TEST_F(CommittedArt, InsidePointOfEveryKeyGivesThatKey) {
    for (const KeyRegion& k : kKeyRegions) {
        // Every region's inside point, given in phone-picture coordinates, must lie on the key map
        // and read back exactly that region.
        const auto v = readAt(k.inside.x, k.inside.y);
        ASSERT_TRUE(v) << k.inside.x << "," << k.inside.y;
        EXPECT_EQ(keyOfColour(*v), &k) << "point " << k.inside.x << "," << k.inside.y << " reads " << *v;
    }
}

TEST_F(CommittedArt, SeamsDeadKeysAndTheBodyGiveNoKey) {
    struct Case { const char* what; int x, y; std::optional<ColourValue> expected; };
    // Coordinates are in the phone picture, and the expected colours are picked from kDeadRegions
    // by index, so they follow that table's order. A dead key must give no key and its own colour;
    // the seam must only give no key.
    const Case cases[] = {
        {"seam between 2 and 5", 99, 480, std::nullopt},
        {"OK key", 151, 357, kDeadRegions[1].colour},
        {"navigation pad centre", 99, 384, kDeadRegions[5].colour},
        {"call key", 48, 411, kDeadRegions[7].colour},
        {"end key", 152, 410, kDeadRegions[8].colour},
        {"camera key", 99, 338, kDeadRegions[0].colour},
    };
    for (const Case& c : cases) {
        const auto v = readAt(c.x, c.y);
        ASSERT_TRUE(v) << c.what;
        EXPECT_EQ(keyOfColour(*v), nullptr) << c.what;
        if (c.expected) {
            EXPECT_EQ(*v, *c.expected) << c.what;
        }
    }
    EXPECT_FALSE(readAt(20, 150)) << "the body beside the screen lies outside the key map";
}

// Every painted colour: present, inside its bounding box, and one connected region.
TEST_F(CommittedArt, EveryKeyColourIsOneRegionInsideItsBox) {
    struct Named { std::string name; ColourValue colour; Box box; };
    std::vector<Named> all;
    // Names come from the codes. Entries 12 and 13 are renamed, which assumes the menu and cancel
    // keys follow the twelve keys in kKeyRegions.
    for (const KeyRegion& k : kKeyRegions) all.push_back({"key " + std::to_string(k.code), k.colour, k.box});
    all[12].name = "menu";
    all[13].name = "cancel";
    for (const DeadRegion& d : kDeadRegions) all.push_back({d.name, d.colour, d.box});

    const int w = keyMap->width(), h = keyMap->height();
    for (const Named& n : all) {
        // Marks per pixel: 0 for another colour, 1 for this colour not yet reached, 2 for reached
        // by the flood; the box bounds checked below are inclusive.
        std::vector<char> mine(w * h, 0);
        int count = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (valueAt(*keyMap, x, y) != n.colour) continue;
                mine[y * w + x] = 1;
                if (!count++) firstX = x, firstY = y;
                EXPECT_TRUE(x >= n.box.left && x <= n.box.right && y >= n.box.top && y <= n.box.bottom)
                    << n.name << " at " << x << "," << y;
            }
        ASSERT_GT(count, 0) << n.name;
        // Flood from the first pixel; every pixel of the colour must be reached.
        std::vector<std::pair<int, int>> stack{{firstX, firstY}};
        mine[firstY * w + firstX] = 2;
        int reached = 0;
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            ++reached;
            // The flood steps only across edges, so two patches that touch only at a corner count
            // as two regions and fail.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || mine[ny * w + nx] != 1) continue;
                mine[ny * w + nx] = 2;
                stack.push_back({nx, ny});
            }
        }
        EXPECT_EQ(reached, count) << n.name << " is not one connected region";
    }
}

// Flat colours only: outside the 23 painted keys every pixel is a grey, so no blended edge can
// come near a key's colour.
TEST_F(CommittedArt, KeyMapHoldsOnlyKeyColoursAndGreys) {
    std::vector<ColourValue> painted;
    for (const KeyRegion& k : kKeyRegions) painted.push_back(k.colour);
    for (const DeadRegion& d : kDeadRegions) painted.push_back(d.colour);
    int stray = 0;
    for (int y = 0; y < keyMap->height(); ++y)
        for (int x = 0; x < keyMap->width(); ++x) {
            const QRgb c = keyMap->pixel(x, y);
            // A grey needs equal channels above zero, so pure black counts as stray. Only the
            // first five strays are reported, while the count covers all of them.
            const bool grey = qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0;
            if (!grey && std::find(painted.begin(), painted.end(), valueAt(*keyMap, x, y)) == painted.end()) {
                if (++stray <= 5) ADD_FAILURE() << "stray colour at " << x << "," << y;
            }
        }
    EXPECT_EQ(stray, 0);
}

// Between neighbouring keys of the twelve run seams of one to six pixels, across and down.
TEST_F(CommittedArt, NeighbouringKeysArePartedByNarrowSeams) {
    auto keyAt = [&](int x, int y) -> int {
        // Only keys of kind Key give their code. Menu, cancel, dead keys, seams and the body give
        // 0 and count as gap.
        const KeyRegion* k = keyOfColour(valueAt(*keyMap, x, y));
        return k && k->kind == KeyKind::Key ? k->code : 0;
    };
    // Smallest run of other colours between two keys, along rows and columns.
    std::map<std::pair<int, int>, int> narrowest;
    auto scan = [&](int length, auto at) {
        // gap counts the non-key pixels since the last key pixel, and when a different key begins
        // that gap is the pair's seam on this line. For example, 2 2 0 0 0 5 records 3 for the
        // pair (2, 5), while 2 5 records 0 and fails. Pairs are stored smaller code first and keep
        // their smallest gap over all rows and columns.
        int last = 0, gap = 0;
        for (int i = 0; i < length; ++i) {
            const int k = at(i);
            if (!k) { ++gap; continue; }
            if (last && k != last) {
                EXPECT_GT(gap, 0) << "keys " << last << " and " << k << " touch";
                auto key = std::minmax(last, k);
                auto it = narrowest.find(key);
                if (it == narrowest.end() || gap < it->second) narrowest[key] = gap;
            }
            last = k;
            gap = 0;
        }
    };
    for (int y = 0; y < keyMap->height(); ++y) scan(keyMap->width(), [&](int x) { return keyAt(x, y); });
    for (int x = 0; x < keyMap->width(); ++x) scan(keyMap->height(), [&](int y) { return keyAt(x, y); });

    // The eight side-by-side pairs, then the nine pairs one above the other. A pair missing from
    // the scan means the two keys never face each other along a row or column.
    const std::pair<int, int> neighbours[] = {
        {1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}, {kStarKey, kZeroKey}, {kZeroKey, kHashKey},
        {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, kStarKey}, {8, kZeroKey}, {9, kHashKey},
    };
    for (auto [a, b] : neighbours) {
        auto it = narrowest.find(std::minmax(a, b));
        ASSERT_NE(it, narrowest.end()) << "keys " << a << " and " << b << " are not neighbours";
        EXPECT_GE(it->second, 1) << a << "/" << b;
        EXPECT_LE(it->second, 6) << a << "/" << b;
    }
}

// The screen lies dark under the status strip, the display and the mode label; the two buttons
// beside the hinge stand on white ground.
TEST_F(CommittedArt, ScreenIsDarkAndTheHingeEndsAreWhite) {
    for (int y = 70; y <= 209; y += 3)
        for (int x = 39; x <= 161; x += 3)
            EXPECT_LT(qGray(phone->pixel(x, y)), 80) << "screen at " << x << "," << y;
    for (int y = 273; y <= 293; ++y)
        for (int x : {3, 6, 160, 193, 196}) EXPECT_GE(qGray(phone->pixel(x, y)), 240) << x << "," << y;
}

// Both sides are compared in one format so that only the pixels decide.
QImage asRgb32(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

TEST_F(CommittedArt, CommittedFilesAreWhatThePainterMakes) {
    // Repainting needs the fonts loaded, so the test stops here rather than report every picture
    // as changed.
    ASSERT_TRUE(art::loadFonts()) << "fonts-nanum is needed to repaint the phone";
    EXPECT_TRUE(asRgb32(art::paintKeyMap()) == asRgb32(*keyMap)) << "run phone-art and commit ui/resources";
    EXPECT_TRUE(asRgb32(art::paintPhone()) == asRgb32(*phone)) << "run phone-art and commit ui/resources";
    // The phone at zoom 2 and the two large icons are checked against their committed files as
    // well.
    EXPECT_TRUE(asRgb32(art::paintPhone(2)) == asRgb32(QImage(resource("phone@2x.png")))) << "the page's";
    for (auto [file, size] : {std::pair{"icon-32.png", 32}, std::pair{"icon-16.png", 16},
                              std::pair{"icon-192.png", 192}, std::pair{"icon-512.png", 512}}) {  // the page's
        const QImage committed(resource(file));
        EXPECT_TRUE(committed.convertToFormat(QImage::Format_ARGB32) == art::paintIcon(size)) << file;
    }
}

}  // namespace
}  // namespace kp::ui

int main(int argc, char** argv) {
    // The offscreen platform lets the tests paint without a display unless the environment chooses
    // another. The application is created after InitGoogleTest has taken its own flags out of
    // argv, and it is needed for loading and drawing fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
