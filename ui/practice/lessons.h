#pragma once
// The graded lessons of practice mode: each a list of targets, one line of text each, typed
// from the phone as after a reset. Most are written here; the word lessons take the most
// frequent words of the project's Korean word list, and the sentence lesson its everyday
// sentences, both compiled into the program as they are in words/.

#include <vector>

#include <QString>
#include <QStringList>

namespace kp::ui::practice {

struct Lesson {
    QString name;     // what --practice takes: "initials", "words-1", …
    QString title;    // what the panel shows
    QString teaches;  // one line on what the lesson trains
    QStringList targets;
};

// Every lesson, easiest first.
const std::vector<Lesson>& lessons();
const Lesson* findLesson(const QString& name);
QStringList lessonNames();

// The word lessons' pick from the list (word<TAB>count, most frequent first, '#' comments):
// words of two to four Hangul syllables, in the list's order, `count` of them after `skip`.
QStringList commonWords(const QString& wordList, int skip, int count);

}  // namespace kp::ui::practice
