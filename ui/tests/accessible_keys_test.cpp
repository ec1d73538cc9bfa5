// The pictured keys for screen readers and the keyboard: every key an accessible button named
// with its key and letters whose press action types as a mouse press does (at every zoom); the
// display and the mode label accessible, a mode change told; with "키보드로 키 누르기" on, Tab
// walks the keys in the phone's order and Space or Enter presses the one with the focus; with it
// off (the default) the keyboard types nothing.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "engine/headless_host.h"
#include "ui/accessible_keys.h"
#include "ui/settings.h"
#include "ui/tests/window_fixture.h"

namespace kp::ui::testing {
namespace {

QAccessibleInterface* keypad(TForm1& form) { return QAccessible::queryAccessibleInterface(form.phonePicture()); }

// The index of a script's key in the keypad's order, by the key's accessible name.
int indexOf(QAccessibleInterface* pad, const char* namePrefix) {
    for (int i = 0; i < pad->childCount(); ++i)
        if (pad->child(i)->text(QAccessible::Name).startsWith(QString::fromUtf8(namePrefix))) return i;
    return -1;
}

// What the engine alone shows after a script: the native tool's view.
std::string typedBy(const char* script) {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    for (const Press& p : parseScript(script).presses) play(engine, host, p);
    return eucKrToUtf8(host.text());
}

class AccessibleKeysTest : public WindowTest {};

TEST_F(AccessibleKeysTest, EveryKeyIsANamedButtonInThePhonesOrder) {
    QAccessibleInterface* pad = keypad(*form);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->childCount(), 14);
    const char* names[] = {"메뉴", "취소", "1, ㄱ ㅜ, .QZ", "2, ㄴ ㅕ, ABC", "3, ㄷ ㅏ, DEF", "4, ㄹ ㅠ, GHI", "5, ㅁ ㅗ, JKL",
                           "6, ㅂ ㅑ, MNO", "7, ㅅ ㅡ, PRS", "8, ㅇ ㅛ, TUV", "9, ㅈ ㅓ, WXY", "*, 한글자 마침",
                           "0, ㅎ ㅣ, 띄어쓰기", "#, Shift, 복모음합성"};
    for (int i = 0; i < pad->childCount(); ++i) {
        QAccessibleInterface* key = pad->child(i);
        EXPECT_EQ(key->text(QAccessible::Name), utf8(names[i]));
        EXPECT_EQ(key->role(), QAccessible::Button);
        EXPECT_EQ(key->parent(), pad);
        EXPECT_EQ(pad->indexOfChild(key), i);
        // The key's box on the screen is where the picture shows the key: a point inside it finds it.
        EXPECT_EQ(pad->childAt(key->rect().center().x(), key->rect().center().y()), key) << i;
        ASSERT_NE(key->actionInterface(), nullptr);
        EXPECT_EQ(key->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control("BitBtn2"))->text(QAccessible::Name), utf8("도움말"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(display())->text(QAccessible::Name), utf8("화면"));
}

// A press action presses the key as the mouse does, whatever the zoom.
TEST_F(AccessibleKeysTest, PressActionsTypeAsTheEngineDoesAtEveryZoom) {
    for (double factor : {1.0, 1.5, 3.0}) {
        form->setZoom(Zoom(factor));
        QTest::mouseClick(control("BitBtn1"), Qt::LeftButton);
        QAccessibleInterface* pad = keypad(*form);
        const char* script = "8 5 3 # 4 5 * 3 7 M M M M 1 2 C";
        for (const Press& p : parseScript(script).presses) {
            const char token[] = {p.token, 0};
            const char* prefix = p.token == 'M' ? "메뉴" : p.token == 'C' ? "취소" : token;
            const int index = indexOf(pad, prefix);
            ASSERT_GE(index, 0) << p.token;
            pad->child(index)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        EXPECT_EQ(displayText(), typedBy(script)) << factor;
    }
}

// The mode label's accessible name follows the mode. (The window tells a change through
// QAccessible::updateAccessibility, which reaches nobody without a platform accessibility bridge,
// as on the offscreen platform.)
TEST_F(AccessibleKeysTest, TheModeLabelNamesTheMode) {
    QLabel* mode = control<QLabel>("StaticText1");
    for (const char* script : {"M", "M", "M"}) {
        play(script);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(mode)->text(QAccessible::Name), modeLabel());
    }
    EXPECT_EQ(modeLabel(), utf8("영소"));
}

// Tab to a key, then Space or Enter: the typed text is the native tool's after every press.
TEST_F(AccessibleKeysTest, WithTheSettingTabAndSpaceTypeEveryKey) {
    AccessibleKeys& keys = form->accessibleKeys();
    keys.setKeyboardKeys(true);
    QWidget* picture = form->phonePicture();
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(keys.focusedKey(), 0);
    QAccessibleInterface* pad = keypad(*form);
    std::string script;
    int at = 0;
    for (const char* token : {"8", "5", "3", "#", "4", "5", "*", "3", "7", "메뉴", "2", "취소"}) {
        const int index = indexOf(pad, token);
        for (; at < index; ++at) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (; at > index; --at) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(keys.focusedKey(), index) << token;
        ASSERT_EQ(QApplication::focusWidget(), picture) << token;
        QTest::keyClick(picture, script.size() % 4 == 0 ? Qt::Key_Return : Qt::Key_Space);
        script += std::string(token) == "메뉴" ? "M " : std::string(token) == "취소" ? "C " : std::string(token) + " ";
        EXPECT_EQ(displayText(), typedBy(script.c_str())) << script;
    }
    // Past the last key Tab goes on to the window's next control.
    for (; at < pad->childCount() - 1; ++at) QTest::keyClick(picture, Qt::Key_Tab);
    QTest::keyClick(picture, Qt::Key_Tab);
    EXPECT_EQ(keys.focusedKey(), -1);
}

TEST_F(AccessibleKeysTest, WithoutTheSettingTheKeyboardTypesNothing) {
    QWidget* picture = form->phonePicture();
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    picture->setFocus(Qt::TabFocusReason);
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_5, Qt::Key_Space})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), k);
    EXPECT_EQ(form->accessibleKeys().focusedKey(), -1);
    EXPECT_EQ(displayText(), "");
    // Ctrl+K switches the setting on, and it is told for remembering.
    bool told = false;
    QObject::connect(&form->accessibleKeys(), &AccessibleKeys::keyboardKeysChanged, [&](bool on) { told = on; });
    QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(told);
    EXPECT_EQ(picture->focusPolicy(), Qt::StrongFocus);
}

// The setting is remembered beside the zoom, and both survive each other's writes.
TEST(KeyboardKeysSetting, IsRememberedBesideTheZoom) {
    QTemporaryDir dir;
    const QByteArray before = qgetenv("KEMRO_DATA_DIR");
    qputenv("KEMRO_DATA_DIR", dir.filePath("data").toUtf8());
    EXPECT_FALSE(rememberedKeyboardKeys()) << "off when nothing is remembered";
    ASSERT_TRUE(rememberZoom(2).isEmpty());
    ASSERT_TRUE(rememberKeyboardKeys(true));
    EXPECT_TRUE(rememberedKeyboardKeys());
    EXPECT_EQ(rememberedZoom().zoom, 2.0);
    ASSERT_TRUE(rememberKeyboardKeys(false));
    EXPECT_FALSE(rememberedKeyboardKeys());
    // A damaged file leaves the setting off.
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\x01\x02 not settings [[[");
    file.close();
    EXPECT_FALSE(rememberedKeyboardKeys());
    qputenv("KEMRO_DATA_DIR", before);
}

}  // namespace
}  // namespace kp::ui::testing
