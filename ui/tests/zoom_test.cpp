// The zoom: the factors, the keys that change it, a window whose every control, font and picture
// scales, presses on the zoomed key map, and the zoom remembered between runs.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "program_run.h"
#include "ui/art/phone_art.h"
#include "ui/key_map.h"
#include "ui/pictures.h"
#include "phone/keypad_layout.h"
#include "ui/settings.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

TEST(Zoom, FactorsAndSteps) {
    const struct { const char* text; std::optional<double> zoom; } parsed[] = {
        {"1", 1}, {"1.25", 1.25}, {"1.5", 1.5}, {"2", 2}, {"3", 3}, {"2.0", 2},
        {"1.3", std::nullopt}, {"0", std::nullopt}, {"4", std::nullopt}, {"", std::nullopt}, {"big", std::nullopt},
    };
    for (const auto& p : parsed) EXPECT_EQ(zoomOf(QString::fromUtf8(p.text)), p.zoom) << p.text;
    const struct { double from; int steps; double to; } steps[] = {
        {1, +1, 1.25}, {1.25, +1, 1.5}, {2, +1, 3}, {3, +1, 3}, {1, -1, 1}, {3, -1, 2}, {1.5, -1, 1.25},
    };
    for (const auto& s : steps) EXPECT_EQ(stepZoom(s.from, s.steps), s.to) << s.from << " " << s.steps;
    // Boxes scale by their edges: neighbours stay neighbours at every zoom.
    for (const double factor : kZoomSteps) {
        const Zoom zoom(factor);
        EXPECT_EQ(zoom.box(QRect(0, 0, 10, 7)).right() + 1, zoom.box(QRect(10, 0, 5, 7)).left()) << factor;
    }
}

// At every zoom, each pixel of the unzoomed key map that lies inside a key (its eight neighbours
// of the same colour) names the same key, pressed at its point of the zoomed key map.
TEST(ZoomedKeyMap, EveryInnerPointGivesTheSameKey) {
    const KeyMap unzoomed(keyMapPicture());
    for (const double factor : {1.25, 1.5, 2.0, 3.0}) {
        const Zoom zoom(factor);
        const KeyMap zoomed(art::paintKeyMap(factor), zoom);
        ASSERT_EQ(zoomed.picture().size(), zoom.size(QSize(kKeyMapWidth, kKeyMapHeight)));
        int inner = 0, differ = 0;
        for (int y = kKeyMapTop + 1; y < kKeyMapTop + kKeyMapHeight - 1; ++y)
            for (int x = kKeyMapLeft + 1; x < kKeyMapLeft + kKeyMapWidth - 1; ++x) {
                const auto colour = unzoomed.colourAt({x, y});
                bool inside = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) inside = inside && unzoomed.colourAt({x + dx, y + dy}) == colour;
                if (!inside || !keyOfColour(*colour)) continue;
                ++inner;
                if (zoomed.keyAt(zoom.pixel({x, y})) != unzoomed.keyAt({x, y})) ++differ;
            }
        EXPECT_GT(inner, 14000) << factor;
        EXPECT_EQ(differ, 0) << factor;
    }
}

struct ZoomedKey {
    double zoom;
    KeyRegion region;
};

class ZoomedPress : public WindowTest, public ::testing::WithParamInterface<ZoomedKey> {
protected:
    ZoomedPress() { zoom = Zoom(GetParam().zoom); }
};

// A press at a key's point of the zoomed phone picture, as a script presses it, gives the key.
TEST_P(ZoomedPress, EveryKeysPointGivesTheKey) {
    const KeyRegion& region = GetParam().region;
    if (region.kind == KeyKind::Cancel) play("1");  // something to delete
    pressAt(zoom.pixel({region.inside.x, region.inside.y}));
    EXPECT_EQ(control<QLineEdit>("Edit3")->text().toStdString(), std::to_string(region.colour));
    switch (region.kind) {
    case KeyKind::Key: EXPECT_EQ(form->engine().state().key, region.code); break;
    case KeyKind::Menu: EXPECT_EQ(modeLabel(), utf8("기호")); break;
    case KeyKind::Cancel: EXPECT_EQ(displayText(), ""); break;
    }
}

std::vector<ZoomedKey> zoomedKeys() {
    std::vector<ZoomedKey> out;
    for (const double zoom : {2.0, 3.0})
        for (const KeyRegion& r : kKeyRegions) out.push_back({zoom, r});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AtTwoAndThree, ZoomedPress, ::testing::ValuesIn(zoomedKeys()), [](const auto& info) {
    const KeyRegion& r = info.param.region;
    const std::string key = r.kind == KeyKind::Menu ? "Menu" : r.kind == KeyKind::Cancel ? "Cancel" : "Key" + std::to_string(r.code);
    return "Zoom" + std::to_string(int(info.param.zoom)) + key;
});

class ZoomKeys : public WindowTest {};

// Ctrl++ and Ctrl+- step through the factors, Ctrl+0 goes back to 1; they type nothing, and the
// window keeps its text, mode and legend while every control, font and picture scales.
TEST_F(ZoomKeys, StepTheZoomAndScaleEverything) {
    play("# 4 5 * 3 7 M");
    QSignalSpy changed(form.get(), &TForm1::zoomChanged);
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QTest::keyClick(display(), k, mods);
    };
    key(Qt::Key_Plus);
    EXPECT_EQ(form->zoom().factor(), 1.25);
    key(Qt::Key_Equal);
    key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    key(Qt::Key_Plus);
    EXPECT_EQ(form->zoom().factor(), 3);
    key(Qt::Key_Plus);
    EXPECT_EQ(form->zoom().factor(), 3);
    EXPECT_EQ(changed.count(), 4);

    QWidget* panel = control("Panel13");
    const Zoom three(3);
    const struct { const char* name; QRect box; } places[] = {
        {"Image1", {2, 8, 197, 618}}, {"Memo3", {38, 98, 128, 100}}, {"BitBtn1", {160, 279, 41, 25}},
        {"Memo2", {38, 212, 127, 112}}, {"Panel9", {7, 7, 190, 48}}, {"Label54", {21, 5, 164, 10}},
    };
    for (const auto& p : places) {
        QWidget* w = control(p.name);
        EXPECT_EQ(QRect(w->mapTo(w->parentWidget(), QPoint()), w->size()), three.box(p.box)) << p.name;
    }
    EXPECT_EQ(panel->size(), QSize(603, 1884));
    EXPECT_EQ(display()->font().pixelSize(), 45);
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(591, 1854));
    EXPECT_EQ(displayText(), "코드");
    EXPECT_EQ(modeLabel(), utf8("기호"));
    EXPECT_TRUE(control("Memo2")->isVisible());

    key(Qt::Key_Minus);
    EXPECT_EQ(form->zoom().factor(), 2);
    pressAt(Zoom(2).pixel({100, 497}));  // key 5 at zoom 2: in symbol mode it types nothing
    EXPECT_EQ(form->engine().state().key, 5);
    key(Qt::Key_0);
    EXPECT_EQ(form->zoom().factor(), 1);
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(197, 618));
    EXPECT_EQ(displayText(), "코드");
    EXPECT_EQ(changed.count(), 6);
    // Without Ctrl the keys type nothing and zoom nothing.
    key(Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(form->zoom().factor(), 1);
    EXPECT_EQ(displayText(), "코드");
}

// The help notebook, made at a zoom, keeps its panes inside its pages at every zoom.
TEST_F(ZoomKeys, HelpPanesFitTheirPagesAtEveryZoom) {
    QTest::mouseClick(control("BitBtn2"), Qt::LeftButton);
    for (const double factor : kZoomSteps) {
        form->setZoom(Zoom(factor));
        QApplication::processEvents();
        for (const char* name : {"Memo1", "Memo4", "Memo5"}) {
            QWidget* pane = control(name);
            if (!pane->isVisible()) continue;
            EXPECT_TRUE(pane->parentWidget()->rect().contains(pane->geometry())) << name << " at " << factor;
            EXPECT_EQ(pane->width(), Zoom(factor).box(QRect(2, 1, 186, 1)).width()) << name << " at " << factor;
        }
    }
}

// A screenshot at zoom 2 is twice the size of one at zoom 1; the zoom chosen last is remembered
// under KEMRO_DATA_DIR, and --zoom on the command line wins over it.
TEST(ZoomProgram, ScreenshotsAndTheRememberedZoom) {
    QTemporaryDir dir;
    const QStringList data{"KEMRO_DATA_DIR=" + dir.filePath("data")};
    const auto shotSize = [&](const QStringList& zoom) {
        const QString file = dir.filePath("shot.png");
        QFile::remove(file);
        const ProgramRun run = kemro(zoom + QStringList{"--screenshot", file, "--quit"}, {}, false, data);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(file).size();
    };
    const QSize one = shotSize({});
    EXPECT_EQ(shotSize({"--zoom", "2"}), one * 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("data/settings.ini"))) << "--zoom is not remembered";

    const QByteArray before = qgetenv("KEMRO_DATA_DIR");
    qputenv("KEMRO_DATA_DIR", dir.filePath("data").toUtf8());
    ASSERT_TRUE(rememberZoom(3).isEmpty());
    EXPECT_EQ(rememberedZoom().zoom, 3);
    EXPECT_EQ(shotSize({}), one * 3);
    EXPECT_EQ(shotSize({"--zoom", "1"}), one);

    // A damaged file is set aside with a word, each under a name of its own; one of a later
    // version is left as it is. The window starts unzoomed.
    const struct {
        const char* content;
        bool setAside;
    } cases[] = {{"[window]\nzoom=2\n", true}, {"format=1\n[window]\nzoom=9\n", true}, {"format=7\n[window]\nzoom=2\n", false}};
    int kept = 0;
    for (const auto& c : cases) {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const ProgramRun run = kemro({"--quit"}, {}, false, data);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(c.setAside ? "settings.ini.unreadable." : "later version")) << c.content << run.err.toStdString();
        EXPECT_EQ(QFile::exists(settingsFile()), !c.setAside) << c.content;
        kept += c.setAside;
        EXPECT_EQ(QDir(dir.filePath("data")).entryList({"settings.ini.unreadable.*"}, QDir::Files).size(), kept) << c.content;
        EXPECT_EQ(rememberedZoom().zoom, std::nullopt);
    }
    qputenv("KEMRO_DATA_DIR", before);
}

}  // namespace
}  // namespace kp::ui::testing
