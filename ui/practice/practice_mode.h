#pragma once
// Practice mode on the window: the labelled button that opens the panel, the panel beside the
// phone, and the flow of a lesson. Every press on the phone, the user's, the keyboard's or a
// script's, reaches the engine as usual; on its way the run checks it against the target, and a
// wrong key is marked red with the right key and why. Hints light the next key in blue; "Show
// me" plays the target on the phone. A finished lesson's figures are saved and charted.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "core/key_script.h"
#include "howto/key_guide.h"
#include "practice/practice_texts.h"
#include "ui/practice/practice_options.h"
#include "ui/practice/progress_store.h"

class QKeyEvent;
class QPushButton;

namespace kp::ui {
class KeyScriptPlayer;
class TForm1;
}

namespace kp::ui::practice {

class KeyMark;
class PracticePanel;
using kp::practice::PracticeRun;

class PracticeMode : public QObject {
    Q_OBJECT
public:
    PracticeMode(TForm1& form, QString dataFolder = ProgressStore::defaultFolder());
    ~PracticeMode() override;

    QPushButton* opener() const { return opener_; }
    // The panel and the key marks: none before the panel is first opened or a lesson started.
    PracticePanel* panel() const { return panel_; }
    KeyMark* hintMark() const { return hintMark_; }
    KeyMark* wrongMark() const { return wrongMark_; }
    const PracticeRun* run() const { return run_.get(); }
    bool isOpen() const;

    void open();
    void close();
    // A lesson by name (empty: the first with no saved result), or one's own targets.
    void startLesson(const QString& name);
    void startText(const QStringList& targets);
    // One's own text (UTF-8 bytes), read as --practice-text reads it; a file's text also fills the box.
    void startOwnText(const std::string& bytes, bool fromFile = false);

    void showHint();           // the hint button
    // "Show me": the target played on the phone in the help's form, or its shortest.
    void showMe(int delayMs, bool shortest = false);
    void setIdleHintMs(int ms) { idle_.setInterval(ms); }
    void setDemoDelayMs(int ms) { demoDelayMs_ = ms; }

    // One line per target and a summary, as --print-practice prints them.
    QString report() const;
    // What the practice options ask for at start-up: the panel open on a lesson or a text.
    void applyOptions(const PracticeOptions& options);

signals:
    void lessonFinished();

private:
    void makePanel();
    void startTargets(const QString& lessonName, std::vector<std::string> targets);
    void onKeyPressing(const Press& press);
    void onKeyPressed(const Press& press);
    void onSettled();  // after a press or the commit timer
    void onReset();
    void onIdle();
    bool onKeyboard(const QKeyEvent& key);
    void resetPhone();  // as 초기화, without counting it as the user's
    void endDemonstration();
    void lessonDone();
    Position position() const;
    void showTarget();
    void showFigures();
    void lightNextKey(const std::optional<Press>& next);
    void showNotice();
    void saveResults();  // the results waiting, now; again later while they cannot be written
    void markLessons();
    void showLessonNote();

    TForm1& form_;
    ProgressStore store_;
    QPushButton* opener_;
    PracticePanel* panel_ = nullptr;
    KeyMark* hintMark_ = nullptr;
    KeyMark* wrongMark_ = nullptr;
    std::unique_ptr<PracticeRun> run_;
    QString lessonName_;
    std::optional<std::string> explainedTarget_;  // the target the panel explains
    QStringList ownText_;
    kp::practice::Verdict lastVerdict_ = kp::practice::Verdict::Ignored;
    bool resetBeforeNextPress_ = false;     // the last target done stays shown until the next press
    bool resetting_ = false;
    ui::KeyScriptPlayer* demo_ = nullptr;
    int demoDelayMs_ = 400;
    QTimer idle_;
    QTimer saveRetry_;
    int saveRetryMs_ = 0;
    QElapsedTimer clock_;
};

}  // namespace kp::ui::practice
