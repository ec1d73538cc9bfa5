#include "ui/practice/practice_mode.h"

#include <algorithm>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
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

    connect(panel_->closeButton, &QPushButton::clicked, this, &PracticeMode::close);
    connect(panel_->hintButton, &QPushButton::clicked, this, &PracticeMode::showHint);
    connect(panel_->showButton, &QPushButton::clicked, this, [this] { showMe(demoDelayMs_); });
    connect(panel_->pauseButton, &QPushButton::clicked, this, [this] {
        if (!demo_) return;
        if (demo_->paused()) demo_->resume(); else demo_->pause();
        panel_->pauseButton->setText(demo_->paused() ? utf8(texts::kResume) : utf8(texts::kPause));
    });
    connect(panel_->stepButton, &QPushButton::clicked, this, [this] { if (demo_) demo_->step(); });
    connect(panel_->stopButton, &QPushButton::clicked, this, &PracticeMode::endDemonstration);
    connect(panel_->idleHint, &QCheckBox::toggled, this, [this](bool on) { if (!on) idle_.stop(); else idle_.start(); });
    connect(panel_->lessonChoice, &QComboBox::activated, this, [this](int index) {
        const QString name = panel_->lessonChoice->itemData(index).toString();
        if (name == kOwnText) startText(ownText_); else startLesson(name);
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
    if (!run_) startLesson(QString());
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
    panel_->lessonNote->setText(utf8(lesson->teaches).toHtmlEscaped());
    startTargets(utf8(lesson->name), lesson->targets);
}

void PracticeMode::startText(const QStringList& targets) {
    makePanel();
    ownText_ = targets;
    if (panel_->lessonChoice->findData(kOwnText) < 0) panel_->lessonChoice->addItem(utf8("내 글"), kOwnText);
    panel_->lessonChoice->setCurrentIndex(panel_->lessonChoice->findData(kOwnText));
    panel_->lessonNote->setText(utf8("내가 준 글: 한 줄이 목표 하나"));
    std::vector<std::string> list;
    for (const QString& t : targets) list.push_back(t.toStdString());
    startTargets(kOwnText, std::move(list));
}

void PracticeMode::startTargets(const QString& lessonName, std::vector<std::string> targets) {
    if (demo_) endDemonstration();
    run_ = std::make_unique<PracticeRun>(std::move(targets));
    lessonName_ = lessonName;
    explainer_.forget();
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
}

void PracticeMode::onKeyPressing(const Press& press) {
    if (!run_ || demo_ || !isOpen()) return;
    if (resetBeforeNextPress_) resetPhone();
    hintMark_->clear();
    if (panel_->idleHint->isChecked()) idle_.start();
    const Position before = position();
    const std::size_t target = run_->index();
    switch (run_->check(before, press, clock_.elapsed())) {
    case Verdict::Wrong:
        if (const KeyRegion* region = regionOfPress(press)) wrongMark_->mark(*region, kWrongMarkMs);
        panel_->setMessage(utf8(explainer_.message(*run_, before, press)));
        break;
    case Verdict::Correction:
        panel_->setMessage({});
        break;
    case Verdict::Right:
        if (run_->index() == target) panel_->setMessage({});
        wrongMark_->clear();
        break;
    case Verdict::Ignored:
        break;
    }
}

void PracticeMode::onKeyPressed(const Press&) {
    if (!run_ || demo_ || !isOpen()) return;
    onSettled();
}

void PracticeMode::onSettled() {
    if (!run_ || demo_ || !isOpen() || resetBeforeNextPress_) return;
    const std::size_t index = run_->index();
    if (run_->settle(position(), clock_.elapsed())) {
        panel_->setMessage(utf8(doneMessage(run_->figures()[index])));
        resetBeforeNextPress_ = true;
        wrongMark_->clear();
        if (run_->finished()) lessonDone();
    }
    showTarget();
    showFigures();
}

void PracticeMode::onReset() {
    if (resetting_ || !run_) return;
    hintMark_->clear();
    wrongMark_->clear();
    showTarget();
}

void PracticeMode::onIdle() {
    if (isOpen() && !demo_ && run_ && !run_->finished() && panel_->idleHint->isChecked() && !resetBeforeNextPress_)
        showHint();
}

void PracticeMode::showHint() {
    if (!run_ || run_->finished() || demo_) return;
    if (resetBeforeNextPress_) resetPhone();
    const Position at = position();
    const std::optional<Press> next = run_->hint(at);
    if (!next) return;
    if (const KeyRegion* region = regionOfPress(*next))
        hintMark_->mark(*region);
    panel_->setMessage(utf8(hintMessage(*next)));
    showFigures();
}

void PracticeMode::showMe(int delayMs) {
    if (!run_ || run_->finished() || demo_) return;
    const KeySearchResult found = findKeys(run_->current().target);
    if (found.error) return;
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
}

void PracticeMode::showFigures() {
    if (run_) panel_->figures->setText(utf8(figuresText(*run_)));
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
    store_.add(result);
    saveResults();
    panel_->setMessage(panel_->message->text() + utf8(texts::kChooseNext));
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

QString PracticeMode::report() const {
    QString out;
    if (!run_) return out;
    for (const TargetFigures& f : run_->figures())
        out += QStringLiteral("%1\tpresses=%2\tshortest=%3\terrors=%4\thints=%5\tdone=%6\n")
                   .arg(utf8(f.target))
                   .arg(f.presses)
                   .arg(f.shortest)
                   .arg(f.errors)
                   .arg(f.hints)
                   .arg(f.done ? QStringLiteral("yes") : QStringLiteral("no"));
    const RunTotals t = totals(run_->figures());
    out += QStringLiteral("summary\ttargets=%1\tdone=%2\tpresses=%3\tshortest=%4\terrors=%5\n")
               .arg(t.targets).arg(t.done).arg(t.presses).arg(t.shortest).arg(t.errors);
    return out;
}

}  // namespace kp::ui::practice
