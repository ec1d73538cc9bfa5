// --demo: the phone types a text press by press; and the light that each press, a user's or
// the demonstration's, puts on its key.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ui/help_texts.h"
#include "ui/key_light.h"
#include "ui/pictures.h"
#include "phone/keypad_layout.h"
#include "program_run.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {


// Hangul with a syllable the engine cannot compose on the way (궫), mode changes to both
// English modes and numbers, a pause for the commit timer between two a's (shortened here),
// and lone consonants.
TEST(Demo, TypesTheTextOnThePhone) {
    for (const char* text : {"궤도", "안녕 Kemro aa 12", "ㄱㄴ-."}) {
        const ProgramRun run = kemro({"--demo", utf8(text), "--delay", "0", "--print-text", "--quit"}, "20");
        EXPECT_EQ(run.exitCode, 0) << text << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, utf8(text) + "\n") << text;
    }
}

TEST(Demo, UntypeableTextAndBadOptionsEndBeforeAnyWindow) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("shot.png");
    const ProgramRun run = kemro({"--demo", utf8("a뷁b"), "--screenshot", shot, "--print-text", "--quit"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(utf8("kemro: --demo: the phone cannot type U+BDC1 '뷁' at line 1, column 2")))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QFile::exists(shot));

    const QStringList bad[] = {{"--demo", "ab", "--keys", "1"},
                               {"--demo", "ab", "--delay", "-1"},
                               {"--demo", "ab", "--delay", "soon"},
                               {"--delay", "10"}};
    for (const QStringList& arguments : bad) {
        const ProgramRun r = kemro(arguments + QStringList{"--screenshot", shot, "--quit"});
        EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(QFile::exists(shot));
    }
}

// --demo - reads the text from standard input by the rules of kemro-keys --how: the closing line
// end is not part of it, other line ends cannot be typed, --skip leaves out what cannot be typed,
// invalid UTF-8 is an error whatever the options.
TEST(Demo, ReadsStandardInput) {
    const auto demo = [](const QStringList& options, const QByteArray& input) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KEMRO_BIN), QStringList{"--demo", "-", "--delay", "0", "--print-text", "--quit"} + options);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) process.kill();
        return ProgramRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
    };
    ProgramRun run = demo({}, "\xEF\xBB\xBF\xE1\x84\x8F\xE1\x85\xA9\xEB\x93\x9C\r\n");  // BOM, decomposed 코, 드, CRLF
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, utf8("코드\n"));
    run = demo({}, "a\nb!\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("kemro: --demo: the phone cannot type U+000A at line 1, column 2\n"
                                 "kemro: --demo: the phone cannot type U+0021 '!' at line 2, column 2\n"))
        << run.err.toStdString();
    run = demo({"--skip"}, "a\nb!\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "ab\n");
    EXPECT_TRUE(run.err.contains("kemro: --demo: left out 2 characters the phone cannot type: 1 control character, "
                                 "1 punctuation or symbol\n"))
        << run.err.toStdString();
    run = demo({"--skip"}, "a\xFF");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("kemro: --demo: invalid UTF-8: byte 0xFF at line 1, column 2\n")) << run.err.toStdString();
}

// A screenshot after --keys shows the window at rest; one after --demo catches the last key
// still lit, and differs from the first only round that key.
TEST(Demo, ScreenshotCatchesTheLastKeyLit) {
    QTemporaryDir dir;
    const QString rest = dir.filePath("rest.png"), demo = dir.filePath("demo.png");
    ASSERT_EQ(kemro({"--keys", "# 4 5 * 3 7", "--screenshot", rest, "--quit"}).exitCode, 0);
    ASSERT_EQ(kemro({"--demo", utf8("코드"), "--delay", "0", "--screenshot", demo, "--quit"}).exitCode, 0);
    const QImage a = QImage(rest).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(demo).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    const Box key7 = kKeyRegions[6].box;
    const QSize face(key7.right - key7.left + 1, key7.bottom - key7.top + 1);
    EXPECT_GE(changed.width(), face.width() * 3 / 4);
    EXPECT_GE(changed.height(), face.height() * 3 / 4);
    EXPECT_LE(changed.width(), face.width() + 12);
    EXPECT_LE(changed.height(), face.height() + 12);
}

class KeyLightTest : public WindowTest {
protected:
    KeyLight* light() const { return control<KeyLight>("KeyLight"); }
    QImage picture() const { return image1()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void clickKey(QPoint phonePoint) { clickThroughWindow(image1(), phonePoint); }
};

class EveryKeyLights : public KeyLightTest, public ::testing::WithParamInterface<KeyRegion> {};

// The whole face of the pressed key changes, as the key map draws it, and nothing beyond a few
// pixels round it; once the light is out, the picture is as before.
TEST_P(EveryKeyLights, PressLightsTheKeyFaceAndTheLightGoesOut) {
    const KeyRegion& key = GetParam();
    const QPoint inside(key.inside.x, key.inside.y);
    const QImage keyMap = keyMapPicture();
    const QImage before = picture();
    light()->setDuration(60000);  // lit for as long as the checks take
    clickKey(inside);
    ASSERT_NE(light()->litKey(), nullptr);
    EXPECT_EQ(light()->litKey()->colour, key.colour);

    const QImage lit = picture();
    const QRect near = QRect(QPoint(key.box.left, key.box.top), QPoint(key.box.right, key.box.bottom))
                           .translated(kKeyMapLeft, kKeyMapTop)
                           .adjusted(-6, -6, 6, 6);
    int faceChanged = 0, face = 0, changedAway = 0;
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x) {
            const bool changed = lit.pixel(x, y) != before.pixel(x, y);
            const QPoint m(x - kKeyMapLeft, y - kKeyMapTop);
            const QRgb rgb = keyMap.valid(m) ? keyMap.pixel(m) : 0;
            if (keyMap.valid(m) && colourValue(qRed(rgb), qGreen(rgb), qBlue(rgb)) == key.colour) {
                ++face;
                faceChanged += changed;
            }
            if (changed && !near.contains(x, y)) ++changedAway;
        }
    EXPECT_GT(face, 100);
    EXPECT_EQ(faceChanged, face);
    EXPECT_EQ(changedAway, 0);

    light()->setDuration(KeyLight::kDefaultMs);
    clickKey(inside);
    QTRY_VERIFY(!light()->isVisible());
    EXPECT_EQ(light()->litKey(), nullptr);
    EXPECT_EQ(picture(), before);
}

INSTANTIATE_TEST_SUITE_P(ColourTable, EveryKeyLights, ::testing::ValuesIn(kKeyRegions),
                         [](const auto& info) {
                             const KeyRegion& r = info.param;
                             if (r.kind == KeyKind::Menu) return std::string("Menu");
                             if (r.kind == KeyKind::Cancel) return std::string("Cancel");
                             return "Key" + std::to_string(r.code);
                         });

// The light lies over the picture but takes nothing from it: a second press on a lit key
// types, and a move over a lit key gives the hand and the menu key's hint.
TEST_F(KeyLightTest, LitKeyPassesPressesAndMovesToThePicture) {
    light()->setDuration(60000);
    const ParsedScript script = parseScript("1 1 # 9 0 3 5");
    for (const Press& p : script.presses) clickKey(pressPoint(p));
    EXPECT_EQ(displayText(), "궤도");
    ASSERT_NE(light()->litKey(), nullptr);
    EXPECT_EQ(light()->litKey()->code, 5);

    const QPoint menu = pressPoint(Press{Action::Menu, 0, 'M'});
    clickKey(menu);
    ASSERT_TRUE(light()->isVisible());
    EXPECT_EQ(modeLabel(), utf8("기호"));
    moveOver(image1(), menu);
    EXPECT_EQ(form->pointerShape(), Pointer::Hand);
    EXPECT_EQ(hint(), utf8(texts::kMenuKeyHint));
}

}  // namespace
}  // namespace kp::ui::testing
