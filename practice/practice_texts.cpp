#include "practice/practice_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "howto/explain.h"

namespace kp::practice {
namespace {

constexpr std::size_t kDoneTargetShown = 20;  // a target done is named in the message up to this length
constexpr std::size_t kExplainedChars = 4;    // a wrong key's explanation: the character, one before, two after
constexpr std::size_t kBefore = 4, kAfter = 18;  // the window onto a long target: two lines of the panel

// The characters (code points) of a UTF-8 text.
std::vector<std::string_view> characters(std::string_view utf8) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

std::string joined(const std::vector<std::string_view>& chars, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < std::min(chars.size(), from + count); ++i) out += chars[i];
    return out;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string bold(std::string_view html) { return "<b>" + std::string(html) + "</b>"; }
std::string n(long long value) { return std::to_string(value); }

}  // namespace

std::string htmlEscaped(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

double chartSpeedTop(double fastest) {
    if (std::isnan(fastest)) return 10;
    fastest = std::min(fastest, 1e15);  // a power of ten, so the loop ends
    for (double power = 10;; power *= 10)
        for (const double step : {power, 2 * power, 5 * power})
            if (step >= fastest) return step;
}

std::string keyName(const Press& press) {
    switch (press.action) {
    case Action::Menu: return "메뉴";
    case Action::Cancel: return "취소";
    case Action::Timer: return "1초 기다림";
    case Action::Reset: return "초기화";
    case Action::Key: break;
    }
    return std::string(1, press.token);
}

std::string explainedKeys(const ExplainedChar& character, const std::optional<Press>& boldKey) {
    std::string keys;
    for (const ExplainedKey& k : character.keys) {
        // The menu key and the pause are named by what they did ("메뉴: 영대", "기다림: a 확정").
        const std::string item = k.key.action == Action::Key
                                     ? htmlEscaped(keyName(k.key)) + " (" + htmlEscaped(k.what) + ")"
                                     : htmlEscaped(k.what);
        if (!keys.empty()) keys += " · ";
        keys += boldKey && k.key == *boldKey ? bold(item) : item;
    }
    return keys;
}

std::string doneMessage(const TargetFigures& f) {
    // A long target is not repeated: the panel shows it above.
    const std::string target = characters(f.target).size() <= kDoneTargetShown ? htmlEscaped(f.target) : "";
    return "<b style='color:#008000'>완료 " + target + "</b>: " + n(f.presses) + "번 눌렀습니다 (가장 짧게 " +
           n(f.shortest) + "번)";
}

std::string hintMessage(const Press& next) {
    if (next.action == Action::Timer) return "힌트: 같은 키의 다음 글자이므로 <b>1초</b> 기다리세요";
    if (next.action == Action::Cancel) return "힌트: 먼저 <b>취소</b> 키로 틀린 키를 지우세요";
    return "힌트: 다음 키는 " + bold(htmlEscaped(keyName(next)));
}

std::string showMeMessage(std::string_view target, const std::vector<Press>& presses) {
    return std::string(texts::kShowMe) + ": " + htmlEscaped(target) + " = " + htmlEscaped(writeScript(presses));
}

std::string counterText(const PracticeRun& run) {
    const std::size_t all = run.figures().size();
    if (run.finished()) return n(static_cast<long long>(all)) + " / " + n(static_cast<long long>(all)) + " 마침";
    return "목표 " + n(static_cast<long long>(run.index() + 1)) + " / " + n(static_cast<long long>(all));
}

std::string targetHtml(const PracticeRun& run, std::size_t typed) {
    if (run.finished()) return std::string("<span style='color:#008000'>") + texts::kLessonFinished + "</span>";
    const std::vector<std::string_view> chars = characters(run.current().target);
    typed = std::min(typed, chars.size());
    const std::size_t from = typed > kBefore ? typed - kBefore : 0;
    return (from > 0 ? "…" : "") + std::string("<span style='color:#008000'>") +
           htmlEscaped(joined(chars, from, typed - from)) + "</span>" + htmlEscaped(joined(chars, typed, kAfter)) +
           (typed + kAfter < chars.size() ? "…" : "");
}

std::string figuresText(const PracticeRun& run) {
    std::string text;
    if (!run.finished()) {
        const TargetFigures& f = run.current();
        text = "이 목표: 누름 " + n(f.presses) + " (가장 짧게 " + n(f.shortest) + "), 틀림 " + n(f.errors) + ", 힌트 " +
               n(f.hints) + "\n";
    }
    const RunTotals t = totals(run.figures());
    const double chars = std::max(1, t.characters);
    return text + "이 과: " + n(t.done) + "/" + n(t.targets) + " 마침, 타/분 " +
           fixed(charsPerMinute(t.characters, t.seconds), 0) + ", 글자당 누름 " +
           fixed(t.presses / chars, 2) + " (가장 짧게 " + fixed(t.shortest / chars, 2) + "), 글자당 틀림 " +
           fixed(t.errors / chars, 2) + ", 힌트 " + n(t.hints);
}

std::string WrongKeyExplainer::message(PracticeRun& run, const Position& before, const Press& pressed) {
    const std::optional<Press> right = run.nextKey(before);
    const std::string wrong = "<b style='color:#c00000'>" + htmlEscaped(keyName(pressed)) + "</b> 키는 틀렸습니다. ";
    if (!right) return wrong + "먼저 <b>취소</b> 키로 틀린 키를 지우세요.";
    // The explained form of the character the phone is at, made from it and the characters next
    // to it (the one before, whose end its first key may be, and two after): the whole of a long
    // target would cost this press tens of milliseconds.
    const std::size_t at = run.characterAt(before);
    const std::size_t from = at > 0 ? at - 1 : 0;
    if (target_ != run.index() || from_ != from) {
        explained_ = explain(joined(characters(run.current().target), from, kExplainedChars), Language::Korean);
        target_ = run.index();
        from_ = from;
    }
    std::string why;
    if (at - from < explained_.size()) {
        const ExplainedChar& character = explained_[at - from];
        why = "<br>" + htmlEscaped(character.character) + " = " + explainedKeys(character, right);
        if (!character.taughtForm.empty()) why += "<br>" + std::string(texts::kTaughtForm) + ": " + htmlEscaped(character.taughtForm);
    }
    return wrong + "맞는 키는 " + bold(htmlEscaped(keyName(*right))) + "." + why + "<br><b>취소</b> 키로 고치세요.";
}

}  // namespace kp::practice
