#pragma once
// The practice panel's controls, beside the phone: the lesson, the target and what has been
// typed, what the panel has to say (a wrong key and why, a target done), the hint and "Show
// me" buttons with the demonstration's pause, step and stop, the figures, the keyboard's keys
// and the progress chart. It shows; PracticeMode decides.

#include <vector>

#include <QWidget>

#include "practice/practice_texts.h"
#include "ui/zoom.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QStyle;
class QVBoxLayout;

namespace kp::ui::practice {

class ProgressChart;

class PracticePanel : public QWidget {
    Q_OBJECT
public:
    explicit PracticePanel(QWidget* parent = nullptr);
    static constexpr int kWidth = 300;  // unzoomed

    // Width, fonts and the heights of the wrapping texts at the phone's zoom.
    void setZoom(const Zoom& zoom);

    QComboBox* lessonChoice = nullptr;
    QLabel* lessonNote = nullptr;    // what the lesson trains
    QWidget* ownText = nullptr;          // "내 글": one's own text, shown when chosen
    QPlainTextEdit* ownTextBox = nullptr;
    QPushButton* ownFileButton = nullptr;   // reads the text from a file
    QPushButton* ownStartButton = nullptr;  // practises it
    QLabel* counter = nullptr;       // "3 / 10"
    QLabel* target = nullptr;        // the target, the typed part marked
    QLabel* message = nullptr;       // a wrong key and why; a target done
    QTextBrowser* explained = nullptr;  // the target's keys, a row per character, scrolled
    QPushButton* hintButton = nullptr;
    QPushButton* showButton = nullptr;          // the help's form
    QPushButton* showShortestButton = nullptr;  // the shortest
    QPushButton* pauseButton = nullptr;
    QPushButton* stepButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* againButton = nullptr;  // at a lesson's end: the same lesson again …
    QPushButton* nextButton = nullptr;   // … or the next
    QCheckBox* idleHint = nullptr;   // a hint after a few seconds without a press
    QLabel* figures = nullptr;       // the current target's figures, a line
    std::vector<QLabel*> figureLabels;  // the lesson's figures: a small label …
    std::vector<QLabel*> figureValues;  // … over its value, in a grid
    std::vector<QLabel*> headings;      // "목표", "도움", "기록" over the panel's parts
    QLabel* keyboardHelp = nullptr;
    QLabel* notice = nullptr;        // the progress file: set aside, or not kept
    ProgressChart* chart = nullptr;
    QPushButton* closeButton = nullptr;

    void setDemonstrating(bool on);  // the pause, step and stop buttons
    // A lesson at its end: no hint or demonstration, "다시 하기" and "다음 과" instead.
    void setFinished(bool finished);
    // What the panel has to say, rich text: the message grows to show all of it (at least its
    // usual lines) and shrinks back when a shorter one follows.
    void setMessage(const QString& text);
    const QString& messageText() const { return messageText_; }  // as given to setMessage
    // The notice about the progress file, rich text, shown whole however many lines it takes;
    // empty hides it.
    void setNotice(const QString& text);
    // What the lesson teaches and its record, rich text: its usual lines, or as many as it takes.
    void setLessonNote(const QString& text);
    // The figures: the target's line (plain text, as the message grown to show all of it) and
    // the lesson's labelled numbers.
    void setFigures(const QString& target, const std::vector<kp::practice::Figure>& lesson);
    // The current target explained (rich text, a table); empty clears it.
    void setExplained(const QString& html);

private:
    void showGrown(QLabel* label, const QString& text, int usualHeight);
    void setFigureLine(const QString& text);
    QVBoxLayout* column_ = nullptr;
    int noteHeight_ = 0;            // the lesson note's usual lines
    QStyle* arrowStyle_ = nullptr;  // the lesson list's, drawing its arrow at the zoom
    QLabel* title_ = nullptr;
    bool finished_ = false;
    struct Wrapping {
        QLabel* label;
        int lines;
    };
    std::vector<Wrapping> wrapping_;
    QWidget* figureGrid_ = nullptr;
    QString messageText_;  // the message as given, before its arrows are put in their font
    int messageHeight_ = 0;
    int figuresHeight_ = 0;  // the figures' usual height, at the zoom  // the message's usual height, at the zoom
    int textWidth_ = 0;      // the wrapping labels' width, at the zoom
};

}  // namespace kp::ui::practice
