#include "ui/practice/practice_mode.h"

#include <algorithm>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include "howto/key_search.h"
#include "phone/places.h"
#include "phone/timing.h"
#include "ui/colours.h"
#include "ui/form1.h"
#include "ui/key_script_player.h"
#include "ui/window_fonts.h"
#include "ui/practice/key_mark.h"
#include "ui/practice/lessons.h"
#include "ui/practice/practice_panel.h"
#include "practice/keyboard_keys.h"
#include "practice/practice_run.h"
#include "ui/practice/progress_chart.h"

namespace kp::ui::practice {
namespace {

using namespace kp::practice;

QString utf8(const char* text) { return QString::fromUtf8(text); }
QString utf8(const std::string& text) { return QString::fromStdString(text); }

const QString kOwnText = QStringLiteral("text");  // the lesson name of one's own text, as saved
// Where the opener lies in the bar under the phone: at its right end, under the reset button.
const QRect kOpenerBox(150, 2, 48, 20);
// A save that finds the lock held or the disk full is tried again after these pauses, each
// twice the last; the window never waits for the lock while keys are pressed.
constexpr int kFirstSaveRetryMs = 100, kLastSaveRetryMs = 30000;
// When the window closes, the last chance for results still waiting: the lock is waited for.
constexpr int kClosingLockWaitMs = 2000;

// A computer key's name as the keyboard table has it: the character of a key that types one of
// the ASCII characters (Qt's key is the capital's code), "Backspace", or empty.
std::string keyboardName(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backspace) return "Backspace";
    if (key.key() > ' ' && key.key() < 0x7f) return std::string(1, static_cast<char>(key.key()));
    return {};
}

}  // namespace

PracticeMode::PracticeMode(TForm1& form, QString dataFolder)
    : QObject(&form), form_(form), store_(std::move(dataFolder)) {
    clock_.start();
    opener_ = new QPushButton(utf8(texts::kOpen));
    opener_->setObjectName(QStringLiteral("PracticeOpen"));
    form.addBarButton(opener_, kOpenerBox);
    // In the phone's style, as the reset button: its caption in pixels, scaled with the zoom.
    form.zoomedLayout().setFont(opener_, windowFont("돋움", 11, true));
    QPalette green = opener_->palette();
    green.setColor(QPalette::ButtonText, qColour(places::kGreen));
    opener_->setPalette(green);
    opener_->setToolTip(utf8("연습판: 과를 골라 목표를 입력하고, 힌트와 기록을 봅니다"));
    opener_->setFocusPolicy(Qt::NoFocus);

    connect(opener_, &QPushButton::clicked, this, [this] { isOpen() ? close() : open(); });
    idle_.setSingleShot(true);
    idle_.setInterval(timing::kIdleHintMs);
    connect(&idle_, &QTimer::timeout, this, &PracticeMode::onIdle);
    saveRetry_.setSingleShot(true);
    connect(&saveRetry_, &QTimer::timeout, this, &PracticeMode::saveResults);
    connect(&form, &TForm1::keyPressing, this, &PracticeMode::onKeyPressing);
    connect(&form, &TForm1::keyPressed, this, &PracticeMode::onKeyPressed);
    connect(&form, &TForm1::resetDone, this, &PracticeMode::onReset);
    // Connected after the window's own handler: the letter is committed by then.
    connect(form.commitTimer(), &QTimer::timeout, this, &PracticeMode::onSettled);
}

PracticeMode::~PracticeMode() {
    if (!store_.hasUnsaved()) return;
    if (store_.flush(kClosingLockWaitMs) == SaveState::Saved) return;
    const QString notice = store_.takeNotice();
    std::fprintf(stderr, "kemro: %zu practice results could not be saved in %s%s%s\n", store_.unsavedCount(),
                 store_.filePath().toUtf8().constData(), notice.isEmpty() ? "" : ": ",
                 QString(notice).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
}

// The panel and the lessons are made when first needed: the window starts as fast without them.
void PracticeMode::makePanel() {
    if (panel_) return;
    panel_ = new PracticePanel;
    panel_->hide();
    panel_->setZoom(form_.zoom());
    form_.addSidePanel(panel_);
    connect(&form_, &TForm1::zoomChanged, panel_, [this] {
        panel_->setZoom(form_.zoom());
    });
    const QImage& keyMap = form_.keyMap().unzoomedPicture();  // the marks are drawn at the picture's size
    hintMark_ = new KeyMark(form_.phonePicture(), keyMap, qColour(kHintColour), "PracticeHintMark");
    wrongMark_ = new KeyMark(form_.phonePicture(), keyMap, qColour(kWrongColour), "PracticeWrongMark");

    for (const Lesson& lesson : lessons()) panel_->lessonChoice->addItem(utf8(lesson.title), utf8(lesson.name));
    panel_->lessonChoice->addItem(utf8(texts::kOwnText), kOwnText);
    form_.allowTyping(panel_->ownTextBox);
    markLessons();
    connect(panel_->ownStartButton, &QPushButton::clicked, this,
            [this] { startOwnText(panel_->ownTextBox->toPlainText().toStdString()); });
    connect(panel_->ownFileButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(panel_, utf8(texts::kOwnText), QString(),
                                                          utf8("텍스트 (*.txt);;모든 파일 (*)"));
        if (path.isEmpty()) return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            panel_->setMessage(QStringLiteral("%1: %2").arg(path, file.errorString()).toHtmlEscaped());
            return;
        }
        startOwnText(file.readAll().toStdString(), true);
    });

    connect(panel_->closeButton, &QPushButton::clicked, this, &PracticeMode::close);
    connect(panel_->hintButton, &QPushButton::clicked, this, &PracticeMode::showHint);
    connect(panel_->showButton, &QPushButton::clicked, this, [this] { showMe(demoDelayMs_); });
    connect(panel_->showShortestButton, &QPushButton::clicked, this, [this] { showMe(demoDelayMs_, true); });
    connect(panel_->pauseButton, &QPushButton::clicked, this, [this] {
        if (!demo_) return;
        if (demo_->paused()) demo_->resume(); else demo_->pause();
        panel_->pauseButton->setText(demo_->paused() ? utf8(texts::kResume) : utf8(texts::kPause));
    });
    connect(panel_->stepButton, &QPushButton::clicked, this, [this] { if (demo_) demo_->step(); });
    connect(panel_->stopButton, &QPushButton::clicked, this, &PracticeMode::endDemonstration);
    connect(panel_->againButton, &QPushButton::clicked, this, [this] {
        if (lessonName_ == kOwnText) startText(ownText_); else startLesson(lessonName_);
    });
    connect(panel_->nextButton, &QPushButton::clicked, this, [this] {
        const auto at = std::ranges::find(lessons(), lessonName_.toStdString(), &Lesson::name);
        startLesson(at != lessons().end() && at + 1 != lessons().end() ? utf8((at + 1)->name) : utf8(lessons().front().name));
    });
    connect(panel_->idleHint, &QCheckBox::toggled, this, [this](bool on) { if (!on) idle_.stop(); else idle_.start(); });
    // "내 글" shows its text box; practice starts from its button.
    connect(panel_->lessonChoice, &QComboBox::activated, this, [this](int index) {
        const QString name = panel_->lessonChoice->itemData(index).toString();
        if (name != kOwnText) return startLesson(name);
        panel_->ownText->show();
        panel_->setLessonNote(utf8(texts::kOwnTextNote));
        panel_->ownTextBox->setFocus();
    });
}

bool PracticeMode::isOpen() const { return panel_ && panel_->isVisible(); }

void PracticeMode::open() {
    if (isOpen()) return;
    makePanel();
    panel_->show();
    opener_->setText(utf8(texts::kOpen) + utf8(" ◀"));
    form_.setKeyboardHandler([this](const QKeyEvent& key) { return onKeyboard(key); });
    store_.checkWritable();
    if (store_.hasUnsaved() && !saveRetry_.isActive()) saveResults();
    panel_->chart->setSessions(store_.sessions());
    showNotice();
    if (!run_) {
        // The phone is reset for the first target: what was typed on it goes, with a word.
        const QString typed = form_.displayText();
        startLesson(QString());
        if (!typed.trimmed().isEmpty()) {
            constexpr int kShown = 20;  // characters of the text named
            const QString start = typed.size() > kShown ? typed.left(kShown) + QChar(0x2026) : typed;
            panel_->setMessage(utf8(texts::kPhoneTextCleared)
                                   .arg(QStringLiteral("\u201C%1\u201D").arg(start.toHtmlEscaped())));
        }
    }
    if (panel_->idleHint->isChecked()) idle_.start();
    form_.keepOnScreen();  // the window grows to the right, as far as the screen allows
}

void PracticeMode::close() {
    if (!isOpen()) return;
    if (demo_) endDemonstration();
    idle_.stop();
    hintMark_->clear();
    wrongMark_->clear();
    form_.setKeyboardHandler(nullptr);
    panel_->hide();
    form_.keepOnScreen();
    opener_->setText(utf8(texts::kOpen));
}

void PracticeMode::startLesson(const QString& name) {
    makePanel();
    const Lesson* lesson = findLesson(name);
    if (!lesson) {
        // The first lesson with no saved result, or the first.
        const std::vector<SessionResult> saved = store_.sessions();
        lesson = &lessons().front();
        for (const Lesson& l : lessons())
            if (std::ranges::none_of(saved, [&](const SessionResult& s) { return s.lesson == utf8(l.name) && s.done == s.targets; })) {
                lesson = &l;
                break;
            }
    }
    panel_->lessonChoice->setCurrentIndex(panel_->lessonChoice->findData(utf8(lesson->name)));
    panel_->ownText->hide();
    startTargets(utf8(lesson->name), lesson->targets);
    showLessonNote();
}

// One's own text from the box or a file, read as --practice-text reads it: each place the phone
// cannot type is named in the message, and nothing starts.
void PracticeMode::startOwnText(const std::string& bytes, bool fromFile) {
    const PracticeText read = practiceTargets(bytes, false);
    if (!read.errors.isEmpty()) {
        panel_->setMessage(read.errors.join(QLatin1Char('\n')).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        return;
    }
    if (fromFile) panel_->ownTextBox->setPlainText(read.targets.join(QLatin1Char('\n')));
    startText(read.targets);
}

void PracticeMode::startText(const QStringList& targets) {
    makePanel();
    ownText_ = targets;
    panel_->lessonChoice->setCurrentIndex(panel_->lessonChoice->findData(kOwnText));
    panel_->setLessonNote(utf8(texts::kOwnTextNote));
    panel_->ownText->show();
    if (panel_->ownTextBox->toPlainText().isEmpty()) panel_->ownTextBox->setPlainText(targets.join(QLatin1Char('\n')));
    std::vector<std::string> list;
    for (const QString& t : targets) list.push_back(t.toStdString());
    startTargets(kOwnText, std::move(list));
}

void PracticeMode::startTargets(const QString& lessonName, std::vector<std::string> targets) {
    if (demo_) endDemonstration();
    run_ = std::make_unique<PracticeRun>(std::move(targets));
    lessonName_ = lessonName;
    panel_->setFinished(false);
    panel_->setMessage({});
    resetPhone();
    showTarget();
    showFigures();
    if (isOpen() && panel_->idleHint->isChecked()) idle_.start();
}

Position PracticeMode::position() const { return positionOf(form_.engine(), form_.commitTimer()->isActive()); }

void PracticeMode::resetPhone() {
    resetting_ = true;
    form_.BitBtn1Click();
    resetting_ = false;
    resetBeforeNextPress_ = false;
    if (run_) run_->phoneReset();
}

void PracticeMode::onKeyPressing(const Press& press) {
    if (!run_ || demo_ || !isOpen()) return;
    if (resetBeforeNextPress_) resetPhone();
    hintMark_->clear();
    if (panel_->idleHint->isChecked()) idle_.start();
    // A slip is marked at once; what the panel says of it comes once the engine has the press.
    lastVerdict_ = run_->check(position(), press, clock_.elapsed());
    if (lastVerdict_ == Verdict::Slip) {
        if (const KeyRegion* region = regionOfPress(press)) wrongMark_->mark(*region, kWrongMarkMs);
    } else if (lastVerdict_ == Verdict::Right) {
        wrongMark_->clear();
    }
}

void PracticeMode::onKeyPressed(const Press&) {
    if (!run_ || demo_ || !isOpen()) return;
    onSettled();
}

void PracticeMode::onSettled() {
    if (!run_ || demo_ || !isOpen() || resetBeforeNextPress_) return;
    const std::size_t index = run_->index();
    const bool offBefore = run_->offTheWay() != nullptr;
    if (run_->settle(position(), clock_.elapsed())) {
        panel_->setMessage(utf8(doneMessage(run_->figures()[index])));
        resetBeforeNextPress_ = true;
        wrongMark_->clear();
        if (run_->finished()) lessonDone();
    } else if (const OffTheWay* off = run_->offTheWay()) {
        panel_->setMessage(utf8(slipMessage(*run_, *off)));
    } else if (offBefore || lastVerdict_ == Verdict::Right || lastVerdict_ == Verdict::Correction) {
        panel_->setMessage({});  // back on the way, or on along it
    }
    lastVerdict_ = Verdict::Ignored;
    showTarget();
    showFigures();
}

void PracticeMode::onReset() {
    if (resetting_ || !run_) return;
    run_->phoneReset();
    hintMark_->clear();
    wrongMark_->clear();
    showTarget();
}

// After a while without a press, on the way to a target begun: the next key lit beside what the
// panel says, not counted.
void PracticeMode::onIdle() {
    if (isOpen() && !demo_ && run_ && !run_->finished() && panel_->idleHint->isChecked() && !resetBeforeNextPress_ &&
        run_->current().presses > 0)
        lightNextKey(run_->guideKey(position()));
}

void PracticeMode::showHint() {
    if (!run_ || run_->finished() || demo_) return;
    if (resetBeforeNextPress_) resetPhone();
    lightNextKey(run_->hint(position()));
    showFigures();
}

// The next key in blue, and said after what the panel says already (a slip stays explained).
void PracticeMode::lightNextKey(const std::optional<Press>& next) {
    if (!next) return;
    if (const KeyRegion* region = regionOfPress(*next)) hintMark_->mark(*region);
    const QString said = panel_->messageText(), hint = utf8(hintMessage(*next));
    if (!said.contains(hint)) panel_->setMessage(said.isEmpty() ? hint : said + QStringLiteral("<br>") + hint);
}

void PracticeMode::showMe(int delayMs, bool shortest) {
    if (!run_ || run_->finished() || demo_) return;
    // The help's form, its optional keys pressed; or the shortest.
    KeySearchResult found;
    if (shortest) found = findKeys(run_->current().target);
    else
        for (const TaughtKey& k : run_->taught()) found.presses.push_back(k.key);
    if (found.error || found.presses.empty()) return;
    idle_.stop();
    hintMark_->clear();
    wrongMark_->clear();
    resetPhone();
    demo_ = new KeyScriptPlayer(form_, found.presses, delayMs);
    connect(demo_, &KeyScriptPlayer::finished, this, &PracticeMode::endDemonstration);
    panel_->setDemonstrating(true);
    panel_->setMessage(utf8(showMeMessage(run_->current().target, found.presses)));
    demo_->start();
}

// After a demonstration the phone shows the target, or part of it; the user's turn starts
// from a reset at the next press.
void PracticeMode::endDemonstration() {
    if (!demo_) return;
    demo_->stop();
    demo_->deleteLater();
    demo_ = nullptr;
    panel_->setDemonstrating(false);
    resetBeforeNextPress_ = true;
    if (isOpen() && panel_->idleHint->isChecked()) idle_.start();
}

void PracticeMode::showTarget() {
    if (!run_) return;
    panel_->counter->setText(utf8(counterText(*run_)));
    const std::size_t typed = resetBeforeNextPress_ || run_->finished() ? 0 : run_->characterAt(position());
    panel_->target->setText(utf8(targetHtml(*run_, typed)));
    // The explained keys change with the target only (a long one takes a while to explain).
    const std::string shown = run_->finished() ? std::string() : run_->current().target;
    if (!explainedTarget_ || *explainedTarget_ != shown) {
        panel_->setExplained(utf8(explainedTable(shown)));
        explainedTarget_ = shown;
    }
}

void PracticeMode::showFigures() {
    if (run_) panel_->setFigures(utf8(targetFiguresText(*run_)), lessonFigures(*run_));
}

void PracticeMode::lessonDone() {
    idle_.stop();
    const RunTotals t = totals(run_->figures());
    SessionResult result;
    result.date = QDateTime::currentDateTimeUtc();
    result.lesson = lessonName_;
    result.targets = t.targets;
    result.done = t.done;
    result.characters = t.characters;
    result.seconds = t.seconds;
    result.presses = t.presses;
    result.shortest = t.shortest;
    result.errors = t.errors;
    result.hints = t.hints;
    result.taught = t.taught;
    result.right = t.right;
    result.mends = t.mends;
    store_.add(result);
    saveResults();
    markLessons();
    showLessonNote();
    panel_->setMessage(panel_->messageText() + utf8(texts::kChooseNext));
    panel_->setFinished(true);
    emit lessonFinished();
}

void PracticeMode::saveResults() {
    const SaveState state = store_.flush();
    if (state == SaveState::Busy || state == SaveState::Failed) {
        saveRetryMs_ = saveRetryMs_ == 0 ? kFirstSaveRetryMs : std::min(2 * saveRetryMs_, kLastSaveRetryMs);
        saveRetry_.start(saveRetryMs_);
    } else {
        saveRetry_.stop();
        saveRetryMs_ = 0;
    }
    if (!panel_) return;
    panel_->chart->setSessions(store_.sessions());
    showNotice();
}

// The lessons finished get a ✓, as on the page.
void PracticeMode::markLessons() {
    const std::vector<SessionResult> saved = store_.sessions();
    for (int i = 0; i < panel_->lessonChoice->count(); ++i) {
        const QString name = panel_->lessonChoice->itemData(i).toString();
        const Lesson* lesson = findLesson(name);
        if (!lesson) continue;
        const bool finished = std::ranges::any_of(saved, [&](const SessionResult& s) { return s.lesson == name && s.done == s.targets; });
        panel_->lessonChoice->setItemText(i, utf8(lesson->title) + (finished ? utf8(" ✓") : QString()));
    }
}

// What the lesson trains and its best figures so far, as the page shows them.
void PracticeMode::showLessonNote() {
    const Lesson* lesson = findLesson(lessonName_);
    if (!lesson) return;
    int count = 0;
    double fastest = 0, best = 0;
    for (const SessionResult& s : store_.sessions())
        if (s.lesson == lessonName_ && s.done > 0) {
            ++count;
            fastest = std::max(fastest, s.charsPerMinute());
            best = std::max(best, s.accuracy());
        }
    const QString record = count == 0 ? utf8(texts::kNoRecord)
                                      : utf8(texts::kRecord).arg(count).arg(qRound(fastest)).arg(qRound(100 * best));
    panel_->setLessonNote(utf8(lesson->teaches).toHtmlEscaped() + QStringLiteral("<br>") + record.toHtmlEscaped());
}

void PracticeMode::showNotice() {
    const QString notice = store_.takeNotice();
    if (notice.isEmpty()) return;
    panel_->setNotice(notice.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

bool PracticeMode::onKeyboard(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const std::optional<Press> press = pressOfKeyboardKey(keyboardName(key));
    if (!press) return false;
    // A phone key does not repeat; while a demonstration plays, the phone is its alone.
    if (key.isAutoRepeat() || demo_) return true;
    pressOnWindow(form_, *press);
    return true;
}

void PracticeMode::applyOptions(const PracticeOptions& options) {
    if (!options.open) return;
    if (!options.texts.isEmpty()) startText(options.texts); else startLesson(options.lesson);
    open();
}

QString PracticeMode::report() const { return run_ ? utf8(practiceReport(*run_)) : QString(); }

}  // namespace kp::ui::practice
