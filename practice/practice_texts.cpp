/*
 * Turns a PracticeRun's state and figures into what the panel says: small HTML messages for slips,
 * hints and finished targets, the target line with its typed part, the figure lines, and a
 * tab-separated plain-text report. Each function reads the run only through its const accessors
 * and never changes it. The helpers split UTF-8 into code points and escape text before it goes
 * into markup. To explain a shortcut, `wouldBeSyllable` replays presses on a fresh headless engine
 * and asks what syllable one more key would finish.
 */
#include "practice/practice_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "codes/euckr.h"
#include "codes/unicode_jamo.h"
#include "engine/headless_host.h"
#include "hangul/jamo.h"
#include "howto/explain.h"

namespace kp::practice {
namespace {

// Measured in code points through `characters`, not in bytes.
constexpr std::size_t kDoneTargetShown = 20;  // a target done is named in the message up to this length
// `targetHtml` shows at most this many typed characters before the typing point and this many
// untyped ones after it.
constexpr std::size_t kBefore = 4, kAfter = 18;  // the window onto a long target: two lines of the panel

// The characters (code points) of a UTF-8 text.
std::vector<std::string_view> characters(std::string_view utf8) {
    // A code point starts at any byte and takes every following continuation byte (10xxxxxx).
    // Empty input gives no pieces. The views point into `utf8`, so it must outlive the result.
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
    // The end is clipped to the text, so a `from` past the end gives an empty string.
    for (std::size_t i = from; i < std::min(chars.size(), from + count); ++i) out += chars[i];
    return out;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string bold(std::string_view html) { return "<b>" + std::string(html) + "</b>"; }
// Short name because the messages below concatenate many numbers.
std::string n(long long value) { return std::to_string(value); }

}  // namespace

std::string htmlEscaped(std::string_view utf8) {
    std::string out;
    // Escaping byte by byte is enough for UTF-8: no byte of a multibyte sequence equals one of
    // these ASCII characters.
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

// Zero, negative values and NaN all give 10. For example, fastest 37 tries 10 and 20, then returns
// 50; fastest 120 returns 200.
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
    // Only `Action::Key` reaches here: its name is its one-character token.
    return std::string(1, press.token);
}

std::string explainedKeys(const ExplainedChar& character, const std::optional<Press>& boldKey) {
    std::string keys;
    // Items are joined with " · ". The bold test compares whole presses, so every key equal to
    // `boldKey` is bolded, not just the first.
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

std::string explainedTable(std::string_view utf8) {
    std::string rows;
    for (const ExplainedChar& c : explain(utf8, Language::Korean)) {
        rows += "<tr><td><b>" + htmlEscaped(c.character) + "</b></td><td>" + explainedKeys(c);
        if (!c.taughtForm.empty())
            rows += "<br><span style='color:#555'>" + std::string(texts::kTaughtForm) + ": " + htmlEscaped(c.taughtForm) + "</span>";
        rows += "</td></tr>";
    }
    // With no rows, the empty string is returned without a table around it.
    return rows.empty() ? rows : "<table cellspacing='0' cellpadding='2'>" + rows + "</table>";
}

std::string doneMessage(const TargetFigures& f) {
    // A long target is not repeated: the panel shows it above.
    const std::string target = characters(f.target).size() <= kDoneTargetShown ? htmlEscaped(f.target) : "";
    std::string out = "<b style='color:#008000'>완료 " + target + "</b>: " + n(f.presses) + "번 눌렀습니다 (규칙대로 " +
                      n(f.taught) + "번";
    // The shortest is shown only when strictly fewer than the help's form.
    if (f.shortest < f.taught) out += ", 지름길 " + n(f.shortest) + "번";
    return out + "), 정확도 " + n(f.accuracyPercent()) + "%";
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
    // While running, the counter is 1-based (index 0 shows "목표 1 / N"); once finished, both sides
    // are the target count.
    if (run.finished()) return n(static_cast<long long>(all)) + " / " + n(static_cast<long long>(all)) + " 마침";
    return "목표 " + n(static_cast<long long>(run.index() + 1)) + " / " + n(static_cast<long long>(all));
}

std::string targetHtml(const PracticeRun& run, std::size_t typed) {
    if (run.finished()) return std::string("<span style='color:#008000'>") + texts::kLessonFinished + "</span>";
    const std::vector<std::string_view> chars = characters(run.current().target);
    // Clipping keeps `typed - from` and the untyped window inside the target.
    typed = std::min(typed, chars.size());
    // For example, 30 characters with 10 typed: from = 6, characters 6 to 9 are green, 10 to 27
    // follow, and ellipses go on both sides because 28 < 30.
    const std::size_t from = typed > kBefore ? typed - kBefore : 0;
    return (from > 0 ? "…" : "") + std::string("<span style='color:#008000'>") +
           htmlEscaped(joined(chars, from, typed - from)) + "</span>" + htmlEscaped(joined(chars, typed, kAfter)) +
           (typed + kAfter < chars.size() ? "…" : "");
}

namespace {

// "N번" or, from fewer than two presses, no speed at all.
std::string speed(int count, int presses, double seconds) {
    // A dash stands in when there are fewer than two presses or no elapsed time, so one press does
    // not show a speed.
    return presses >= 2 && seconds > 0 ? fixed(perMinute(count, seconds), 0) : "—";
}

// The particle after a key's name: 이 after a digit read with a final consonant (일 삼 육 칠 팔 영).
const char* subjectParticle(char token) {
    switch (token) {
    // These digits' Korean readings end in a vowel, so they take 가. Every other token, * and #
    // included, takes 이.
    case '2': case '4': case '5': case '9': return "가";
    default: return "이";
    }
}

// The syllable that the key after `presses` would make as a final of the syllable in progress,
// were the phone to have it (U+0000 when it cannot be one).
char32_t wouldBeSyllable(const std::vector<Press>& presses, KeyCode key) {
    // Each call builds and resets its own engine, so earlier calls or the panel's phone cannot
    // change the answer.
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    engine.resetButton();
    for (const Press& p : presses) play(engine, host, p);
    const State& s = engine.state();
    // There is no syllable unless the phone is in Hangul mode with both an initial and a medial,
    // and the key is a digit key from 1 to kZeroKey.
    if (s.mode != Mode::Hangul || s.cho == jamo::kChoFill || s.jung == jamo::kJungFill || key < 1 || key > kZeroKey)
        return 0;
    // With no final yet, the key's own final is used. Otherwise the existing final is combined
    // with the key through the double-finals table, which may fail with kNone.
    const jamo::Index jong = s.jong == jamo::kJongFill ? jamo::keyJamo(key).plainFinal
                                                       : jamo::combineFinal(jamo::kDoubleFinals, s.jong, key);
    if (jong == jamo::kNone || jong == jamo::kJongFill) return 0;
    // A Johab code is assembled with the high bit set, the initial in bits 10–14, the medial in
    // 5–9 and the final in 0–4, then converted to Unicode.
    return unicodeOfJohab(static_cast<std::uint16_t>(0x8000 | (s.cho << 10) | (s.jung << 5) | jong));
}

// Keys of the help's form, optional ones in parentheses.
std::string keysOf(const std::vector<TaughtKey>& keys) {
    std::string out;
    for (const TaughtKey& k : keys) {
        const std::string name = keyName(k.key);
        if (!out.empty()) out += ' ';
        out += k.optional ? "(" + name + ")" : name;
    }
    return out;
}

}  // namespace

std::string taughtKeys(const std::vector<TaughtKey>& taught, std::size_t character) {
    std::vector<TaughtKey> keys;
    // Keeps only the keys of the given character. A character index with no keys gives an empty
    // string.
    std::copy_if(taught.begin(), taught.end(), std::back_inserter(keys), [&](const TaughtKey& k) { return k.character == character; });
    return keysOf(keys);
}

std::string shortcutReason(const std::vector<TaughtKey>& taught) {
    std::vector<Press> before;
    // `before` gains each key in the loop's increment, after the body (even after `continue`). So
    // at step j it holds every key before j, optional ones included.
    for (std::size_t j = 0; j < taught.size(); before.push_back(taught[j++].key)) {
        if (!taught[j].optional) continue;
        // The key that follows the optional one in the help's form.
        std::size_t next = j + 1;
        while (next < taught.size() && taught[next].optional) ++next;
        // An optional key at the end, or one followed by a menu key, cancel or pause, has no
        // syllable to reason about. The loop moves on to the next optional key.
        if (next >= taught.size() || taught[next].key.action != Action::Key) continue;
        const Press& key = taught[next].key;
        const char32_t would = wouldBeSyllable(before, key.key);
        std::string syllable;
        if (would) appendUtf8(syllable, would);
        // "Missing" means the syllable exists in Unicode but has no EUC-KR code, so the phone
        // cannot make it. That is why the shorter way works.
        const bool missing = !syllable.empty() && eucKrOfUnicode(would).empty();
        const std::string k(1, key.token);
        if (missing && taught[j].key.token == '*')
            return syllable + "은 없는 글자라 " + k + subjectParticle(key.token) + " 바로 다음 글자를 시작합니다";
        if (missing && taught[j].key.token == '#')
            return syllable + "은 없는 글자라 # 없이도 " + k + subjectParticle(key.token) + " 모음을 합칩니다";
        // This returns at the first optional key that has a following key press; later optional
        // keys are not examined.
        return "괄호 안의 " + keyName(taught[j].key) + " 없이도 같은 글자가 됩니다";
    }
    return {};
}

std::string yardsticks(const TargetFigures& f, const std::vector<TaughtKey>& taught) {
    std::string out = "규칙대로 " + n(f.taught) + "번";
    if (f.shortest < f.taught) {
        out += ", 지름길 " + n(f.shortest) + "번";
        if (const std::string why = shortcutReason(taught); !why.empty()) out += ": " + why;
    }
    return out;
}

std::string slipMessage(const PracticeRun& run, const OffTheWay& off) {
    const Slip& slip = off.slip;
    const std::string pressed = keyName(slip.pressed), expected = keyName(slip.expected);
    const auto named = [&](const Press& p, const std::string& name) {
        // Only key presses get a description from `describePress`; the name alone is used when the
        // description is empty or repeats it.
        const std::string what = p.action == Action::Key ? describePress(off.before, p, Language::Korean) : "";
        return htmlEscaped(what.empty() || what == name ? name : name + " (" + what + ")");
    };
    std::string out = "<b style='color:#c00000'>" + named(slip.pressed, pressed) + "</b> 대신 <b>" +
                      named(slip.expected, expected) + "</b>";
    // Both branches of the conditional are lvalues, so the views from `characters` point into the
    // run's target or this static string, never into a temporary.
    static const std::string none;
    const std::vector<std::string_view> chars = characters(run.finished() ? none : run.current().target);
    // A finished run gives no characters, so no per-character lines are added.
    if (slip.character < chars.size()) {
        const std::string keys = taughtKeys(run.taught(), slip.character);
        if (!keys.empty()) out += "<br>" + htmlEscaped(std::string(chars[slip.character])) + " = " + htmlEscaped(keys);
    }
    std::string back;
    if (off.cancelsBack > 0) back = "<b>취소</b> " + n(off.cancelsBack) + "번";
    if (!off.finishedAs.empty() && slip.character < chars.size()) {
        out += "<br>" + htmlEscaped(off.finishedAs) + "에서 글자가 끝났습니다 (목표는 " +
               htmlEscaped(std::string(chars[slip.character])) + ").";
        // The full fix (cancels, then the finishing keys) is given only when both are known.
        // Otherwise the message falls back to the cancel count, and then to a plain cancel
        // instruction.
        if (!back.empty() && !off.recover.empty())
            return out + " 고치려면 " + back + ", 그다음 <b>" + htmlEscaped(keysOf(off.recover)) + "</b>";
    }
    if (!back.empty()) return out + "<br>" + back + "이면 돌아갑니다.";
    return out + "<br><b>취소</b> 키로 틀린 키를 지우세요.";
}

std::string targetFiguresText(const PracticeRun& run) {
    if (run.finished()) return "";
    const TargetFigures& f = run.current();
    // Plain text: the target and the lesson data are not escaped here.
    return "이 목표: 누름 " + n(f.presses) + " (" + yardsticks(f, run.taught()) + "), 틀림 " + n(f.errors) + ", 힌트 " + n(f.hints);
}

std::vector<Figure> lessonFigures(const PracticeRun& run) {
    const RunTotals t = totals(run.figures());
    return {{"마침", n(t.done) + "/" + n(t.targets)},
            {"타/분", speed(t.presses, t.presses, t.seconds)},
            {"글자/분", speed(t.characters, t.presses, t.seconds)},
            {"정확도", t.presses > 0 ? n(t.accuracyPercent()) + "%" : std::string("—")},
            {"틀림", n(t.errors)},
            {"힌트", n(t.hints)}};
}

std::string figuresText(const PracticeRun& run) {
    const std::string target = targetFiguresText(run);
    std::string text = target.empty() ? "" : target + "\n";
    text += "이 과:";
    for (const Figure& f : lessonFigures(run))
        text += (f.label == "마침" ? " " + f.value + " " + f.label : ", " + f.label + " " + f.value);
    return text;
}

std::string practiceReport(const PracticeRun& run) {
    std::string out;
    for (const TargetFigures& f : run.figures()) {
        // The target is written raw, not escaped, one tab-separated line per target.
        out += f.target + "\tpresses=" + n(f.presses) + "\tshortest=" + n(f.shortest) + "\terrors=" + n(f.errors) +
               "\thints=" + n(f.hints) + "\tdone=" + (f.done ? "yes" : "no") + "\ttaught=" + n(f.taught) +
               "\taccuracy=" + n(f.accuracyPercent()) + "\n";
    }
    for (const Slip& s : run.slips())
        out += "slip\t" + run.figures()[s.target].target + "\t" + n(static_cast<long long>(s.character)) +
               "\tpressed=" + std::string(1, s.pressed.token) + "\texpected=" + std::string(1, s.expected.token) + "\n";
    const RunTotals t = totals(run.figures());
    return out + "summary\ttargets=" + n(t.targets) + "\tdone=" + n(t.done) + "\tpresses=" + n(t.presses) +
           "\tshortest=" + n(t.shortest) + "\terrors=" + n(t.errors) + "\ttaught=" + n(t.taught) +
           "\taccuracy=" + n(t.accuracyPercent()) + "\n";
}

}  // namespace kp::practice
