// The help notebook, the legend panel and the symbol list.

#include <cmath>

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTabBar>

#include "codes/euckr.h"
#include "engine/headless_host.h"
#include "ui/help_texts.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

class HelpTest : public WindowTest {
protected:
    QPushButton* helpButton() const { return control<QPushButton>("BitBtn2"); }
    QTabWidget* notebook() const { return control<QTabWidget>("TabbedNotebook1"); }
    void clickHelp() { QTest::mouseClick(helpButton(), Qt::LeftButton); }
    // The notebook and its panes are made when the help is first opened.
    void openAndCloseHelp() {
        clickHelp();
        clickHelp();
    }
    void chooseTab(int index) {
        QTabBar* bar = notebook()->tabBar();
        clickThroughWindow(bar, bar->tabRect(index).center());
    }
};

// The display after a key script, replayed on the engine from start-up.
QString typedOnTheEngine(const QString& script) {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    const ParsedScript parsed = parseScript(script.toStdString());
    EXPECT_FALSE(parsed.error) << script.toStdString();
    for (const Press& press : parsed.presses) play(engine, host, press);
    return QString::fromStdString(eucKrToUtf8(engine.displayText()));
}

// Every key sequence that the input-rules page teaches types what the page says, with its
// optional keys (in brackets) and without them: the word examples ("읽다  8 0 4 1 (*) 3 3") and
// the quoted sequences of the paragraph on 와 ("8 5 # 3", "8 5 3").
TEST(HelpTexts, InputRulesPageTeachesSequencesThatTypeItsWords) {
    const QStringList lines = texts::inputRules().split(QLatin1Char('\n'));
    struct Taught {
        QString keys;
        QString word;
    };
    std::vector<Taught> taught;
    const QRegularExpression example(QStringLiteral("^(\\S+)  +([0-9#*() ]+)$"));
    for (const QString& line : lines)
        if (const auto m = example.match(line.trimmed()); m.hasMatch()) taught.push_back({m.captured(2), m.captured(1)});
    const std::size_t examples = taught.size();
    // The paragraph breaks its quoted sequences across lines: joined, they read whole.
    const QRegularExpression quoted(QStringLiteral("\"([0-9#* ]+)\""));
    for (auto it = quoted.globalMatch(lines.join(QString())); it.hasNext();)
        taught.push_back({it.next().captured(1), QStringLiteral("와")});
    ASSERT_GE(examples, 3u) << "the page's word examples were not found";
    ASSERT_GE(taught.size() - examples, 2u) << "the page's sequences for 와 were not found";

    const QRegularExpression optional(QStringLiteral("\\([^)]*\\)"));
    for (const Taught& t : taught) {
        const QString with = QString(t.keys).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        const QString without = QString(t.keys).remove(optional);
        EXPECT_EQ(typedOnTheEngine(with).toStdString(), t.word.toStdString()) << t.keys.toStdString();
        EXPECT_EQ(typedOnTheEngine(without).toStdString(), t.word.toStdString()) << t.keys.toStdString();
    }
}

TEST_F(HelpTest, HelpButtonOpensAndClosesKeepingTheTab) {
    clickHelp();
    EXPECT_TRUE(notebook()->isVisible());
    EXPECT_EQ(notebook()->currentIndex(), 0);
    EXPECT_EQ(helpButton()->text(), utf8("닫기"));
    chooseTab(1);
    ASSERT_EQ(notebook()->currentIndex(), 1);
    clickHelp();
    EXPECT_FALSE(notebook()->isVisible());
    EXPECT_EQ(helpButton()->text(), utf8("?"));
    clickHelp();
    EXPECT_EQ(notebook()->currentIndex(), 1);
}

TEST_F(HelpTest, OpenNotebookCoversTheKeypad) {
    clickHelp();
    for (const char* key : {"1", "5", "#", "M", "C"}) {
        const Press press = *pressOf(key[0]);
        const QPoint at = inWindow(image1(), pressPoint(press));
        EXPECT_TRUE(notebook()->isAncestorOf(form->childAt(at))) << key;
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    EXPECT_EQ(displayText(), "");
    EXPECT_EQ(modeLabel(), utf8("한글"));
    EXPECT_EQ(form->engine().state().key, 0);
}

// The legend's click is the left button's, on its own surface.
TEST_F(HelpTest, LegendHidesOnlyOnALeftClickOnItsOwnSurface) {
    QWidget* legend = control("Panel9");
    clickThroughWindow(legend, QPoint(60, 10));  // inside the box of Label54
    EXPECT_TRUE(legend->isVisible());
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(form->windowHandle(), other, Qt::NoModifier, inWindow(legend, QPoint(150, 40)));
        EXPECT_TRUE(legend->isVisible()) << other;
    }
    clickThroughWindow(legend, QPoint(150, 40));
    EXPECT_FALSE(legend->isVisible());
}

TEST_F(HelpTest, SymbolListOnlyInSymbolMode) {
    QWidget* symbols = control("Memo2");
    play("M");
    EXPECT_TRUE(symbols->isVisible());
    EXPECT_EQ(control<QTextEdit>("Memo2")->toPlainText().split('\n'),
              QStringList({utf8("( )^_*/~><= : ; . ,!?"), utf8("@+-[]\"&|'%#$\\`{}"), utf8("ㅜㅠ ♡ ♥ ♤ ♠ ♧ ♣"),
                           utf8("☆★♪♬☜☞☎♨"), utf8("⊙◎◈▣◐◑●○"), utf8("□■△▲▽▼◇◆"), utf8("→←↑↓↔↕▷◀"),
                           utf8("♂♀※∴㏂㏘℡㈜")}));
    EXPECT_EQ(symbols->toolTip(), utf8("이러한 기호들을  QV300에서 입력가능합니다."));
    play("M");
    EXPECT_FALSE(symbols->isVisible());
    play("M M M M");
    ASSERT_TRUE(symbols->isVisible());
    play("*");
    EXPECT_FALSE(symbols->isVisible());
}

TEST_F(HelpTest, PagesHoldTheirTexts) {
    openAndCloseHelp();
    const QStringList rules = control<QTextEdit>("Memo4")->toPlainText().split('\n');
    ASSERT_EQ(rules.size(), 52);
    EXPECT_EQ(rules[32], utf8("고 \"8 5 3\"버튼만을 눌러도 \"와'"));
    EXPECT_EQ(rules[39], utf8(" # 3\"과 \"8 5 3\" 2개의 코드값을"));
    EXPECT_EQ(rules[51], utf8("궤도  1 1 # 9 0 (*) 3 5"));
    const QStringList contact = control<QTextEdit>("Memo5")->toPlainText().split('\n');
    ASSERT_EQ(contact.size(), 17);
    EXPECT_TRUE(contact[10].contains("Kemro Phone"));
    EXPECT_TRUE(contact[16].startsWith("     ") && contact[16].contains("  "));
    EXPECT_TRUE(control<QTextEdit>("Memo1")->toPlainText().contains("+++++++++++++++++++++++++++"));
    const QStringList captions = {utf8("켐로코드 "), utf8("입력규칙 "), utf8(" 문의사항 ")};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(notebook()->tabText(i), captions[i]);
}

TEST_F(HelpTest, PanesCannotBeEdited) {
    openAndCloseHelp();
    play("M M");  // the symbol list takes its text when it is first shown
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    for (const char* name : {"Memo1", "Memo2", "Memo4", "Memo5"}) {
        auto* pane = control<QTextEdit>(name);
        const QString before = pane->toPlainText();
        EXPECT_TRUE(pane->isReadOnly()) << name;
        QTest::keyClicks(pane, QStringLiteral("typed"));
        QTest::keyClick(pane, Qt::Key_Backspace);
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pane->toPlainText(), before) << name;
    }
}

TEST_F(HelpTest, IBeamOverThePanesAndNoneOnEnteringTheNotebook) {
    play("M");
    moveOver(control("Memo2"), QPoint(20, 20));
    EXPECT_EQ(form->pointerShape(), Pointer::IBeam);
    clickHelp();
    for (int tab = 0; tab < 3; ++tab) {
        chooseTab(tab);
        moveOver(image1(), QPoint(100, 497));  // over key 5, under the notebook: the picture sees nothing
        const char* pane = tab == 0 ? "Memo1" : tab == 1 ? "Memo4" : "Memo5";
        moveOver(control(pane), QPoint(30, 30));
        EXPECT_EQ(form->pointerShape(), Pointer::IBeam) << pane;
    }
    moveOver(control("BitBtn2"), QPoint(5, 5));
    ASSERT_EQ(form->pointerShape(), Pointer::Hand);
    display()->setFocus();
    chooseTab(0);  // the tab takes the focus into the notebook
    EXPECT_EQ(form->pointerShape(), Pointer::None);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Every text of the window is drawn from a font that has all of its glyphs: no boxes.
TEST_F(HelpTest, EveryTextHasItsGlyphs) {
    openAndCloseHelp();
    play("M M");  // the symbol list takes its text when it is first shown
    std::vector<std::pair<QWidget*, QString>> texts;
    for (QLabel* l : form->findChildren<QLabel*>()) texts.emplace_back(l, l->text());
    for (QPlainTextEdit* p : form->findChildren<QPlainTextEdit*>()) texts.emplace_back(p, p->toPlainText());
    for (QTextEdit* p : form->findChildren<QTextEdit*>()) texts.emplace_back(p, p->toPlainText());
    for (QPushButton* b : form->findChildren<QPushButton*>()) texts.emplace_back(b, b->text());
    for (int i = 0; i < 3; ++i) texts.emplace_back(notebook()->tabBar(), notebook()->tabText(i));
    texts.emplace_back(display(), utf8("코드 읽다 빨리 궤도 ㄲㅆㅉ ABC xyz 0123-"));
    texts.emplace_back(control("StaticText1"), utf8("한글기호영대영소숫자"));
    for (const auto& [widget, text] : texts) {
        if (text.isEmpty()) continue;
        EXPECT_TRUE(QFontInfo(widget->font()).family().startsWith("Nanum"))
            << widget->objectName().toStdString() << ": " << QFontInfo(widget->font()).family().toStdString();
        const QFontMetrics metrics(widget->font());
        for (const char32_t c : text.toStdU32String())
            if (c != '\n') {
                EXPECT_TRUE(metrics.inFontUcs4(c))
                    << widget->objectName().toStdString() << " U+" << std::hex << unsigned(c);
            }
    }
}

// The display draws from its font alone, no other merged in: it has every character that the
// engine can show (printable ASCII, the Hangul syllables, the compatibility jamo).
TEST_F(HelpTest, DisplayFontHasEveryCharacterOfTheEngine) {
    const QFontMetrics metrics(display()->font());
    int checked = 0;
    for (char32_t c = 0x20; c < 0x7F; ++c, ++checked) EXPECT_TRUE(metrics.inFontUcs4(c)) << std::hex << unsigned(c);
    for (int hi = 0xA1; hi <= 0xFE; ++hi)
        for (int lo = 0xA1; lo <= 0xFE; ++lo)
            if (const char32_t c = unicodeOfEucKr(static_cast<unsigned char>(hi), static_cast<unsigned char>(lo))) {
                EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << unsigned(c);
                ++checked;
            }
    EXPECT_GE(checked, 95 + 2350 + 94);
}

// Scrolled to its end, every pane shows its last line whole, with its border and its scroll
// bar inside the page.
TEST_F(HelpTest, EveryPaneShowsItsLastLineScrolledToTheEnd) {
    clickHelp();
    for (int tab = 0; tab < 3; ++tab) {
        chooseTab(tab);
        auto* pane = control<QTextEdit>(tab == 0 ? "Memo1" : tab == 1 ? "Memo4" : "Memo5");
        const QWidget* page = pane->parentWidget();
        EXPECT_TRUE(page->rect().contains(pane->geometry())) << tab;
        EXPECT_TRUE(page->visibleRegion().boundingRect().contains(pane->geometry())) << tab;
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        const QTextBlock last = pane->document()->lastBlock();
        const QRectF lastLine = pane->document()->documentLayout()->blockBoundingRect(last);
        EXPECT_LE(lastLine.bottom() - pane->verticalScrollBar()->value(), pane->viewport()->height())
            << tab << ": " << last.text().toStdString();
        if (pane->verticalScrollBar()->isVisible()) {
            const QRect bar(pane->verticalScrollBar()->mapTo(pane, QPoint()), pane->verticalScrollBar()->size());
            EXPECT_TRUE(pane->contentsRect().contains(bar)) << tab;
        }
    }
}

// The eight lines of the symbol list fit its 112 pixels, and the ink of no line touches the
// next: a row of pixels stays free between them.
TEST_F(HelpTest, SymbolLinesFitAndDoNotTouch) {
    play("M");
    auto* list = control<QTextEdit>("Memo2");
    const QFontMetricsF metrics(list->font());
    QTextBlock block = list->document()->firstBlock();
    QRectF above;
    int lines = 0;
    for (; block.isValid(); block = block.next(), ++lines) {
        const QRectF box = list->document()->documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineAt(0);
        const double baseline = std::round(box.top() + line.y() + line.ascent());
        const QRectF ink = metrics.tightBoundingRect(block.text()).translated(0, baseline);
        if (lines > 0) {
            EXPECT_GE(ink.top() - above.bottom(), 1.0) << "line " << lines + 1 << " touches the one above";
        }
        EXPECT_LE(ink.bottom(), list->viewport()->height()) << "line " << lines + 1;
        above = ink;
    }
    EXPECT_EQ(lines, 8);
    // The small symbols stay legible: ☜ ☞ → ← at least 8 pixels wide.
    for (const char* symbol : {"☜", "☞", "→", "←"})
        EXPECT_GE(metrics.tightBoundingRect(utf8(symbol)).width(), 8.0) << symbol;
}

// The panes do not wrap: every line but the rows of plus signs must fit its pane.
TEST_F(HelpTest, EveryLineFitsItsPane) {
    play("M");
    clickHelp();
    for (const char* name : {"Memo1", "Memo2", "Memo4", "Memo5"}) {
        auto* pane = control<QTextEdit>(name);
        const int room = pane->viewport()->width() - 2 * int(pane->document()->documentMargin());
        const QFontMetrics metrics(pane->font());
        for (const QString& line : pane->toPlainText().split('\n'))
            if (!line.startsWith("+++")) {
                EXPECT_LE(metrics.horizontalAdvance(line), room) << name << ": " << line.toStdString();
            }
    }
}

}  // namespace
}  // namespace kp::ui::testing
