#include "practice/lessons.h"

#include "codes/euckr.h"
#include "howto/text_input.h"

#include <algorithm>
#include <utility>

namespace kp::practice {
namespace {


std::vector<std::string> split(std::string_view targets) {
    std::vector<std::string> out;
    while (!targets.empty()) {
        const std::size_t end = std::min(targets.find('|'), targets.size());
        if (end > 0) out.emplace_back(targets.substr(0, end));
        targets.remove_prefix(std::min(end + 1, targets.size()));
    }
    return out;
}

// The number of Hangul syllables (U+AC00–U+D7A3) a word is made of, or -1 if anything else is
// in it. In UTF-8 each is three bytes, EA B0 80 to ED 9E A3.
int hangulSyllables(std::string_view word) {
    if (word.size() % 3 != 0) return -1;
    for (std::size_t i = 0; i < word.size(); i += 3) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(word[i + k]); };
        if ((b(0) & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return -1;
        const unsigned code = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
        if (code < 0xAC00 || code > 0xD7A3) return -1;
    }
    return static_cast<int>(word.size() / 3);
}

// Lessons written here: name, title, what it trains, targets separated by "|" (a target may
// hold a space), what it teaches.
struct WrittenLesson {
    const char* name;
    const char* title;
    const char* teaches;
    const char* targets;
    unsigned skills;
};

// The lessons in the order they are taught; the word and sentence lessons go in between (below).
const WrittenLesson kWritten[] = {
    {"first", "첫걸음",
     "모음 앞에는 ㅇ(8): 아 = 8 3. 모음 다음의 자음은 받침: 안 = 8 3 2. *로 글자를 마치고 한 번 더 누르면 "
     "빈칸. 틀린 키는 취소로 지웁니다",
     "아|이|안|알|아이|오이|안 일|아기|나이", kConsonant | kVowel | kIeung | kFinal | kStar | kSpace},
    {"initials", "자음", "자음 10개: 1번부터 0번까지 한 번씩", "ㄱ|ㄴ|ㄷ|ㄹ|ㅁ|ㅂ|ㅅ|ㅇ|ㅈ|ㅎ", kConsonant},
    {"vowels", "모음", "모음 10개: 3번에서 아래로 ㅏ ~ ㅣ, 글자는 ㅇ(8)부터", "아|야|어|여|오|요|우|유|으|이",
     kVowel | kIeung},
    {"star", "한 글자 마침 *", "받침 없는 글자 뒤에는 *로 글자를 마칩니다",
     "가나|나무|바다|오리|하루|모자|기사|어머니|나비|자유", kStar},
    {"shift", "# 쌍자음과 거센소리", "# 다음의 자음 키: ㄲ ㅊ ㄸ ㅋ ㅌ ㅃ ㅆ ㅍ ㅉ, 받침도 같습니다",
     "ㄲ|ㅊ|ㄸ|ㅋ|ㅌ|ㅃ|ㅆ|ㅍ|ㅉ|코|차|토|파|꼬리|뿌리|쓰기|짜다|밖|꽃|부엌|밭|있다|앞", kShift | kFinal},
    {"compound", "복모음", "ㅏ ㅓ ㅣ 키로 모음을 합칩니다: # 다음이면 언제나",
     "와|워|애|에|외|위|의|얘|예|과자|회사|의자|개미|세계|교과서", kCompound},
    {"finals", "받침", "모음 다음의 자음 키는 받침입니다", "각|난|달|감|밥|옷|방|낮|한국|사람|물감|학교|신문|공부", kFinal},
    {"double-finals", "겹받침", "받침 두 개: ㄳ ㄵ ㄶ ㄺ ㄻ ㄼ ㄽ ㅀ ㅄ", "닭|삶|값|앉다|많다|읽다|넓다|여덟|싫다|외곬",
     kDoubleFinal},
    {"triple", "삼중모음, ㄾ ㄿ", "ㅙ ㅞ와 받침 ㄾ ㄿ", "왜|웨|돼지|궤도|쾌적|핥다|훑다|읊다", kTriple},
    {"numbers", "숫자", "메뉴 키 네 번이면 숫자 모드, 한 번 더 누르면 한글로 돌아옵니다. 숫자 모드의 #은 -",
     "2026|1004|365|119|010-1234-5678", kNumbers},
    {"english", "영문",
     "메뉴 키로 영문 모드: 같은 키를 여러 번, 다음 글자가 같은 키면 1초 기다립니다. 마침표(.)는 1",
     "kemro|phone|hello|Seoul|good day|ok.", kEnglish},
};

// The lessons of words and sentences: after the rules the words, after the menu key (numbers,
// English and ".") the sentences; the words of screens and messages last.
const struct {
    const char* name;
    const char* after;  // the lesson it follows
} kTextLessons[] = {{"words-1", "triple"}, {"words-2", "words-1"}, {"sentences", "english"}, {"words-app", "sentences"}};

std::vector<Lesson> textLessons() {
    const std::vector<std::string> everyday = textLines(kEveryday);
    const auto part = [&](std::size_t from, std::size_t count) {
        return std::vector<std::string>(everyday.begin() + static_cast<std::ptrdiff_t>(std::min(from, everyday.size())),
                                        everyday.begin() + static_cast<std::ptrdiff_t>(std::min(from + count, everyday.size())));
    };
    return {
        {"words-1", "일상 낱말 1", "날마다 말하고 문자로 쓰는 낱말 20개", part(0, 20), 0},
        {"words-2", "일상 낱말 2", "그다음으로 자주 쓰는 낱말과 짧은 말 20개", part(20, 20), 0},
        {"sentences", "짧은 문장", "일상의 짧은 문장, 마침표까지", textLines(kSentences), 0},
        {"words-app", "화면의 낱말", "프로그램 화면에 자주 나오는 낱말 20개", commonWords(kWordList, 0, 20), 0},
    };
}

std::vector<Lesson> buildLessons() {
    std::vector<Lesson> out;
    for (const WrittenLesson& w : kWritten) out.push_back({w.name, w.title, w.teaches, split(w.targets), w.skills});
    for (Lesson& text : textLessons()) {
        const auto after = std::ranges::find_if(kTextLessons, [&](const auto& t) { return t.name == text.name; })->after;
        const auto at = std::ranges::find(out, std::string_view(after), &Lesson::name);
        out.insert(at + 1, std::move(text));
    }
    return out;
}

}  // namespace

std::vector<std::string> commonWords(std::string_view wordList, int skip, int count) {
    std::vector<std::string> out;
    int seen = 0;
    while (!wordList.empty() && std::ssize(out) < count) {
        const std::size_t end = std::min(wordList.find('\n'), wordList.size());
        const std::string_view line = wordList.substr(0, end);
        wordList.remove_prefix(std::min(end + 1, wordList.size()));
        if (line.starts_with('#')) continue;
        const std::string_view word = line.substr(0, line.find('\t'));
        const int syllables = hangulSyllables(word);
        if (syllables < 2 || syllables > 4) continue;
        if (seen++ < skip) continue;
        out.emplace_back(word);
    }
    return out;
}

const std::vector<Lesson>& lessons() {
    static const std::vector<Lesson> all = buildLessons();
    return all;
}

const Lesson* findLesson(std::string_view name) {
    // An unknown name is answered without reading the word list.
    const std::vector<std::string> names = lessonNames();
    if (std::ranges::find(names, name) == names.end()) return nullptr;
    const auto found = std::ranges::find(lessons(), name, &Lesson::name);
    return found == lessons().end() ? nullptr : &*found;
}

std::vector<std::string> lessonNames() {
    std::vector<std::string> out;
    for (const WrittenLesson& w : kWritten) out.emplace_back(w.name);
    for (const auto& text : kTextLessons) out.insert(std::ranges::find(out, text.after) + 1, text.name);
    return out;
}

OwnText readOwnText(std::string_view bytes, bool skip) {
    OwnText out;
    TextProblems problems;
    std::string euc;
    const auto line = [&](std::string_view text, std::size_t number) {
        euc.clear();
        readTextLine(text, number, euc, problems);
        if (euc.find_first_not_of(" \t\r\v\f") != std::string::npos) out.targets.push_back(eucKrToUtf8(euc));
    };
    LineReader reader;
    reader.feed(bytes, line);
    reader.finish(line);
    if (problems.refused(skip)) {
        out.targets.clear();
        out.errors = problems.report();
        return out;
    }
    if (problems.any()) out.leftOut = problems.leftOut();
    if (out.targets.empty()) out.errors.emplace_back("the practice text has nothing to type");
    return out;
}

std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> out;
    constexpr std::string_view kBlank = " \t\r\v\f";
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        line.remove_prefix(std::min(line.find_first_not_of(kBlank), line.size()));
        line.remove_suffix(line.size() - (line.find_last_not_of(kBlank) + 1));
        if (!line.empty() && !line.starts_with('#')) out.emplace_back(line);
    }
    return out;
}

// What each jamo asks for, by its place in Unicode's order of initials, vowels and finals.
unsigned skillsOf(std::string_view target) {
    // Initials ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ.
    constexpr unsigned kInitial[19] = {kConsonant, kShift, kConsonant, kConsonant, kShift, kConsonant, kConsonant,
                                       kConsonant, kShift, kConsonant, kShift, kConsonant | kIeung, kConsonant, kShift,
                                       kShift, kShift, kShift, kShift, kConsonant};
    // Vowels ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ.
    constexpr unsigned kVowels[21] = {kVowel, kCompound, kVowel, kCompound, kVowel, kCompound, kVowel,
                                      kCompound, kVowel, kCompound, kTriple, kCompound, kVowel, kVowel,
                                      kCompound, kTriple, kCompound, kVowel, kVowel, kCompound, kVowel};
    // Finals: none, ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ.
    constexpr unsigned F = kFinal, S = kFinal | kShift, D = kDoubleFinal, T = kTriple;
    constexpr unsigned kFinals[28] = {0, F, S, D, F, D, D, F, F, D, D, D, D, T, T, D, F, F, D, F, S, F, F, S, S, S, S, F};
    // The lone consonants ㄱ … ㅎ (U+3131 …), as the initials above; the others are no target.
    constexpr char32_t kLone[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                                    0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
    unsigned skills = 0;
    bool after = false;  // a syllable before this character
    for (std::size_t i = 0; i < target.size();) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(target[i + k]); };
        char32_t c = b(0);
        std::size_t n = 1;
        if (c >= 0xE0 && i + 2 < target.size()) c = (c & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu), n = 3;
        i += n;
        // The help closes a syllable with "*" before the next Hangul character.
        const bool syllableBefore = std::exchange(after, false);
        if (c >= 0xAC00 && c <= 0xD7A3) {
            const unsigned s = c - 0xAC00, l = s / (21 * 28), v = s / 28 % 21, t = s % 28;
            skills |= kInitial[l] | kVowels[v] | kFinals[t] | (syllableBefore ? kStar : 0u);
            after = true;
        } else if (const auto lone = std::ranges::find(kLone, c); lone != std::end(kLone)) {
            skills |= syllableBefore ? kStar : 0u;
            skills |= kInitial[lone - std::begin(kLone)];
        } else if (c == ' ') {
            skills |= kSpace;
        } else if ((c >= '0' && c <= '9') || c == '-') {
            skills |= kNumbers;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.') {
            skills |= kEnglish;
        }
    }
    return skills;
}

}  // namespace kp::practice
