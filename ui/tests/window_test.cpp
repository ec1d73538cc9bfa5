// The window: its start state, where its controls lie, the reset button, and a display that
// only the engine can change.

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTranslator>

#include "codes/euckr.h"
#include "core/display_text.h"
#include "ui/pictures.h"
#include "ui/start_up.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

TEST_F(WindowTest, StartState) {
    EXPECT_EQ(form->windowTitle(), utf8("켐로 코드"));
    EXPECT_EQ(displayText(), "");
    EXPECT_EQ(QApplication::focusWidget(), display());
    EXPECT_TRUE(display()->textInteractionFlags() & Qt::TextSelectableByKeyboard) << "the caret must show";
    EXPECT_EQ(modeLabel(), utf8("한글"));
    EXPECT_TRUE(control("Panel9")->isVisible());
    EXPECT_FALSE(control("Memo2")->isVisible());
    EXPECT_FALSE(helpOpen());  // it opens on its first page: HelpTest.HelpButtonOpensAndClosesKeepingTheTab
    EXPECT_EQ(control<QPushButton>("BitBtn2")->text(), utf8("?"));
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_EQ(form->pointerShape(), Pointer::None);
    EXPECT_TRUE(hint().isEmpty());
}

// Places within the background panel, sizes, and which control lies on top where they overlap.
TEST_F(WindowTest, ControlsLieAtTheirPlaces) {
    QWidget* panel = control("Panel13");
    EXPECT_EQ(panel->mapTo(form.get(), QPoint(0, 0)), QPoint(0, -7));
    EXPECT_EQ(panel->size(), QSize(201, 628));
    const struct { const char* name; QRect box; } places[] = {
        {"Image3", {26, 338, 153, 253}}, {"Image1", {2, 8, 197, 618}},     {"Panel3", {40, 75, 125, 23}},
        {"BitBtn1", {160, 279, 41, 25}}, {"Memo3", {38, 98, 128, 100}},    {"StaticText1", {38, 199, 128, 22}},
        {"Panel1", {139, 81, 20, 13}},   {"Panel2", {135, 84, 5, 7}},      {"Memo2", {38, 212, 127, 112}},
        {"BitBtn2", {4, 279, 34, 25}},   {"Panel9", {7, 7, 190, 48}},
    };
    for (const auto& p : places) {
        QWidget* w = control(p.name);
        EXPECT_EQ(QRect(w->mapTo(panel, QPoint(0, 0)), w->size()), p.box) << p.name;
    }
    // The phone picture hides the key map; the display, the buttons and the legend lie above it.
    EXPECT_EQ(panel->childAt(100, 497), control("Image1"));
    EXPECT_TRUE(control("Memo3")->isAncestorOf(panel->childAt(100, 150)));
    EXPECT_EQ(panel->childAt(170, 290), control("BitBtn1"));
    EXPECT_TRUE(control("Panel9")->isAncestorOf(panel->childAt(60, 10)) || panel->childAt(60, 10) == control("Panel9"));
    // The symbol list, when shown, lies over the mode label and the reset button's left edge.
    play("M");
    EXPECT_TRUE(control("Memo2")->isAncestorOf(panel->childAt(100, 215)));
    EXPECT_TRUE(control("Memo2")->isAncestorOf(panel->childAt(162, 290)));
    // The help notebook, made when first opened, lies over the keypad and the symbol list.
    QTest::mouseClick(control("BitBtn2"), Qt::LeftButton);
    QWidget* notebook = control("TabbedNotebook1");
    EXPECT_EQ(QRect(notebook->mapTo(panel, QPoint(0, 0)), notebook->size()), QRect(4, 306, 195, 319));
    EXPECT_TRUE(notebook->isAncestorOf(panel->childAt(100, 315)));
    EXPECT_TRUE(notebook->isAncestorOf(panel->childAt(100, 497)));
}

TEST_F(WindowTest, ContentKeepsItsPlaceAndScrollsInASmallerWindow) {
    auto* area = form->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QPoint before = control("Panel13")->mapTo(form.get(), QPoint(0, 0));
    form->resize(400, 800);
    QApplication::processEvents();
    EXPECT_EQ(control("Panel13")->mapTo(form.get(), QPoint(0, 0)), before);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    form->resize(150, 300);
    QApplication::processEvents();
    EXPECT_EQ(control("Panel13")->mapTo(form.get(), QPoint(0, 0)), before);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
}

TEST_F(WindowTest, ResetInSymbolModeStartsOver) {
    play("M M M M 1 2 M M");  // "12" typed in number mode, then symbol mode
    ASSERT_TRUE(control("Memo2")->isVisible());
    form->setWindowTitle(QString());
    play("R");
    EXPECT_EQ(modeLabel(), utf8("한글"));
    EXPECT_FALSE(control("Memo2")->isVisible());
    EXPECT_EQ(displayText(), "");
    EXPECT_EQ(form->windowTitle(), utf8("켐로 코드"));
    EXPECT_EQ(QApplication::focusWidget(), display());
}

TEST_F(WindowTest, ResetShowsTheLegendAndLeavesTheHelpAlone) {
    clickThroughWindow(control("Panel9"), QPoint(150, 40));
    ASSERT_FALSE(control("Panel9")->isVisible());
    QTest::mouseClick(control("BitBtn2"), Qt::LeftButton);
    play("R");
    EXPECT_TRUE(control("Panel9")->isVisible());
    EXPECT_TRUE(control("TabbedNotebook1")->isVisible());
    EXPECT_EQ(control<QPushButton>("BitBtn2")->text(), utf8("닫기"));
    play("R");
    EXPECT_TRUE(control("Panel9")->isVisible());
}

// A capital letter waits in grey for the timer; the reset stops the timer and blackens the text.
TEST_F(WindowTest, ResetStopsTheEnglishTimer) {
    play("M M 2");
    ASSERT_TRUE(control<QTimer>("Timer1")->isActive());
    ASSERT_EQ(display()->palette().color(QPalette::Text), QColor(128, 128, 128));
    play("R");
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_EQ(display()->palette().color(QPalette::Text), QColor(Qt::black));
}

// Whatever the keyboard, the clipboard, a drop or the context menu try, the display keeps the
// engine's text, the focus and its caret at the end.
TEST_F(WindowTest, NothingButTheKeysChangesTheDisplay) {
    play("# 4 5 * 3 7");
    ASSERT_EQ(displayText(), "코드");
    QPlainTextEdit* memo = display();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    QTest::keyClicks(memo, QStringLiteral("abc 1"));
    for (int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(memo, Qt::Key(key));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::mouseClick(memo->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));  // selection paste
    EXPECT_EQ(displayText(), "코드");

    QMimeData dropped;
    dropped.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &drop);
    EXPECT_EQ(displayText(), "코드");

    std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == "edit-undo" || name == "edit-redo" || name == "edit-cut" || name == "edit-paste" ||
            name == "edit-delete") {
            EXPECT_FALSE(action->isEnabled()) << name.toStdString();
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), memo);

    play("1");  // the next key still types, on the text as the engine holds it
    EXPECT_EQ(displayText(), "코득");
    EXPECT_EQ(displayText(), eucKrToUtf8(form->engine().displayText()));
    EXPECT_EQ(memo->textCursor().position(), memo->document()->characterCount() - 1);
}

// A typed character reaches no control: a space would otherwise press the focused button.
TEST_F(WindowTest, TypedCharactersReachNoControl) {
    QWidget* help = control("BitBtn2");
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Space);
    EXPECT_FALSE(helpOpen());
}

// Each key redraws only what changed at the end of the text, however long it has grown.
TEST_F(WindowTest, KeysRedrawOnlyTheTail) {
    play("M M M M");
    for (int i = 0; i < 60; ++i) play("7");
    QTextDocument* doc = display()->document();
    const int end = doc->characterCount() - 1;  // after the 60th character, past the line breaks
    int changedFrom = -1, removed = -1;
    QObject::connect(doc, &QTextDocument::contentsChange, [&](int position, int charsRemoved, int) {
        changedFrom = position;
        removed = charsRemoved;
    });
    play("8");
    EXPECT_EQ(changedFrom, end);
    EXPECT_EQ(removed, 0);
    play("C");
    EXPECT_EQ(displayText(), std::string(60, '7'));
    EXPECT_EQ(changedFrom, end);
}

// The display breaks its lines where word wrap puts them in one paragraph of its width, after
// every change at its end: words that grow onto the next line, shrink back onto the line above,
// words longer than a line, spaces at a line's end.
TEST_F(WindowTest, DisplayWrapsAsOneParagraph) {
    DisplayMemo* memo = display();
    // The text as one paragraph in a plain text edit like the display.
    QPlainTextEdit reference;
    reference.setAttribute(Qt::WA_DontShowOnScreen);
    reference.setFont(memo->font());
    reference.setFrameStyle(memo->frameStyle());
    reference.setWordWrapMode(memo->wordWrapMode());
    reference.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reference.document()->setDocumentMargin(memo->document()->documentMargin());
    reference.resize(memo->size());
    reference.show();
    ASSERT_EQ(reference.viewport()->width(), memo->viewport()->width());

    std::string shown;  // UTF-8
    const auto show = [&](std::size_t keep, const std::string& tail) {
        shown = shown.substr(0, keep) + tail;
        std::optional<CharacterError> error;
        const std::string eucKr = utf8ToEucKr(shown, &error);
        const std::string kept = utf8ToEucKr(shown.substr(0, keep), &error);
        form->showText(eucKr, TextPrefix{kept.size(), countChars(kept)});
        form->caretToEnd();
    };
    const std::string word = "코드 ", longWord(90, '7');
    std::string many;
    for (int i = 0; i < 40; ++i) many += i % 3 ? word : "읽다 빨리 ";
    const struct { std::size_t keep; std::string tail; } edits[] = {
        {0, many}, {0, many + "ABC"}, {std::string::npos, "DEFGHIJKLMNOP"}, {std::string::npos, " x"},
        {0, many + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {0, many + "AB"}, {0, many + longWord},
        {0, many + longWord + "   "}, {0, many + longWord + "      w"}, {0, many.substr(0, many.size() - 1)},
        {0, ""}, {0, longWord + " " + many},
    };
    for (const auto& e : edits) {
        // Keep the longest prefix that the new text shares with the shown one, as the engine does.
        std::string next = e.keep == std::string::npos ? shown + e.tail : e.tail;
        std::size_t keep = 0;
        while (keep < shown.size() && keep < next.size() && shown[keep] == next[keep]) ++keep;
        while (keep > 0 && (static_cast<unsigned char>(shown[keep]) & 0xC0) == 0x80) --keep;  // whole characters
        show(keep, next.substr(keep));

        const QString text = QString::fromStdString(shown);
        ASSERT_EQ(displayText(), shown);
        EXPECT_EQ(memo->plainText(), text);
        EXPECT_EQ(memo->property("plainText").toString(), text);  // as kemro --print-text reads it
        reference.setPlainText(text);
        QTextBlock whole = reference.document()->firstBlock();
        reference.document()->documentLayout()->blockBoundingRect(whole);  // lays it out
        std::vector<int> expected;
        for (int i = 0; i < whole.layout()->lineCount(); ++i)
            if (whole.layout()->lineAt(i).textLength() > 0) expected.push_back(whole.layout()->lineAt(i).textStart());
        if (expected.empty()) expected.push_back(0);
        std::vector<int> starts;
        for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next()) {
            memo->document()->documentLayout()->blockBoundingRect(b);
            EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
            starts.push_back(b.position() - b.blockNumber());
        }
        EXPECT_EQ(starts, expected) << shown;
        EXPECT_EQ(memo->lineStarts(), expected);
        EXPECT_EQ(memo->textCursor().position(), memo->document()->characterCount() - 1);
    }
}

// The window's frame on its screen: centred where it fits, otherwise from the free area's top
// (below a panel, say) and no larger than the area, so that its caption can be reached.
TEST(WindowPlace, WithinTheAvailableArea) {
    const struct {
        const char* name;
        QSize outer;
        QRect available, expected;
    } cases[] = {
        {"fits: centred", {211, 658}, {0, 0, 1920, 1080}, {854, 211, 211, 658}},
        {"a panel above: centred below it", {211, 658}, {0, 32, 1920, 1048}, {854, 227, 211, 658}},
        {"too tall: at the top, as tall as the area", {211, 658}, {0, 0, 1024, 600}, {406, 0, 211, 600}},
        {"too tall below a panel", {211, 658}, {0, 27, 1024, 573}, {406, 27, 211, 573}},
        {"zoomed, too large both ways", {633, 1974}, {100, 0, 600, 1000}, {100, 0, 600, 1000}},
        {"a second screen to the left", {211, 658}, {-1280, 0, 1280, 1024}, {-746, 183, 211, 658}},
    };
    for (const auto& c : cases) {
        const QRect placed = placeWithin(c.outer, c.available);
        EXPECT_EQ(placed, c.expected) << c.name;
        EXPECT_TRUE(c.available.contains(placed)) << c.name;
    }
}

// On a 1024 × 600 screen below a panel, the window fits into the free area with its caption
// reachable, and its screenshot still shows it whole.
TEST_F(WindowTest, OpensWithinASmallScreen) {
    const QRect available(0, 27, 1024, 573);
    form->fitInto(available);
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(form->frameGeometry())) << form->frameGeometry().height();
    EXPECT_EQ(form->frameGeometry().top(), available.top());
    EXPECT_EQ(form->screenshot().size(), TForm1::kClientSize);
}

// The pictures compiled in as pixels are the PNG files of the build, pixel for pixel; the phone
// picture is shown without a copy or a conversion of its pixels.
TEST_F(WindowTest, CompiledPicturesAreThePngFiles) {
    const struct {
        const char* file;
        QImage compiled;
    } pictures[] = {{"phone.png", phonePicture()}, {"keymap.png", keyMapPicture()}};
    for (const auto& p : pictures) {
        const QImage png(QStringLiteral(KEMRO_ART_DIR "/") + QLatin1String(p.file));
        ASSERT_FALSE(png.isNull()) << p.file;
        EXPECT_EQ(p.compiled, png.convertToFormat(QImage::Format_RGB32)) << p.file;
    }
    const QIcon icon = windowIcon();
    for (const int size : {16, 32}) {
        const QImage png(QStringLiteral(KEMRO_ART_DIR "/icon-%1.png").arg(size));
        EXPECT_EQ(icon.pixmap(size).toImage(), png.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << size;
    }
    const QImage shown = control<QLabel>("Image1")->pixmap().toImage();
    EXPECT_EQ(shown.constBits(), phonePicture().constBits());
}

// Qt's own texts, such as the display's context menu, follow a Korean system; the window's
// texts are its own either way.
TEST_F(WindowTest, QtTextsInKoreanOnAKoreanSystem) {
    EXPECT_FALSE(loadQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    ASSERT_TRUE(loadQtTranslations(QLocale(QLocale::Korean, QLocale::SouthKorea))) << "qt6-translations-l10n missing";
    const auto copyText = [this] {
        std::unique_ptr<QMenu> menu(display()->createStandardContextMenu());
        for (QAction* action : menu->actions())
            if (action->objectName() == "edit-copy") return action->text();
        return QString();
    };
    const QString copy = copyText();
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_NE(copy, copyText());
    EXPECT_TRUE(copy.contains(utf8("복사"))) << copy.toStdString();
    EXPECT_EQ(form->windowTitle(), utf8("켐로 코드"));
}

}  // namespace
}  // namespace kp::ui::testing
