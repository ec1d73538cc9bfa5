#include "ui/practice/lessons.h"

#include <QFile>
#include <QStringDecoder>

namespace kp::ui::practice {
namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

QStringList split(const char* targets) { return utf8(targets).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QString resourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList nonEmptyLines(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) out << trimmed;
    }
    return out;
}

bool isHangulSyllable(QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; }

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
    for (const WrittenLesson& w : kWritten)
        out.push_back({QLatin1String(w.name), utf8(w.title), utf8(w.teaches), split(w.targets)});
    const auto rulesEnd = out.begin() + kRuleLessons;
    const QString wordList = resourceText(QStringLiteral(":/kemro/words/ko-words.tsv"));
    std::vector<Lesson> texts = {
        {QLatin1String(kTextLessons[0]), utf8("자주 쓰는 낱말 1"), utf8("가장 자주 쓰는 낱말 20개"),
         commonWords(wordList, 0, 20)},
        {QLatin1String(kTextLessons[1]), utf8("자주 쓰는 낱말 2"), utf8("그다음으로 자주 쓰는 낱말 20개"),
         commonWords(wordList, 20, 20)},
        {QLatin1String(kTextLessons[2]), utf8("짧은 문장"), utf8("일상의 짧은 문장"),
         nonEmptyLines(resourceText(QStringLiteral(":/kemro/words/ko-sentences.txt")))},
    };
    out.insert(rulesEnd, texts.begin(), texts.end());
    return out;
}

}  // namespace

QStringList commonWords(const QString& wordList, int skip, int count) {
    QStringList out;
    int seen = 0;
    for (const QString& line : wordList.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        const QString word = line.section(QLatin1Char('\t'), 0, 0);
        if (word.size() < 2 || word.size() > 4 || !std::all_of(word.begin(), word.end(), isHangulSyllable)) continue;
        if (seen++ < skip) continue;
        out << word;
        if (out.size() == count) break;
    }
    return out;
}

const std::vector<Lesson>& lessons() {
    static const std::vector<Lesson> all = buildLessons();
    return all;
}

const Lesson* findLesson(const QString& name) {
    if (!lessonNames().contains(name)) return nullptr;
    for (const Lesson& lesson : lessons())
        if (lesson.name == name) return &lesson;
    return nullptr;
}

// Without reading the word list: the command line's help and errors name the lessons.
QStringList lessonNames() {
    QStringList out;
    for (const WrittenLesson& w : kWritten) out << QLatin1String(w.name);
    for (std::ptrdiff_t i = 0; i < std::ssize(kTextLessons); ++i) out.insert(kRuleLessons + i, QLatin1String(kTextLessons[i]));
    return out;
}

}  // namespace kp::ui::practice
