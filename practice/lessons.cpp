#include "practice/lessons.h"

#include <algorithm>

namespace kp::practice {
namespace {

// The lines of a text, each without the white space round it, blank ones left out.
std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> out;
    constexpr std::string_view kBlank = " \t\r\v\f";
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        line.remove_prefix(std::min(line.find_first_not_of(kBlank), line.size()));
        line.remove_suffix(line.size() - (line.find_last_not_of(kBlank) + 1));
        if (!line.empty()) out.emplace_back(line);
    }
    return out;
}

std::vector<std::string> split(std::string_view targets) {
    std::vector<std::string> out;
    while (!targets.empty()) {
        const std::size_t end = std::min(targets.find(' '), targets.size());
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

// Lessons written here: name, title, what it trains, targets separated by spaces.
struct WrittenLesson {
    const char* name;
    const char* title;
    const char* teaches;
    const char* targets;
};

const WrittenLesson kWritten[] = {
    {"initials", "자음", "자음 10개: 1번부터 0번까지 한 번씩", "ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅎ"},
    {"vowels", "모음", "모음 10개: 3번에서 아래로 ㅏ ~ ㅣ", "아 야 어 여 오 요 우 유 으 이"},
    {"star", "한 글자 마침 *", "받침 없는 글자 뒤에는 *로 글자를 마칩니다",
     "가나 나무 바다 오리 하루 모자 기사 어머니 나비 자유"},
    {"shift", "# 쌍자음과 거센소리", "# 다음의 자음 키: ㄲ ㅊ ㄸ ㅋ ㅌ ㅃ ㅆ ㅍ ㅉ, 받침도 같습니다",
     "ㄲ ㅊ ㄸ ㅋ ㅌ ㅃ ㅆ ㅍ ㅉ 코 차 토 파 꼬리 뿌리 쓰기 짜다 밖 꽃 부엌 밭 있다 앞"},
    {"compound", "복모음", "ㅏ ㅓ ㅣ 키로 모음을 합칩니다: # 다음이면 언제나",
     "와 워 애 에 외 위 의 얘 예 과자 회사 의자 개미 세계 교과서"},
    {"finals", "받침", "모음 다음의 자음 키는 받침입니다", "각 난 달 감 밥 옷 방 낮 한국 사람 물감 학교 신문 공부"},
    {"double-finals", "겹받침", "받침 두 개: ㄳ ㄵ ㄶ ㄺ ㄻ ㄼ ㄽ ㅀ ㅄ", "닭 삶 값 앉다 많다 읽다 넓다 여덟 싫다 외곬"},
    {"triple", "삼중모음, ㄾ ㄿ", "ㅙ ㅞ와 받침 ㄾ ㄿ", "왜 웨 돼지 궤도 쾌적 핥다 훑다 읊다"},
    {"numbers", "숫자", "메뉴 키로 숫자 모드", "2026 1004 365 119 010-1234-5678"},
    {"english", "영문", "메뉴 키로 영문 모드: 같은 키를 여러 번, 다음 글자가 같은 키면 1초 기다립니다",
     "kemro phone hello Seoul good day"},
};

// Words and sentences follow the lessons of the rules, before numbers and English.
constexpr std::ptrdiff_t kRuleLessons = 8;
const char* const kTextLessons[] = {"words-1", "words-2", "sentences"};

std::vector<Lesson> buildLessons() {
    std::vector<Lesson> out;
    for (const WrittenLesson& w : kWritten) out.push_back({w.name, w.title, w.teaches, split(w.targets)});
    std::vector<Lesson> texts = {
        {kTextLessons[0], "자주 쓰는 낱말 1", "가장 자주 쓰는 낱말 20개", commonWords(kWordList, 0, 20)},
        {kTextLessons[1], "자주 쓰는 낱말 2", "그다음으로 자주 쓰는 낱말 20개", commonWords(kWordList, 20, 20)},
        {kTextLessons[2], "짧은 문장", "일상의 짧은 문장", nonEmptyLines(kSentences)},
    };
    out.insert(out.begin() + kRuleLessons, texts.begin(), texts.end());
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
    out.insert(out.begin() + kRuleLessons, std::begin(kTextLessons), std::end(kTextLessons));
    return out;
}

}  // namespace kp::practice
