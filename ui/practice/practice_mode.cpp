#include "ui/practice/practice_mode.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include "howto/explain.h"
#include "howto/key_search.h"
#include "ui/form1.h"
#include "ui/key_script_player.h"
#include "ui/practice/key_mark.h"
#include "ui/practice/lessons.h"
#include "ui/practice/practice_panel.h"
#include "ui/practice/practice_run.h"
#include "ui/practice/progress_chart.h"

namespace kp::ui::practice {
namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }
QString utf8(const std::string& text) { return QString::fromStdString(text); }

const QColor kHintColour(0, 110, 255);
const QColor kWrongColour(230, 0, 0);
constexpr int kWrongMarkMs = 900;
constexpr qsizetype kDoneTargetShown = 20;
constexpr qsizetype kExplainedChars = 4;    // a wrong key's explanation: the character, one before, two after  // a target done is named in the message up to this length
const QString kOwnText = QStringLiteral("text");  // the lesson name of one's own text, as saved
constexpr int kIdleHintMs = 5000;
// Where the opener lies on the phone's background panel: below the keypad, right of the phone's
// rounded foot, over the picture's empty corner, where no key is.
const QRect kOpenerBox(150, 604, 48, 20);

// The computer keys that press phone keys while the panel is open; none with Ctrl or Alt.
struct KeyboardKey {
    Qt::Key key;
    char token;  // in the key-script language
};
const KeyboardKey kKeyboardKeys[] = {
    {Qt::Key_0, '0'}, {Qt::Key_1, '1'}, {Qt::Key_2, '2'}, {Qt::Key_3, '3'}, {Qt::Key_4, '4'},
    {Qt::Key_5, '5'}, {Qt::Key_6, '6'}, {Qt::Key_7, '7'}, {Qt::Key_8, '8'}, {Qt::Key_9, '9'},  // digits, keypad too
    {Qt::Key_Asterisk, '*'},                                // * (keypad * too)
    {Qt::Key_NumberSign, '#'},                              // #
    {Qt::Key_Slash, '#'},                                   // the keypad has no #: its / stands in
    {Qt::Key_M, 'M'},                                       // menu
    {Qt::Key_Plus, 'M'},                                    // keypad +: menu
    {Qt::Key_C, 'C'},                                       // cancel
    {Qt::Key_Backspace, 'C'},                               // cancel
};

QString keyName(const Press& press) {
    switch (press.action) {
    case Action::Menu: return utf8("메뉴");
    case Action::Cancel: return utf8("취소");
    case Action::Timer: return utf8("1초 기다림");
    case Action::Reset: return utf8("초기화");
    case Action::Key: break;
    }
    return QString(QLatin1Char(press.token));
}

}  // namespace

PracticeMode::PracticeMode(TForm1& form, QString dataFolder)
    : QObject(&form), form_(form), store_(std::move(dataFolder)) {
    clock_.start();
    opener_ = new QPushButton(utf8("연습"), form.phonePicture()->parentWidget());
    opener_->setObjectName(QStringLiteral("PracticeOpen"));
    form.zoomedLayout().place(opener_, kOpenerBox);
    opener_->setToolTip(utf8("연습판: 과를 골라 목표를 입력하고, 힌트와 기록을 봅니다"));
    opener_->setFocusPolicy(Qt::NoFocus);
    opener_->raise();
    opener_->show();

    connect(opener_, &QPushButton::clicked, this, [this] { isOpen() ? close() : open(); });
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleHintMs);
    connect(&idle_, &QTimer::timeout, this, &PracticeMode::onIdle);
    connect(&form, &TForm1::keyPressing, this, &PracticeMode::onKeyPressing);
    connect(&form, &TForm1::keyPressed, this, &PracticeMode::onKeyPressed);
    connect(&form, &TForm1::resetDone, this, &PracticeMode::onReset);
    // Connected after the window's own handler: the letter is committed by then.
    connect(form.commitTimer(), &QTimer::timeout, this, &PracticeMode::onSettled);
}

PracticeMode::~PracticeMode() = default;

// The panel and the lessons are made when first needed: the window starts as fast without them.
void PracticeMode::makePanel() {
    if (panel_) return;
    panel_ = new PracticePanel;
    panel_->hide();
    panel_->setZoom(form_.zoom());
    form_.addSidePanel(panel_);
    connect(&form_, &TForm1::zoomChanged, panel_, [this] {
        panel_->setZoom(form_.zoom());
        form_.layout()->activate();
        if (isOpen()) form_.fitToScreen();
    });
    const QImage& keyMap = form_.keyMap().unzoomedPicture();  // the marks are drawn at the picture's size
    hintMark_ = new KeyMark(form_.phonePicture(), keyMap, kHintColour, "PracticeHintMark");
    wrongMark_ = new KeyMark(form_.phonePicture(), keyMap, kWrongColour, "PracticeWrongMark");

    for (const Lesson& lesson : lessons()) panel_->lessonChoice->addItem(lesson.title, lesson.name);

    connect(panel_->closeButton, &QPushButton::clicked, this, &PracticeMode::close);
    connect(panel_->hintButton, &QPushButton::clicked, this, &PracticeMode::showHint);
    connect(panel_->showButton, &QPushButton::clicked, this, [this] { showMe(demoDelayMs_); });
    connect(panel_->pauseButton, &QPushButton::clicked, this, [this] {
        if (!demo_) return;
        if (demo_->paused()) demo_->resume(); else demo_->pause();
        panel_->pauseButton->setText(demo_->paused() ? utf8("계속") : utf8("일시정지"));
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
    const int width = form_.width();
    panel_->show();
    form_.layout()->activate();  // the window's least size takes the panel in
    form_.resize(width + panel_->width(), form_.height());
    opener_->setText(utf8("연습 ◀"));
    form_.setKeyboardHandler([this](const QKeyEvent& key) { return onKeyboard(key); });
    store_.checkWritable();
    panel_->chart->setSessions(store_.sessions());
    showNotice();
    if (!run_) startLesson(QString());
    if (panel_->idleHint->isChecked()) idle_.start();
}

void PracticeMode::close() {
    if (!isOpen()) return;
    if (demo_) endDemonstration();
    idle_.stop();
    hintMark_->clear();
    wrongMark_->clear();
    form_.setKeyboardHandler(nullptr);
    const int panelWidth = panel_->width();
    panel_->hide();
    form_.layout()->activate();  // the window's least size lets the panel go
    form_.resize(form_.width() - panelWidth, form_.height());
    opener_->setText(utf8("연습"));
}

void PracticeMode::startLesson(const QString& name) {
    makePanel();
    const Lesson* lesson = findLesson(name);
    if (!lesson) {
        // The first lesson with no saved result, or the first.
        const std::vector<SessionResult> saved = store_.sessions();
        lesson = &lessons().front();
        for (const Lesson& l : lessons())
            if (std::ranges::none_of(saved, [&](const SessionResult& s) { return s.lesson == l.name && s.done == s.targets; })) {
                lesson = &l;
                break;
            }
    }
    panel_->lessonChoice->setCurrentIndex(panel_->lessonChoice->findData(lesson->name));
    panel_->lessonNote->setText(lesson->teaches.toHtmlEscaped());
    startTargets(lesson->name, lesson->targets);
}

void PracticeMode::startText(const QStringList& targets) {
    makePanel();
    ownText_ = targets;
    if (panel_->lessonChoice->findData(kOwnText) < 0) panel_->lessonChoice->addItem(utf8("내 글"), kOwnText);
    panel_->lessonChoice->setCurrentIndex(panel_->lessonChoice->findData(kOwnText));
    panel_->lessonNote->setText(utf8("내가 준 글: 한 줄이 목표 하나"));
    startTargets(kOwnText, targets);
}

void PracticeMode::startTargets(const QString& lessonName, const QStringList& targets) {
    if (demo_) endDemonstration();
    std::vector<std::string> list;
    for (const QString& t : targets) list.push_back(t.toStdString());
    run_ = std::make_unique<PracticeRun>(std::move(list));
    lessonName_ = lessonName;
    explainedFor_ = SIZE_MAX;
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
        panel_->setMessage(explainWrong(before, press));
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
        const TargetFigures& f = run_->figures()[index];
        // A long target is not repeated: the panel shows it above.
        const QString target = utf8(f.target);
        panel_->setMessage(utf8("<b style='color:#008000'>완료 %1</b>: %2번 눌렀습니다 (가장 짧게 %3번)")
                                     .arg(target.size() <= kDoneTargetShown ? target.toHtmlEscaped() : QString())
                                     .arg(f.presses)
                                     .arg(f.shortest));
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
    panel_->setMessage(next->action == Action::Timer     ? utf8("힌트: 같은 키의 다음 글자이므로 <b>1초</b> 기다리세요")
                             : next->action == Action::Cancel ? utf8("힌트: 먼저 <b>취소</b> 키로 틀린 키를 지우세요")
                                                              : utf8("힌트: 다음 키는 <b>%1</b>").arg(keyName(*next).toHtmlEscaped()));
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
    panel_->setMessage(utf8("보여 주기: %1 = %2")
                                 .arg(utf8(run_->current().target).toHtmlEscaped(),
                                      utf8(writeScript(found.presses)).toHtmlEscaped()));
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

QString PracticeMode::explainWrong(const Position& before, const Press& pressed) {
    const std::optional<Press> right = run_->nextKey(before);
    const QString wrong = utf8("<b style='color:#c00000'>%1</b> 키는 틀렸습니다. ").arg(keyName(pressed).toHtmlEscaped());
    if (!right) return wrong + utf8("먼저 <b>취소</b> 키로 틀린 키를 지우세요.");
    // The explained form of the target, made once per target (for a long one, of the character).
    // The explained form of the character the phone is at, made from it and the characters next
    // to it (the one before, whose end its first key may be, and two after): the whole of a long
    // target would cost this press tens of milliseconds. Every character is one UTF-16 unit.
    const std::size_t at = run_->characterAt(before);
    const std::size_t from = at > 0 ? at - 1 : 0;
    if (explainedFor_ != run_->index() || explainedFrom_ != from) {
        const QString part = utf8(run_->current().target).mid(static_cast<qsizetype>(from), kExplainedChars);
        explained_ = explain(part.toStdString(), Language::Korean);
        explainedFor_ = run_->index();
        explainedFrom_ = from;
    }
    const ExplainedChar* character = at - from < explained_.size() ? &explained_[at - from] : nullptr;
    QString why;
    if (character) {
        QStringList keys;
        for (const ExplainedKey& k : character->keys) {
            const bool isRight = k.key == *right;
            // A digit, "*" or "#" with what it did; the menu key and the pause by what they did alone
            // ("메뉴: 영대", "기다림: a 확정"), which names them.
            QString item = k.key.action == Action::Key ? keyName(k.key).toHtmlEscaped() + QStringLiteral(" (") +
                                                             utf8(k.what).toHtmlEscaped() + QLatin1Char(')')
                                                       : utf8(k.what).toHtmlEscaped();
            keys << (isRight ? QStringLiteral("<b>") + item + QStringLiteral("</b>") : item);
        }
        why = utf8("<br>%1 = %2").arg(utf8(character->character).toHtmlEscaped(), keys.join(utf8(" · ")));
        if (!character->taughtForm.empty())
            why += utf8("<br>도움말의 꼴: %1").arg(utf8(character->taughtForm).toHtmlEscaped());
    }
    return wrong + utf8("맞는 키는 <b>%1</b>.").arg(keyName(*right).toHtmlEscaped()) + why +
           utf8("<br><b>취소</b> 키로 고치세요.");
}

void PracticeMode::showTarget() {
    if (!run_) return;
    const std::vector<TargetFigures>& all = run_->figures();
    if (run_->finished()) {
        panel_->counter->setText(utf8("%1 / %1 마침").arg(all.size()));
        panel_->target->setText(utf8("<span style='color:#008000'>과를 마쳤습니다</span>"));
        return;
    }
    panel_->counter->setText(utf8("목표 %1 / %2").arg(run_->index() + 1).arg(all.size()));
    // The part the display already shows, in green; a long target shows a window round it.
    const QString target = utf8(run_->current().target);
    const qsizetype typed = resetBeforeNextPress_ ? 0 : static_cast<qsizetype>(run_->characterAt(position()));
    constexpr qsizetype kBefore = 4, kAfter = 18;  // two lines of the panel
    const qsizetype from = std::max<qsizetype>(0, typed - kBefore);
    const QString shownDone = target.mid(from, typed - from), rest = target.mid(typed, kAfter);
    panel_->target->setText((from > 0 ? QStringLiteral("…") : QString()) +
                            QStringLiteral("<span style='color:#008000'>%1</span>%2").arg(shownDone.toHtmlEscaped(), rest.toHtmlEscaped()) +
                            (typed + kAfter < target.size() ? QStringLiteral("…") : QString()));
}

void PracticeMode::showFigures() {
    if (!run_) return;
    QString text;
    if (!run_->finished()) {
        const TargetFigures& f = run_->current();
        text = utf8("이 목표: 누름 %1 (가장 짧게 %2), 틀림 %3, 힌트 %4\n")
                   .arg(f.presses).arg(f.shortest).arg(f.errors).arg(f.hints);
    }
    const RunTotals t = totals(run_->figures());
    const double chars = std::max(1, t.characters);
    text += utf8("이 과: %1/%2 마침, 타/분 %3, 글자당 누름 %4 (가장 짧게 %5), 글자당 틀림 %6, 힌트 %7")
                .arg(t.done).arg(t.targets)
                .arg(t.seconds > 0 ? t.characters * 60.0 / t.seconds : 0.0, 0, 'f', 0)
                .arg(t.presses / chars, 0, 'f', 2)
                .arg(t.shortest / chars, 0, 'f', 2)
                .arg(t.errors / chars, 0, 'f', 2)
                .arg(t.hints);
    panel_->figures->setText(text);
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
    store_.save(result);
    panel_->chart->setSessions(store_.sessions());
    showNotice();
    panel_->setMessage(panel_->message->text() + utf8("<br><b>과를 마쳤습니다.</b> 위에서 다음 과를 고르세요."));
    emit lessonFinished();
}

void PracticeMode::showNotice() {
    const QString notice = store_.takeNotice();
    if (notice.isEmpty()) return;
    panel_->notice->setText(notice.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    panel_->notice->show();
}

bool PracticeMode::onKeyboard(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const auto* row = std::ranges::find(kKeyboardKeys, static_cast<Qt::Key>(key.key()), &KeyboardKey::key);
    if (row == std::end(kKeyboardKeys)) return false;
    if (key.isAutoRepeat()) return true;  // a phone key does not repeat
    pressOnWindow(form_, *pressOf(row->token));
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
