#pragma once
// The graded lessons of practice mode: each a list of targets, one line of text each, typed
// from the phone as after a reset. Most are written here; the word lessons take the most
// frequent words of the project's Korean word list, and the sentence lesson its everyday
// sentences, both compiled in as they are in words/. UTF-8 throughout, no Qt: the window and the
// page take the same lessons.

#include <string>
#include <string_view>
#include <vector>

namespace kp::practice {

struct Lesson {
    std::string name;     // what --practice takes: "initials", "words-1", …
    std::string title;    // what the panel shows
    std::string teaches;  // one line on what the lesson trains
    std::vector<std::string> targets;
};

// Every lesson, easiest first.
const std::vector<Lesson>& lessons();
const Lesson* findLesson(std::string_view name);
// The names alone, without reading the word list (for the command line's help and errors).
std::vector<std::string> lessonNames();

// The word lessons' pick from the list (word<TAB>count, most frequent first, '#' comments):
// words of two to four Hangul syllables, in the list's order, `count` of them after `skip`.
std::vector<std::string> commonWords(std::string_view wordList, int skip, int count);

// The word list and the sentences as compiled in (words/ko-words.tsv, words/ko-sentences.txt).
extern const std::string_view kWordList;
extern const std::string_view kSentences;

}  // namespace kp::practice
