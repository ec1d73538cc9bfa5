// The explained form of a text: the shortest script, replayed on the engine, with each press put
// in words from what the engine did (the triple, the stage, the rule code, the text it committed)
// and given to the character it worked on; beside it the form the help notebook teaches, built
// from the jamo tables and checked on the engine key by key.

#include <algorithm>
#include <mutex>
#include <optional>

#include "codes/euckr.h"
#include "codes/ks_x_1001.h"
#include "codes/unicode_jamo.h"
#include "engine/headless_host.h"
#include "hangul/jamo.h"
#include "howto/explain.h"
#include "howto/key_search.h"
#include "howto/text_input.h"
#include "howto/typeable.h"

namespace kp {
namespace {

// The words of an explanation, one table per language. "{}" stands for the text a word is about.
struct Words {
    const char* space;            // a space typed, by name
    const char* ends;             // a press that committed the syllable before it
    const char* final;            // a final consonant, or a final that became a double final
    const char* drops;            // a press that discarded the syllable in progress
    const char* noSyllableToEnd;  // "*" with nothing in progress
    const char* nothing;          // a press that changed nothing
    const char* menu;             // the menu key: the mode it chose
    const char* stays;            // a character committed by a mode change or the pause
    const char* pause;            // waiting for the English commit timer
    const char* cancel;
    const char* reset;
    const char* joinsVowels;      // "#" before the key of a second vowel
    const char* shiftsInitial;    // "#" before a consonant key, as an initial
    const char* shiftsFinal;      // "#" before a consonant key, as a final
    const char* shift;            // "#" for anything else
};

constexpr Words kEnglish = {
    .space = "space",
    .ends = "ends {}",
    .final = "final {}",
    .drops = "drops {}",
    .noSyllableToEnd = "no syllable to end",
    .nothing = "nothing",
    .menu = "menu: {}",
    .stays = "{} stays",
    .pause = "pause",
    .cancel = "cancel",
    .reset = "reset",
    .joinsVowels = "joins the vowels",
    .shiftsInitial = "shifts the initial",
    .shiftsFinal = "shifts the final",
    .shift = "shift",
};

constexpr Words kKorean = {
    .space = "빈칸",
    .ends = "{} 완성",
    .final = "받침 {}",
    .drops = "{} 지움",
    .noSyllableToEnd = "끝낼 글자 없음",
    .nothing = "바뀐 것 없음",
    .menu = "메뉴: {}",
    .stays = "{} 확정",
    .pause = "기다림",
    .cancel = "취소",
    .reset = "초기화",
    .joinsVowels = "모음 합성",
    .shiftsInitial = "초성 시프트",
    .shiftsFinal = "받침 시프트",
    .shift = "시프트",
};

const Words& wordsOf(Language language) { return language == Language::Korean ? kKorean : kEnglish; }

// A word with the text it is about in the place of "{}".
std::string fill(const char* pattern, const std::string& about) {
    std::string out = pattern;
    if (const auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, about);
    return out;
}

std::string utf8Of(char32_t c) {
    std::string out;
    if (c) appendUtf8(out, c);
    return out;
}
std::string initialName(jamo::Index cho) { return eucKrToUtf8(jamo::compatibilityJamo(cho)); }
std::string vowelName(jamo::Index jung) { return jung >= 0 && jung < 32 ? utf8Of(compatibilityOfV(kVOfJung[jung])) : ""; }
std::string finalName(jamo::Index jong) { return jong >= 0 && jong < 32 ? utf8Of(compatibilityOfT(kTOfJong[jong])) : ""; }

// A text as a learner reads it: a space by name.
std::string nameOf(std::string_view euc, const Words& w) { return euc == " " ? w.space : eucKrToUtf8(euc); }

// What a press did to the character it worked on.
enum class Kind { Other, Initial, Vowel, Compound, Final, DoubleFinal, Shift };

struct Step {
    Press press;
    State before, after;
    std::string committed;  // EUC-KR, committed by this press
    std::string pendingBefore, pendingAfter;
    std::string modeLabel;  // EUC-KR, after the press
};

struct Described {
    std::string what;
    Kind kind = Kind::Other;
};

Described describeHangul(const Step& s, const Words& w) {
    Described d;
    std::string prefix;
    if (!s.committed.empty()) {
        prefix = s.committed == " " ? std::string(w.space) : fill(w.ends, nameOf(s.committed, w));
    }
    // The triple the press started from: empty when it committed the syllable first.
    State from = s.before;
    if (!s.committed.empty()) from.cho = jamo::kChoFill, from.jung = jamo::kJungFill, from.jong = jamo::kJongFill;
    const jamo::KeyJamo& keys = jamo::keyJamo(s.press.key);
    std::string part;
    if (s.after.cho != from.cho && s.after.cho != jamo::kChoFill) {
        part = initialName(s.after.cho), d.kind = Kind::Initial;
    } else if (s.after.jung != from.jung && s.after.jung != jamo::kJungFill) {
        if (from.jung == jamo::kJungFill || keys.vowel == s.after.jung) part = vowelName(s.after.jung), d.kind = Kind::Vowel;
        else part = vowelName(keys.vowel) + " → " + vowelName(s.after.jung), d.kind = Kind::Compound;
    } else if (s.after.jong != from.jong && s.after.jong != jamo::kJongFill) {
        if (from.jong == jamo::kJongFill) part = fill(w.final, finalName(s.after.jong)), d.kind = Kind::Final;
        else part = fill(w.final, finalName(from.jong) + " → " + finalName(s.after.jong)), d.kind = Kind::DoubleFinal;
    } else if (s.press.key == kHashKey) {
        part = "#", d.kind = Kind::Shift;  // worded once the next key shows what it shifted
    } else if (s.committed.empty() && !s.pendingBefore.empty() && s.pendingAfter.empty()) {
        part = fill(w.drops, eucKrToUtf8(s.pendingBefore));
    } else if (s.press.key == kStarKey && s.committed.empty()) {
        part = w.noSyllableToEnd;
    }
    if (prefix.empty()) d.what = part.empty() ? w.nothing : part;
    else d.what = part.empty() ? prefix : prefix + ", " + part;
    return d;
}

Described describe(const Step& s, const Words& w) {
    switch (s.press.action) {
    case Action::Menu:
        return {fill(w.menu, eucKrToUtf8(s.modeLabel)) + (s.committed.empty() ? "" : ", " + fill(w.stays, nameOf(s.committed, w))),
                Kind::Other};
    case Action::Timer:
        return {s.committed.empty() ? std::string(w.pause) : w.pause + (": " + fill(w.stays, nameOf(s.committed, w))),
                Kind::Other};
    case Action::Cancel: return {w.cancel, Kind::Other};
    case Action::Reset: return {w.reset, Kind::Other};
    case Action::Key: break;
    }
    if (s.before.mode == Mode::Hangul) return describeHangul(s, w);
    // Number and English modes: the text itself says what the key did.
    std::string what;
    if (!s.committed.empty() && !s.pendingBefore.empty() && s.committed == s.pendingBefore && !s.pendingAfter.empty())
        what = fill(w.stays, nameOf(s.committed, w)) + ", " + nameOf(s.pendingAfter, w);
    else if (!s.pendingAfter.empty() && !s.pendingBefore.empty() && s.committed.empty())
        what = nameOf(s.pendingBefore, w) + " → " + nameOf(s.pendingAfter, w);
    else if (!s.pendingAfter.empty() || !s.committed.empty())
        what = nameOf(s.committed + s.pendingAfter, w);
    else
        what = w.nothing;
    return {what, Kind::Other};
}

// The EUC-KR characters of a typeable text and the script a search finds for it.
struct Found {
    std::vector<std::string> chars;
    std::vector<Press> presses;
};

std::string replay(const std::vector<Press>& presses, std::optional<std::size_t> skip = std::nullopt) {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    for (std::size_t i = 0; i < presses.size(); ++i)
        if (i != skip) play(engine, host, presses[i]);
    return std::string(engine.displayText());
}

// The keys of a jamo as the help teaches them.
std::vector<char> initialKeys(jamo::Index cho) {
    for (KeyCode k = 1; k <= kZeroKey; ++k) {
        const char token = pressOf(k == kZeroKey ? '0' : static_cast<char>('0' + k))->token;
        if (jamo::keyJamo(k).plainInitial == cho) return {token};
        if (jamo::keyJamo(k).shiftedInitial == cho) return {'#', token};
    }
    return {};
}
char tokenOf(KeyCode k) { return k == kZeroKey ? '0' : static_cast<char>('0' + k); }

std::vector<char> vowelKeys(jamo::Index jung) {
    for (KeyCode k = 1; k <= kZeroKey; ++k)
        if (jamo::keyJamo(k).vowel == jung) return {tokenOf(k)};
    for (const jamo::VowelCompound& c : jamo::kVowelCompounds) {
        if (c.result != jung) continue;
        std::vector<char> keys = vowelKeys(c.first);
        if (keys.size() == 1) keys.push_back('#');  // "#" joins a second vowel to a simple one
        keys.push_back(tokenOf(c.key));
        return keys;
    }
    return {};
}

std::vector<char> finalKeys(jamo::Index jong) {
    if (jong == jamo::kJongFill) return {};
    for (KeyCode k = 1; k <= kZeroKey; ++k) {
        if (jamo::keyJamo(k).plainFinal == jong) return {tokenOf(k)};
        if (jamo::keyJamo(k).shiftedFinal == jong) return {'#', tokenOf(k)};
    }
    for (const jamo::DoubleFinal& d : jamo::kDoubleFinals)
        if (d.result == jong) {
            std::vector<char> keys = finalKeys(d.first);
            keys.push_back(tokenOf(d.key));
            return keys;
        }
    for (const jamo::DoubleFinal& d : jamo::kShiftedSecondFinals)
        if (d.result == jong) {
            std::vector<char> keys = finalKeys(d.first);
            keys.push_back('#');
            keys.push_back(tokenOf(d.key));
            return keys;
        }
    return {};
}

// The help's keys for a KS X 1001 syllable, without the closing "*"; empty for anything else.
std::vector<char> syllableKeys(const std::string& euc) {
    if (euc.size() != 2) return {};
    const auto hi = static_cast<unsigned char>(euc[0]), lo = static_cast<unsigned char>(euc[1]);
    if (!ks::isSyllable(hi, lo)) return {};
    const int s = static_cast<int>(unicodeOfEucKr(hi, lo) - kSyllableBase);
    const int l = s / (kUnicodeVowels * kUnicodeFinals), v = s / kUnicodeFinals % kUnicodeVowels, t = s % kUnicodeFinals;
    std::vector<char> keys = initialKeys(kChoOfL[static_cast<std::size_t>(l)]);
    for (const auto& part : {vowelKeys(kJungOfV[static_cast<std::size_t>(v)]), finalKeys(kJongOfT[static_cast<std::size_t>(t)])})
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// "#" is worded by what the key after it made.
void nameShifts(std::vector<Described>& described, const Words& w) {
    for (std::size_t i = 0; i < described.size(); ++i) {
        if (described[i].kind != Kind::Shift) continue;
        const Kind next = i + 1 < described.size() ? described[i + 1].kind : Kind::Other;
        std::string& what = described[i].what;
        const std::string word = next == Kind::Compound ? w.joinsVowels
                                 : next == Kind::Initial ? w.shiftsInitial
                                 : next == Kind::Final || next == Kind::DoubleFinal ? w.shiftsFinal
                                                                                    : w.shift;
        const auto hash = what.rfind('#');
        what.replace(hash, 1, word);
    }
}

std::string joined(const std::vector<Press>& presses) { return writeScript(presses); }

}  // namespace

namespace {

// A text explained: the rows of the shortest script and the help's form, key by key.
struct Analysis {
    std::vector<ExplainedChar> rows;
    std::vector<TaughtKey> taught;
};

Analysis analyse(std::string_view utf8, Language language) {
    const Words& w = wordsOf(language);
    const std::optional<std::string> text = typeableText(utf8);
    if (!text || text->empty()) return {};
    const KeySearchResult found = [&] {
        // The shared search, which keeps what it has learnt: a fresh one costs even a short text
        // several milliseconds.
        SharedSearch& shared = sharedSearch();
        const std::lock_guard<std::mutex> hold(shared.lock);
        return shared.search.keysForEucKr(*text);
    }();
    if (found.error) return {};
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text->size(); i += chars.back().size())
        chars.push_back(text->substr(i, static_cast<unsigned char>((*text)[i]) >= 0x80 ? 2 : 1));

    std::vector<ExplainedChar> rows(chars.size());
    std::vector<std::vector<Press>> pressesOf(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) rows[i].character = eucKrToUtf8(chars[i]);

    // Replay, giving each press to the character it worked on: the one in progress after it, or
    // the one it committed when nothing is in progress after it.
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    std::size_t committedChars = 0;
    std::vector<Described> described;
    std::vector<std::size_t> owner;
    for (const Press& press : found.presses) {
        Step step{press, engine.state(), {}, {}, std::string(engine.text().pending()), {}, {}};
        const std::size_t committedBefore = engine.text().committed().size();
        play(engine, host, press);
        step.after = engine.state();
        step.committed = std::string(engine.text().committed().substr(committedBefore));
        step.pendingAfter = std::string(engine.text().pending());
        step.modeLabel = host.modeLabel;
        const std::size_t newly = countChars(step.committed);
        committedChars += newly;
        std::size_t index = committedChars;
        if (step.pendingAfter.empty() && newly > 0) index = committedChars - 1;
        index = std::min(index, chars.size() - 1);
        described.push_back(describe(step, w));
        owner.push_back(index);
        pressesOf[index].push_back(press);
    }
    nameShifts(described, w);
    for (std::size_t i = 0; i < described.size(); ++i)
        rows[owner[i]].keys.push_back(ExplainedKey{found.presses[i], described[i].what});

    // The help's form: each syllable's jamo keys, "#" before a second vowel and a shifted
    // consonant, and "*" when another Hangul character follows; the other presses as found.
    std::vector<Press> taught;
    std::vector<std::size_t> taughtOwner;
    const auto add = [&](const Press& p, std::size_t i) {
        taught.push_back(p);
        taughtOwner.push_back(i);
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::vector<char> keys = syllableKeys(chars[i]);
        for (const Press& p : pressesOf[i]) {
            if (!keys.empty() && p.action == Action::Key) break;  // the syllable's own keys follow
            add(p, i);
        }
        for (char k : keys) add(*pressOf(k), i);
        // The help closes a syllable with "*" before the next Hangul character, and wherever the
        // shortest script does.
        const bool closed = !pressesOf[i].empty() && pressesOf[i].back().token == '*';
        if (!keys.empty() && (closed || (i + 1 < chars.size() && initialOf(chars[i + 1]) >= 0))) add(*pressOf('*'), i);
    }
    Analysis out;
    const std::string typed = replay(found.presses);
    if (replay(taught) == typed) {
        std::vector<std::string> forms(chars.size());
        for (std::size_t j = 0; j < taught.size(); ++j) {
            const bool optional =
                (taught[j].token == '#' || taught[j].token == '*') && replay(taught, j) == typed;
            out.taught.push_back(TaughtKey{taught[j], optional, taughtOwner[j]});
            std::string token(1, taught[j].token);
            if (optional) token = "(" + token + ")";
            std::string& form = forms[taughtOwner[j]];
            if (!form.empty()) form += ' ';
            form += token;
        }
        for (std::size_t i = 0; i < chars.size(); ++i)
            if (forms[i] != joined(pressesOf[i])) rows[i].taughtForm = forms[i];
    } else {
        // No form of the help's types this text: the shortest stands for it.
        for (std::size_t i = 0; i < found.presses.size(); ++i) out.taught.push_back(TaughtKey{found.presses[i], false, owner[i]});
    }
    out.rows = std::move(rows);
    return out;
}

}  // namespace

std::vector<ExplainedChar> explain(std::string_view utf8) { return explain(utf8, Language::English); }

std::vector<ExplainedChar> explain(std::string_view utf8, Language language) { return analyse(utf8, language).rows; }

std::vector<TaughtKey> taughtForm(std::string_view utf8) { return analyse(utf8, Language::English).taught; }

std::string describePress(const Position& before, const Press& press, Language language) {
    if (before.pendingBytes > before.text.size()) return {};
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    host.timerRunning = before.timerRunning;
    const std::string pending = before.text.substr(before.text.size() - before.pendingBytes);
    engine.restore(before.state, pending);
    Step step{press, engine.state(), {}, {}, pending, {}, {}};
    play(engine, host, press);
    step.after = engine.state();
    step.committed = std::string(engine.text().committed());
    step.pendingAfter = std::string(engine.text().pending());
    step.modeLabel = host.modeLabel;
    std::vector<Described> described{describe(step, wordsOf(language))};
    if (press.token == '#') return language == Language::Korean ? "시프트" : "shift";
    return described.front().what;
}

}  // namespace kp
