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

// What a target asks of the learner, each a rule or key a lesson teaches.
enum Skill : unsigned {
    kConsonant = 1u << 0,     // a plain consonant key as an initial
    kVowel = 1u << 1,         // a simple vowel key
    kIeung = 1u << 2,         // ㅇ (8) before a vowel that starts a syllable
    kFinal = 1u << 3,         // a consonant after a vowel becomes a final
    kStar = 1u << 4,          // "*" ends a syllable before the next
    kSpace = 1u << 5,         // "*" once more: a space
    kShift = 1u << 6,         // "#" before a consonant: ㄲ ㅊ ㄸ ㅋ ㅌ ㅃ ㅆ ㅍ ㅉ
    kCompound = 1u << 7,      // ㅘ ㅝ ㅐ ㅔ ㅚ ㅟ ㅢ ㅒ ㅖ
    kDoubleFinal = 1u << 8,   // ㄳ ㄵ ㄶ ㄺ ㄻ ㄼ ㄽ ㅀ ㅄ
    kTriple = 1u << 9,        // ㅙ ㅞ, ㄾ ㄿ
    kNumbers = 1u << 10,      // the menu key to number mode; "#" there is "-"
    kEnglish = 1u << 11,      // the menu key to the English modes, multi-tap, the pause; "." on 1
};

struct Lesson {
    std::string name;     // what --practice takes: "initials", "words-1", …
    std::string title;    // what the panel shows
    std::string teaches;  // one line on what the lesson trains
    std::vector<std::string> targets;
    unsigned skills = 0;  // what it teaches: its targets need no more than this and the lessons before
};

// What typing a target asks for, by its characters.
unsigned skillsOf(std::string_view target);

// Every lesson, in the order they teach: each target needs only what its lesson and the ones
// before it teach.
const std::vector<Lesson>& lessons();
const Lesson* findLesson(std::string_view name);
// The names alone, without reading the word list (for the command line's help and errors).
std::vector<std::string> lessonNames();

// The word lessons' pick from the list (word<TAB>count, most frequent first, '#' comments):
// words of two to four Hangul syllables, in the list's order, `count` of them after `skip`.
std::vector<std::string> commonWords(std::string_view wordList, int skip, int count);

// One's own text as practice takes it, read as kemro-keys --how reads a text (strict UTF-8,
// Hangul conjoining jamo composed, a byte order mark and CRLF line ends): each line that is not
// blank one target. Characters the phone cannot type are an error naming each place (the first
// 20, then how many more), or with `skip` are left out and `leftOut` says how many of which
// kinds; a byte that is no UTF-8 is an error either way, as is a text with nothing to type.
struct OwnText {
    std::vector<std::string> targets;  // UTF-8
    std::vector<std::string> errors;   // one line per place named, as kemro-keys prints them
    std::string leftOut;               // with skip: what was left out, when anything was
};
OwnText readOwnText(std::string_view bytes, bool skip);

// The lines of a text that are neither blank nor '#' comments, without the white space round them.
std::vector<std::string> textLines(std::string_view text);

// The word list, the everyday words and the sentences as compiled in (words/ko-words.tsv,
// words/ko-everyday.txt, words/ko-sentences.txt).
extern const std::string_view kWordList;
extern const std::string_view kEveryday;
extern const std::string_view kSentences;

}  // namespace kp::practice
