// Practice mode on the window: the panel beside the phone, the flow of a target with real mouse
// presses and real key events, hints, "Show me", a lesson to its end with its saved result, and
// the program's practice options.

#include <memory>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLockFile>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextBrowser>

#include "ui/key_light.h"
#include "phone/keypad_layout.h"
#include "ui/practice/key_mark.h"
#include "ui/practice/practice_mode.h"
#include "ui/practice/practice_panel.h"
#include "practice/practice_run.h"
#include "ui/practice/progress_chart.h"
#include "program_run.h"
#include "window_fixture.h"

namespace kp::ui::testing {
namespace {

using practice::PracticeMode;
using kp::practice::TargetFigures;

const KeyRegion* regionOf(char token) { return regionOfPress(*pressOf(token)); }

class PracticeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(data.isValid());
        mode = new PracticeMode(*form, data.path());
        mode->setIdleHintMs(60000);  // no idle hint unless a test asks for one
    }
    // Opens the panel with the button on the window, then starts one's own targets.
    void practise(const QStringList& targets) {
        QTest::mouseClick(mode->opener(), Qt::LeftButton);
        ASSERT_TRUE(mode->isOpen());
        mode->startText(targets);
    }
    const TargetFigures& figures(std::size_t i) const { return mode->run()->figures()[i]; }
    QString message() const { return mode->panel()->messageText(); }

    QTemporaryDir data;
    PracticeMode* mode = nullptr;
};

// With the panel closed the window is the phone alone; open, the window grows to the right and
// every control of the phone keeps its place; closed again, the window is as before.
TEST_F(PracticeTest, PanelOpensBesideThePhone) {
    form->keepOnScreen();
    QApplication::processEvents();
    const QSize closed = form->size();
    EXPECT_EQ(closed, Zoom().size(TForm1::kClientSize) + QSize(0, TForm1::kBarHeight));  // the phone and its bar
    const char* phoneControls[] = {"Panel13", "Image1", "Image3", "Memo3", "StaticText1", "BitBtn1", "BitBtn2", "Panel9"};
    std::vector<QRect> places;
    for (const char* name : phoneControls) {
        QWidget* w = control(name);
        places.push_back(QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()));
    }
    EXPECT_EQ(mode->panel(), nullptr);  // made when first opened
    EXPECT_TRUE(mode->opener()->isVisible());
    EXPECT_EQ(mode->opener()->text(), utf8("연습"));
    // The opener lies where no key is: its whole box is outside the key map's keys.
    const QRect opener(image1()->mapFrom(form.get(), mode->opener()->mapTo(form.get(), QPoint(0, 0))),
                       mode->opener()->size());
    for (const KeyRegion& key : kKeyRegions) {
        const QRect box(kKeyMapLeft + key.box.left, kKeyMapTop + key.box.top, key.box.right - key.box.left + 1,
                        key.box.bottom - key.box.top + 1);
        EXPECT_FALSE(opener.intersects(box)) << key.inside.x;
    }

    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(mode->panel()->isVisible());
    EXPECT_EQ(form->size().width(), closed.width() + practice::PracticePanel::kWidth);
    EXPECT_GE(form->size().height(), closed.height());
    EXPECT_GE(mode->panel()->x(), control("Panel13")->mapTo(form.get(), QPoint(0, 0)).x() + 201);
    for (std::size_t i = 0; i < std::size(phoneControls); ++i) {
        QWidget* w = control(phoneControls[i]);
        EXPECT_EQ(QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()), places[i]) << phoneControls[i];
    }
    QTest::mouseClick(mode->panel()->closeButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(mode->panel()->isVisible());
    EXPECT_EQ(form->size(), closed);
}

TEST_F(PracticeTest, RightKeysFinishTheTargetAndMoveOn) {
    practise({utf8("코드"), utf8("가")});
    EXPECT_EQ(figures(0).shortest, 6);
    play("# 4 5 * 3 7");
    EXPECT_TRUE(figures(0).done);
    EXPECT_EQ(figures(0).presses, 6);
    EXPECT_EQ(figures(0).errors, 0);
    EXPECT_EQ(displayText(), "코드");  // the target done stays shown until the next press
    EXPECT_TRUE(message().contains(utf8("코드"))) << message().toStdString();
    EXPECT_EQ(mode->run()->index(), 1u);
    play("1 3");  // the next target starts from a reset
    EXPECT_EQ(displayText(), "가");
    EXPECT_TRUE(mode->run()->finished());
}

// The current target's keys, a row per character as the page explains them, follow the
// targets and go at the lesson's end.
TEST_F(PracticeTest, TargetIsExplainedRowByRow) {
    practise({utf8("와"), utf8("가")});
    QTextBrowser* explained = mode->panel()->explained;
    EXPECT_TRUE(explained->isVisible());
    const QString rows = explained->toPlainText();
    EXPECT_TRUE(rows.contains(utf8("와"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(utf8("8 (ㅇ)"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(utf8("도움말의 꼴: 8 5 (#) 3"))) << rows.toStdString();
    play("8 5 3 1");  // 와 done, then the next target begun
    EXPECT_FALSE(explained->toPlainText().contains(utf8("와")));
    EXPECT_TRUE(explained->toPlainText().contains(utf8("1 (ㄱ)"))) << explained->toPlainText().toStdString();
    play("3");
    EXPECT_TRUE(mode->run()->finished());
    EXPECT_FALSE(explained->isVisible());
}

// The panel's texts are drawn in fonts that have their glyphs: the arrow of an explanation,
// bold or not, full-sized; the compound jamo of the lesson list in the window's font.
TEST_F(PracticeTest, ArrowsAndJamoDrawnInFontsThatHaveThem) {
    practise({utf8("와")});
    practice::PracticePanel* panel = mode->panel();
    panel->setMessage(utf8("<b>3 (ㅗ → ㅘ)</b> ㅗ → ㅘ"));
    QTextDocument shown;
    shown.setDefaultFont(panel->message->font());
    shown.setHtml(panel->message->text());
    int arrows = 0;
    const QFontMetricsF hangul(panel->message->font());
    for (QTextBlock b = shown.begin(); b != shown.end(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (f.fragment().text().contains(QChar(0x2192))) {
                ++arrows;
                const QFontMetricsF metrics(f.fragment().charFormat().font());
                EXPECT_TRUE(metrics.inFontUcs4(0x2192)) << f.fragment().charFormat().font().family().toStdString();
                EXPECT_GE(metrics.tightBoundingRect(QString(QChar(0x2192))).width(),
                          hangul.tightBoundingRect(utf8("ㅏ")).width());
            }
    EXPECT_EQ(arrows, 2);
    for (const QFont& font : {panel->lessonChoice->font(), panel->lessonChoice->view()->font()}) {
        EXPECT_EQ(font.family(), QStringLiteral("NanumGothic"));
        for (char32_t jamo : {U'ㅙ', U'ㅞ', U'ㄾ', U'ㄿ'}) EXPECT_TRUE(QFontMetrics(font).inFontUcs4(jamo));
    }
}

// Opening practice clears what was typed on the phone, and the panel says so.
TEST_F(PracticeTest, OpeningSaysThePhonesTextIsCleared) {
    play("1 3");
    ASSERT_EQ(displayText(), "가");
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    EXPECT_EQ(displayText(), "");
    EXPECT_TRUE(message().contains(utf8("글을 지웠습니다: “가”"))) << message().toStdString();
}

// A slip is marked red at once; the panel names the key pressed and the one the help has, the
// character's keys and the cancel presses back; back on the way, the message goes.
TEST_F(PracticeTest, WrongKeyIsMarkedThenCancelCorrectsIt) {
    practise({utf8("코드")});
    play("# 4 5 1");  // 콕: no way from it to 코드 without the cancel key
    EXPECT_EQ(figures(0).errors, 1);
    EXPECT_EQ(mode->wrongMark()->marked(), regionOf('1'));
    EXPECT_EQ(message(), utf8("<b style='color:#c00000'>1 (받침 ㄱ)</b> 대신 <b>* (코 완성)</b><br>코 = # 4 5 *<br>"
                              "<b>취소</b> 1번이면 돌아갑니다."));
    play("C");
    EXPECT_EQ(figures(0).errors, 1);
    EXPECT_TRUE(message().isEmpty());
    play("* 3 7");
    EXPECT_TRUE(figures(0).done);
    EXPECT_EQ(figures(0).presses, 8);
    EXPECT_EQ(figures(0).errors, 1);
}

// A long explanation (five keys and the help's form) is shown whole: the message grows to
// hold it, and a short one after it gives the room back.
TEST_F(PracticeTest, LongExplanationIsShownWhole) {
    practise({utf8("궤도")});
    QLabel* label = mode->panel()->message;
    const int usual = label->height();
    play("1 1 # 9 5");  // 궈 ended by 5 (ㅁ): two cancel presses back, then the help's keys
    QApplication::processEvents();
    EXPECT_TRUE(message().contains(utf8("그다음 <b>1 1 # 9 0 (*)</b>"))) << message().toStdString();
    EXPECT_GT(label->height(), usual);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(label->geometry().bottom(), mode->panel()->chart->geometry().top());
    play("C C");
    QApplication::processEvents();
    EXPECT_EQ(label->height(), usual);
}

// In a long target a slip is named by the character the phone is at.
TEST_F(PracticeTest, WrongKeyInALongTargetIsExplainedWhereThePhoneIs) {
    practise({utf8("나라 없습니다") + utf8(" 가나다라마바사").repeated(10)});
    play("2 3 * 4 3 * * 8 9 6 7 7 7 5");  // 나라 없스, then 5 makes 슴
    EXPECT_EQ(figures(0).errors, 1);
    EXPECT_TRUE(message().contains(utf8("5 (받침 ㅁ)</b> 대신 <b>6 (받침 ㅂ)</b><br>습 = 7 7 6 (*)"))) << message().toStdString();
}

TEST_F(PracticeTest, HintLightsTheNextKeyAndCountsIt) {
    practise({utf8("코드")});
    QTest::mouseClick(mode->panel()->hintButton, Qt::LeftButton);
    EXPECT_EQ(mode->hintMark()->marked(), regionOf('#'));
    EXPECT_EQ(figures(0).hints, 1);
    play("#");
    EXPECT_EQ(mode->hintMark()->marked(), nullptr);  // a press puts the hint out
    play("4 5 1");                                    // wrong: the hint is now the cancel key
    QTest::mouseClick(mode->panel()->hintButton, Qt::LeftButton);
    EXPECT_EQ(mode->hintMark()->marked(), regionOf('C'));
    EXPECT_EQ(figures(0).hints, 2);

    // After a few seconds without a press the hint comes by itself, unless it is turned off.
    play("C");
    mode->setIdleHintMs(20);
    play("*");
    EXPECT_TRUE(QTest::qWaitFor([&] { return mode->hintMark()->marked() == regionOf('3'); }, 2000));
    play("3");
    mode->panel()->idleHint->click();
    ASSERT_FALSE(mode->panel()->idleHint->isChecked());
    QTest::qWait(100);
    EXPECT_EQ(mode->hintMark()->marked(), nullptr);
}

// "Show me" plays the target on the phone and counts nothing; the user's turn then starts from
// a reset. Pause holds the demonstration, step plays one press, stop ends it.
TEST_F(PracticeTest, ShowMePlaysTheTargetOnThePhone) {
    practise({utf8("코드")});
    mode->setDemoDelayMs(0);
    QTest::mouseClick(mode->panel()->showButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mode->panel()->showButton->isEnabled(); }, 5000));
    EXPECT_EQ(displayText(), "코드");
    EXPECT_FALSE(figures(0).done);
    EXPECT_EQ(figures(0).presses, 0);
    play("# 4 5 * 3 7");
    EXPECT_TRUE(figures(0).done);
    EXPECT_EQ(figures(0).presses, 6);

    mode->startText({utf8("코드")});
    mode->setDemoDelayMs(60000);
    QTest::mouseClick(mode->panel()->showButton, Qt::LeftButton);
    QTest::mouseClick(mode->panel()->pauseButton, Qt::LeftButton);
    EXPECT_EQ(mode->panel()->pauseButton->text(), utf8("계속"));
    QTest::mouseClick(mode->panel()->stepButton, Qt::LeftButton);
    QTest::mouseClick(mode->panel()->stepButton, Qt::LeftButton);
    EXPECT_EQ(displayText(), "ㅋ");
    QTest::keyClick(display(), Qt::Key_9);  // the keyboard leaves a demonstration alone
    EXPECT_EQ(displayText(), "ㅋ");
    QTest::mouseClick(mode->panel()->stopButton, Qt::LeftButton);
    EXPECT_FALSE(mode->panel()->stopButton->isEnabled());
    EXPECT_TRUE(mode->panel()->showButton->isEnabled());
    play("# 4 5 * 3 7");
    EXPECT_TRUE(figures(0).done);
    EXPECT_EQ(figures(0).presses, 6);
}

// The first lesson's note (what it teaches and its record) takes four lines: shown whole, at
// every zoom.
TEST_F(PracticeTest, LessonNoteIsShownWhole) {
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    QComboBox* choice = mode->panel()->lessonChoice;
    const int first = choice->findData(QStringLiteral("first"));
    ASSERT_GE(first, 0);
    choice->setCurrentIndex(first);
    emit choice->activated(first);
    QLabel* note = mode->panel()->lessonNote;
    for (int zoomIn = 0; zoomIn < 4; ++zoomIn) {
        QApplication::processEvents();
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << form->zoom().factor();
        QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
    }
}

// "내 글": one's own text typed into the box (the keyboard types there, not on the phone), read
// as --practice-text reads it; a character the phone cannot type is named and nothing starts.
TEST_F(PracticeTest, OwnTextFromTheBox) {
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    QComboBox* choice = mode->panel()->lessonChoice;
    const int own = choice->findData(QStringLiteral("text"));
    ASSERT_GE(own, 0);
    choice->setCurrentIndex(own);
    emit choice->activated(own);
    ASSERT_TRUE(mode->panel()->ownTextBox->isVisible());
    form->activateWindow();
    mode->panel()->ownTextBox->setFocus();
    QTest::keyClicks(mode->panel()->ownTextBox, QStringLiteral("45"));
    EXPECT_EQ(displayText(), "");  // typed into the box
    EXPECT_EQ(mode->panel()->ownTextBox->toPlainText(), QStringLiteral("45"));
    mode->panel()->ownTextBox->setPlainText(utf8("가!\n12"));
    QTest::mouseClick(mode->panel()->ownStartButton, Qt::LeftButton);
    EXPECT_TRUE(message().contains(utf8("U+0021 '!' at line 1, column 2"))) << message().toStdString();
    EXPECT_NE(mode->run()->current().target, utf8("가").toStdString());
    mode->panel()->ownTextBox->setPlainText(utf8("가\n나"));
    QTest::mouseClick(mode->panel()->ownStartButton, Qt::LeftButton);
    ASSERT_EQ(mode->run()->figures().size(), 2u);
    play("1 3");
    EXPECT_TRUE(figures(0).done);
}

// The keyboard presses phone keys only while the panel is open, through the mouse's path.
TEST_F(PracticeTest, KeyboardPressesPhoneKeysWhileThePanelIsOpen) {
    QTest::keyClicks(display(), QStringLiteral("45"));
    EXPECT_EQ(displayText(), "");
    practise({utf8("코드")});
    QTest::keyClick(display(), Qt::Key_NumberSign);
    QTest::keyClick(display(), Qt::Key_4);
    QTest::keyClick(display(), Qt::Key_5);
    QTest::keyClick(display(), Qt::Key_1, Qt::KeypadModifier);  // wrong, from the numeric keypad
    EXPECT_EQ(figures(0).errors, 1);
    EXPECT_EQ(mode->wrongMark()->marked(), regionOf('1'));
    QTest::keyClick(display(), Qt::Key_Backspace);               // cancel
    QTest::keyClicks(display(), QStringLiteral("*37"));
    EXPECT_TRUE(figures(0).done);
    EXPECT_EQ(figures(0).presses, 8);
    EXPECT_EQ(form->keyLight()->litKey(), regionOf('7'));  // lit as a mouse press lights it

    mode->startText({utf8("123")});
    for (Qt::Key key : {Qt::Key_M, Qt::Key_Plus, Qt::Key_M, Qt::Key_M, Qt::Key_1, Qt::Key_2})
        QTest::keyClick(display(), key);
    EXPECT_EQ(modeLabel(), utf8("숫자"));
    EXPECT_EQ(displayText(), "12");
    QTest::keyClick(display(), Qt::Key_C);
    EXPECT_EQ(displayText(), "1");
    QTest::keyClick(display(), Qt::Key_3, Qt::ControlModifier);  // with Ctrl: no phone key
    EXPECT_EQ(displayText(), "1");

    QTest::mouseClick(mode->panel()->closeButton, Qt::LeftButton);
    QTest::keyClicks(display(), QStringLiteral("99"));
    EXPECT_EQ(displayText(), "1");
}

// A lesson to its end: the result is saved in the data folder, the chart shows it, and a
// corrupt progress file is set aside with the user told.
TEST_F(PracticeTest, LessonToItsEndIsSavedAndCharted) {
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    QSignalSpy finished(mode, &PracticeMode::lessonFinished);
    mode->startLesson(QStringLiteral("initials"));
    EXPECT_EQ(mode->panel()->lessonChoice->currentData().toString(), QStringLiteral("initials"));
    play("1 2 3 4 5 6 7 8 9 0");
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(mode->panel()->chart->pointCount(), 1u);
    // At the end: no hint or demonstration; the lesson marked done, its best figures; then the next.
    EXPECT_FALSE(mode->panel()->hintButton->isEnabled());
    EXPECT_FALSE(mode->panel()->showButton->isEnabled());
    EXPECT_TRUE(mode->panel()->nextButton->isVisible());
    EXPECT_TRUE(mode->panel()->lessonChoice->currentText().endsWith(utf8(" ✓")));
    EXPECT_TRUE(mode->panel()->lessonNote->text().contains(utf8("지난 기록 1번"))) << mode->panel()->lessonNote->text().toStdString();
    QTest::mouseClick(mode->panel()->nextButton, Qt::LeftButton);
    EXPECT_EQ(mode->panel()->lessonChoice->currentData().toString(), QStringLiteral("vowels"));
    EXPECT_TRUE(mode->panel()->hintButton->isEnabled());
    EXPECT_FALSE(mode->panel()->againButton->isVisible());

    QFile file(data.filePath("practice-progress.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(root.value("version").toInt(), 2);
    const QJsonObject session = root.value("sessions").toArray().at(0).toObject();
    EXPECT_EQ(session.value("lesson").toString(), QStringLiteral("initials"));
    EXPECT_EQ(session.value("targets").toInt(), 10);
    EXPECT_EQ(session.value("done").toInt(), 10);
    EXPECT_EQ(session.value("presses").toInt(), 10);
    EXPECT_EQ(session.value("shortest").toInt(), 10);
    EXPECT_EQ(session.value("taught").toInt(), 10);
    EXPECT_EQ(session.value("right").toInt(), 10);
}

TEST_F(PracticeTest, CorruptProgressFileIsSetAsideAndTheUserTold) {
    QFile file(data.filePath("practice-progress.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"kemro-practice\", \"vers");
    file.close();
    QTest::mouseClick(mode->opener(), Qt::LeftButton);
    EXPECT_TRUE(mode->panel()->notice->isVisible());
    EXPECT_TRUE(mode->panel()->notice->text().contains(QStringLiteral("practice-progress.json.")));
    // All of it: a long path wraps to more lines than the panel's other texts take.
    QLabel* notice = mode->panel()->notice;
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << notice->text().toStdString();
    EXPECT_EQ(QDir(data.path()).entryList({"practice-progress.json.*"}, QDir::Files).size(), 1);
    mode->startText({utf8("가")});
    play("1 3");
    EXPECT_EQ(mode->panel()->chart->pointCount(), 1u);
}

// A data folder that cannot be written: practice works to the end of a lesson, and the panel
// says once that the results are kept only while the window is open.
TEST_F(PracticeTest, FolderThatCannotBeWrittenStillPractises) {
    QFile blocker(data.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    delete mode;  // the fixture's, never opened
    mode = new PracticeMode(*form, data.filePath("file/kemro"));  // a folder under a file cannot be made
    practise({utf8("가")});
    EXPECT_TRUE(mode->panel()->notice->isVisible());
    EXPECT_TRUE(mode->panel()->notice->text().contains(utf8("저장할 수 없어"))) << mode->panel()->notice->text().toStdString();
    play("1 3");
    EXPECT_TRUE(mode->run()->finished());
    EXPECT_EQ(figures(0).presses, 2);
    EXPECT_EQ(mode->panel()->chart->pointCount(), 1u) << "kept in memory while the window is open";
}

// A lesson that ends while another window holds the lock: no press waits, nothing is written
// until the lock is let go, then the result is saved by itself.
TEST_F(PracticeTest, SaveWaitsForTheLockWithoutHoldingUpPresses) {
    const QString file = data.filePath("practice-progress.json");
    auto held = std::make_unique<QLockFile>(file + ".lock");
    ASSERT_TRUE(held->tryLock(0));
    practise({utf8("가")});
    QElapsedTimer clock;
    clock.start();
    play("1 3");
    EXPECT_LT(clock.elapsed(), 1000) << "the last press waited for the lock";
    EXPECT_TRUE(mode->run()->finished());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(mode->panel()->chart->pointCount(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mode->panel()->notice->isVisible(); }, 10000)) << "told when it lasts";
    held.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }, 10000));
    EXPECT_EQ(practice::ProgressStore(data.path()).sessions().size(), 1u);
    const QString notice = mode->panel()->notice->text();
    EXPECT_TRUE(notice.contains(utf8("저장했습니다"))) << notice.toStdString();
}

// --practice-text with --keys played as mouse presses, and --print-practice's lines.
TEST(PracticeProgram, PrintsOneLinePerTargetAndASummary) {
    QTemporaryDir data;
    qputenv("KEMRO_DATA_DIR", data.path().toUtf8());
    const ProgramRun run = kemro({"--practice-text", utf8("코드\n가\n나"), "--keys", "# 4 5 1 C * 3 7 1 3 R 2",
                                  "--print-practice", "--quit"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, utf8("코드\tpresses=8\tshortest=6\terrors=1\thints=0\tdone=yes\ttaught=6\taccuracy=85\n"
                            "가\tpresses=2\tshortest=2\terrors=0\thints=0\tdone=yes\ttaught=2\taccuracy=100\n"
                            "나\tpresses=1\tshortest=2\terrors=0\thints=0\tdone=no\ttaught=2\taccuracy=100\n"
                            "slip\t코드\t0\tpressed=1\texpected=*\n"
                            "summary\ttargets=3\tdone=2\tpresses=10\tshortest=8\terrors=1\ttaught=8\taccuracy=88\n"));
}

TEST(PracticeProgram, BadPracticeInputEndsBeforeAnyWindow) {
    const ProgramRun unknown = kemro({"--practice", "nosuch", "--quit"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("no lesson 'nosuch'")) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains("initials, vowels")) << unknown.err.toStdString();

    const ProgramRun untypeable = kemro({"--practice-text", utf8("가\n뷁다!"), "--print-practice", "--quit"});
    EXPECT_EQ(untypeable.exitCode, 2);
    EXPECT_EQ(untypeable.err, utf8("kemro: --practice-text: the phone cannot type U+BDC1 '뷁' at line 2, column 1\n"
                                   "kemro: --practice-text: the phone cannot type U+0021 '!' at line 2, column 3\n"));
    EXPECT_TRUE(untypeable.out.isEmpty());
    EXPECT_EQ(kemro({"--practice-text", "\n  \n", "--quit"}).exitCode, 2);

    const ProgramRun skipped = kemro({"--practice-text", utf8("뷁다"), "--skip", "--print-practice", "--quit"});
    EXPECT_EQ(skipped.exitCode, 0) << skipped.err.toStdString();
    EXPECT_TRUE(skipped.out.startsWith(utf8("다\tpresses=0"))) << skipped.out.toStdString();
    EXPECT_TRUE(skipped.err.contains(
        "kemro: --practice-text: left out 1 character the phone cannot type: 1 Hangul character the phone lacks\n"))
        << skipped.err.toStdString();

    // "-" reads standard input, bytes as they come: decomposed jamo composed, invalid UTF-8 refused.
    ProgramRun piped = kemroReading({"--practice-text", "-", "--print-practice", "--quit"},
                                    "\xE1\x84\x8F\xE1\x85\xA9\xEB\x93\x9C\r\n");
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_TRUE(piped.out.startsWith(utf8("코드\tpresses=0\tshortest=6"))) << piped.out.toStdString();
    piped = kemroReading({"--practice-text", "-", "--skip", "--quit"}, "a\n\xC0\xAF");
    EXPECT_EQ(piped.exitCode, 2);
    EXPECT_EQ(piped.err, "kemro: --practice-text: invalid UTF-8: byte 0xC0 at line 2, column 1\n"
                         "kemro: --practice-text: invalid UTF-8: byte 0xAF at line 2, column 2\n");
}

}  // namespace
}  // namespace kp::ui::testing
