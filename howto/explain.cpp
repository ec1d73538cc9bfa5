// The explained form of a text: the shortest script, replayed on the engine, with each press put
// in words from what the engine did (the triple, the stage, the rule code, the text it committed)
// and given to the character it worked on; beside it the form the help notebook teaches, built
// from the jamo tables and checked on the engine key by key.

#include <algorithm>
#include <deque>
#include <limits>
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

std::string joined(const std::vector<Press>& presses) { return writeScript(presses); }

// A phone for explaining: of the host only what the explanation reads (the mode label, the
// timer), nothing of the display, which would grow with a long line.
struct ExplainHost : Host {
    void updateDisplay(const DisplayUpdate&) override {}
    void setTextColour(TextColour) override {}
    void setModeLabel(std::string_view eucKr) override { modeLabel = eucKr; }
    void setSymbolListVisible(bool) override {}
    void startTimer() override { timerRunning = true; }
    void stopTimer() override { timerRunning = false; }
    std::string modeLabel;
    bool timerRunning = false;
};

// Where the engine stands, without what it has committed.
struct Snapshot {
    State state;
    std::string pending;  // EUC-KR
    bool timer = false;
};

// An engine after a reset, or (with a snapshot) where the snapshot was taken, nothing committed.
struct Phone {
    ExplainHost host;
    Engine engine{host};
    explicit Phone(const std::optional<Snapshot>& from) {
        engine.init();
        if (!from) return;
        engine.restore(from->state, from->pending);
        host.timerRunning = from->timer;
    }
    void press(const Press& p) { play(engine, host, p); }
    Snapshot snapshot() const { return {engine.state(), std::string(engine.text().pending()), host.timerRunning}; }
    std::string_view display() const { return engine.displayText(); }
    std::string_view committed() const { return engine.text().committed(); }
};

// Two engines that went the same way since the same start: from here on each press does the same to both.
// A state as far as it can change what later presses do: the count of "*" presses is only ever
// compared with two, and the multi-tap count is read in the English modes alone, which every way
// in sets to 0 (from Hangul mode only through symbol mode).
State behaviourOf(State s) {
    s.starcount = std::min<std::int16_t>(s.starcount, 2);
    if (!isEnglish(s.mode)) s.tap = 0;
    return s;
}
bool sameEngine(const Phone& a, const Phone& b) {
    return behaviourOf(a.engine.state()) == behaviourOf(b.engine.state()) && a.display() == b.display() && a.committed().size() == b.committed().size() &&
           a.host.timerRunning == b.host.timerRunning;
}

// Committed text is only ever added to (but by the cancel key and reset): once neither engine's
// committed text begins with the other's, they can never show the same again.
bool parted(const Phone& a, const Phone& b) {
    const std::string_view x = a.committed(), y = b.committed();
    const std::size_t n = std::min(x.size(), y.size());
    return x.substr(0, n) != y.substr(0, n);
}

bool undoes(const Press& p) { return p.action == Action::Cancel || p.action == Action::Reset; }

}  // namespace

struct ExplainStream::Impl {
    // A press of the script as found, with its words and the character it belongs to (counted
    // from the line's start).
    struct Found {
        Press press;
        Described described;
        std::size_t owner;
    };
    // The committed text the replay keeps before letting it go: only its length is read.
    static constexpr std::size_t kKeepCommitted = std::size_t{64} << 10;

    Impl(Language language, Rows rows, std::size_t blockChars) : w(wordsOf(language)), rows(std::move(rows)), blockChars(blockChars) {}

    // Gives the press to the character it worked on: the one in progress after it, or the one it
    // committed when nothing is in progress after it. A press of a character beyond the block
    // ends the block.
    void take(const Press& press) {
        Engine& engine = phone->engine;
        const Snapshot before = phone->snapshot();
        Step step{press, engine.state(), {}, {}, before.pending, {}, {}};
        const std::size_t committedBefore = engine.text().committed().size();
        phone->press(press);
        step.after = engine.state();
        step.committed = std::string(engine.text().committed().substr(committedBefore));
        step.pendingAfter = std::string(engine.text().pending());
        step.modeLabel = phone->host.modeLabel;
        const std::size_t newly = countChars(step.committed);
        committedChars += newly;
        std::size_t owner = committedChars;
        if (step.pendingAfter.empty() && newly > 0) owner = committedChars - 1;
        Found found{press, describe(step, w), owner};
        if (owner - base >= blockChars) {
            endBlock(found.described.kind, false);
            blockStart = before;
        }
        found_.push_back(std::move(found));
        if (engine.text().committed().size() > kKeepCommitted) engine.restore(engine.state(), engine.text().pending());
    }

    // Hands on the rows of the block: its first `blockChars` characters, or all that are left at
    // the line's end. `next` is what the press after the block did ("#" is worded by it).
    void endBlock(Kind next, bool lineEnds) {
        const std::size_t count = lineEnds ? chars.size() : std::min(blockChars, chars.size());
        if (count == 0) return;
        std::vector<ExplainedChar> out(count);
        std::vector<std::vector<Press>> pressesOf(count);
        for (std::size_t i = 0; i < count; ++i) out[i].character = eucKrToUtf8(chars[i]);
        // "#" is worded by what the key after it made.
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (found_[i].described.kind != Kind::Shift) continue;
            const Kind after = i + 1 < found_.size() ? found_[i + 1].described.kind : next;
            std::string& what = found_[i].described.what;
            const std::string word = after == Kind::Compound ? w.joinsVowels
                                     : after == Kind::Initial ? w.shiftsInitial
                                     : after == Kind::Final || after == Kind::DoubleFinal ? w.shiftsFinal
                                                                                          : w.shift;
            what.replace(what.rfind('#'), 1, word);
        }
        for (Found& f : found_) {
            const std::size_t index = std::min(f.owner - base, count - 1);
            out[index].keys.push_back(ExplainedKey{f.press, std::move(f.described.what)});
            pressesOf[index].push_back(f.press);
        }
        teach(out, pressesOf, lineEnds);
        chars.erase(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count));
        base += count;
        rows(out);
        found_.clear();
    }

    // The help's form: each syllable's jamo keys, "#" before a second vowel and a shifted
    // consonant, and "*" when another Hangul character follows; the other presses as found.
    // Given only where the whole block typed so shows what the script shows.
    void teach(std::vector<ExplainedChar>& out, const std::vector<std::vector<Press>>& pressesOf, bool lineEnds) const {
        std::vector<Press> taught;
        std::vector<std::size_t> taughtOwner;
        const auto add = [&](const Press& p, std::size_t i) {
            taught.push_back(p);
            taughtOwner.push_back(i);
        };
        for (std::size_t i = 0; i < out.size(); ++i) {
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
        Phone typed(blockStart), walk(blockStart);
        for (const Found& f : found_) typed.press(f.press);
        for (const Press& p : taught) walk.press(p);
        if (walk.display() != typed.display()) {
            // No form of the help's types this block: the shortest stands for it.
            if (taughtKeys)
                for (const Found& f : found_) taughtKeys->push_back(TaughtKey{f.press, false, std::min(f.owner, base + out.size() - 1)});
            return;
        }
        const Phone& all = walk;  // the taught keys, every one
        std::vector<std::string> forms(out.size());
        Phone before(blockStart);  // the taught keys up to the one looked at
        for (std::size_t j = 0; j < taught.size(); ++j) {
            const bool optional =
                (taught[j].token == '#' || taught[j].token == '*') && mayLeaveOut(taught, j, before, all, lineEnds);
            if (taughtKeys) taughtKeys->push_back(TaughtKey{taught[j], optional, base + taughtOwner[j]});
            std::string token(1, taught[j].token);
            if (optional) token = "(" + token + ")";
            before.press(taught[j]);
            std::string& form = forms[taughtOwner[j]];
            if (!form.empty()) form += ' ';
            form += token;
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            if (forms[i] != joined(pressesOf[i])) out[i].taughtForm = forms[i];
    }

    // Whether the block's taught keys without key `j` leave the engine showing the same: at the
    // line's end the same text, else the engine exactly as with it. `before` stands just before
    // key j; `all` has pressed every key.
    bool mayLeaveOut(const std::vector<Press>& taught, std::size_t j, const Phone& before, const Phone& all, bool lineEnds) const {
        const auto same = [&](const Phone& a, const Phone& b) { return lineEnds ? a.display() == b.display() : sameEngine(a, b); };
        if (std::any_of(taught.begin() + static_cast<std::ptrdiff_t>(j), taught.end(), undoes)) {
            // Keys that take back what was typed need the whole way from the block's start.
            Phone without(blockStart);
            for (std::size_t k = 0; k < taught.size(); ++k)
                if (k != j) without.press(taught[k]);
            return same(without, all);
        }
        // Both from where key j is pressed, side by side until they meet or part.
        const std::optional<Snapshot> at = before.snapshot();
        Phone with(at), without(at);
        with.press(taught[j]);
        for (std::size_t k = j + 1;; ++k) {
            if (sameEngine(with, without)) return true;
            if (parted(with, without)) return false;
            if (k == taught.size()) return same(with, without);
            with.press(taught[k]);
            without.press(taught[k]);
        }
    }

    const Words& w;
    Rows rows;
    std::size_t blockChars;
    std::unique_ptr<Phone> phone = std::make_unique<Phone>(std::nullopt);  // replays the script as found
    std::optional<Snapshot> blockStart;  // where the block under way starts; none: from a reset
    std::deque<std::string> chars;       // EUC-KR, the line's from `base` on
    std::size_t base = 0, committedChars = 0;
    std::vector<Found> found_;  // the presses of the block under way
    std::vector<TaughtKey>* taughtKeys = nullptr;  // where the help's form goes key by key, if asked
};

ExplainStream::ExplainStream(Language language, Rows rows, std::size_t blockChars)
    : impl_(std::make_unique<Impl>(language, std::move(rows), blockChars)) {}
ExplainStream::~ExplainStream() = default;

void ExplainStream::keepTaughtForm(std::vector<TaughtKey>& into) { impl_->taughtKeys = &into; }

void ExplainStream::feed(std::string_view eucKr, const std::vector<Press>& presses) {
    for (std::size_t i = 0; i < eucKr.size();) {
        const std::size_t len = static_cast<unsigned char>(eucKr[i]) >= 0x80 ? 2 : 1;
        impl_->chars.emplace_back(eucKr.substr(i, len));
        i += len;
    }
    for (const Press& p : presses) impl_->take(p);
}

void ExplainStream::finish() {
    Impl& m = *impl_;
    m.endBlock(Kind::Other, true);
    m.found_.clear();
    m.chars.clear();
    m.phone = std::make_unique<Phone>(std::nullopt);
    m.blockStart.reset();
    m.base = m.committedChars = 0;
}

std::vector<ExplainedChar> explain(std::string_view utf8) { return explain(utf8, Language::English); }

namespace {

// The shortest script of a typeable text (EUC-KR), from the shared search, which keeps what it
// has learnt: a fresh one costs even a short text several milliseconds.
std::optional<std::pair<std::string, KeySearchResult>> searched(std::string_view utf8) {
    std::optional<std::string> text = typeableText(utf8);
    if (!text || text->empty()) return std::nullopt;
    SharedSearch& shared = sharedSearch();
    const std::lock_guard<std::mutex> hold(shared.lock);
    KeySearchResult found = shared.search.keysForEucKr(*text);
    if (found.error) return std::nullopt;
    return std::pair{std::move(*text), std::move(found)};
}

// The text explained as one block: its rows, and the help's form key by key when asked.
std::vector<ExplainedChar> explainWhole(std::string_view utf8, Language language, std::vector<TaughtKey>* taught) {
    const auto found = searched(utf8);
    if (!found) return {};
    std::vector<ExplainedChar> rows;
    ExplainStream stream(language, [&](std::vector<ExplainedChar>& block) { rows = std::move(block); },
                         std::numeric_limits<std::size_t>::max());
    if (taught) stream.keepTaughtForm(*taught);
    stream.feed(found->first, found->second.presses);
    stream.finish();
    return rows;
}

}  // namespace

std::vector<ExplainedChar> explain(std::string_view utf8, Language language) { return explainWhole(utf8, language, nullptr); }

std::vector<TaughtKey> taughtForm(std::string_view utf8) {
    std::vector<TaughtKey> taught;
    explainWhole(utf8, Language::English, &taught);
    return taught;
}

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
