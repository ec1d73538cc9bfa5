/*
 * Checks the phone engine against its rules while fuzz input plays through it. decode turns raw
 * bytes into presses, and Checker::run starts a fresh headless phone for each input and plays them
 * one by one. After every press, checkAfter tests the state, the text and the host against fixed
 * ranges and against the values saved before the press. checkCancelProbe then takes any pending
 * syllable apart on a second phone, and drainWithCancel presses cancel at the end until the
 * display empties or stops changing. fail prints the script played so far and a state dump, then
 * aborts.
 */
#include "fuzz/engine_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "codes/euckr.h"
#include "codes/johab.h"
#include "codes/ks_x_1001.h"
#include "hangul/jamo.h"
#include "hangul/rules.h"

namespace kp::fuzz {
namespace {

// Codes that go straight to keyDown, past play: zero, negative, above 12 and the 16-bit extremes.
// decode picks one by b / 17.
constexpr KeyCode kInvalidCodes[] = {0, 13, -1, 100, -32768, 32767};

// Every rule code that a stage handler or the cancel key can set.
constexpr std::array<rule::Code, 34> kRuleCodes = {
    rule::kNone, rule::kShiftedVowel, rule::kHashAfterVowel,
    rule::kCompound, rule::kFirstFinal, rule::kShiftedHashAfterVowel,
    rule::kShiftedCompound, rule::kShiftedFirstFinal, rule::kCompoundOpen,
    rule::kHashAfterFinal, rule::kDoubleFinal, rule::kShiftedFinal,
    rule::kShiftedCompoundOpen, rule::kShiftedShiftedFinal, rule::kShiftedDoubleFinal,
    rule::kTriple, rule::kHashAfterCompound, rule::kCompoundFinal,
    rule::kSecondShiftedFinal, rule::kShiftedHashAfterCompound, rule::kShiftedTriple,
    rule::kShiftedCompoundFinal, rule::kTripleOpen, rule::kCompoundShiftedFinal,
    rule::kCompoundDoubleFinal, rule::kShiftedTripleOpen, rule::kShiftedCompoundShiftedFinal,
    rule::kShiftedCompoundDoubleFinal, rule::kHashAfterTriple, rule::kTripleFinal,
    rule::kShiftedHashAfterTriple, rule::kShiftedTripleFinal, rule::kTripleShiftedFinal,
    rule::kShiftedTripleShiftedFinal,
};

// decode skips these bytes, so whitespace in an input separates tokens without being a press.
bool isSpace(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }

// What `pending` must hold for a non-empty triple: the lone initial while there is no vowel,
// the KS X 1001 code of the syllable afterwards.
std::string renderTriple(const State& s) {
    // With both vowel and final at their fill values only the initial exists, and it shows as a
    // compatibility jamo.
    if (s.jung == jamo::kJungFill && s.jong == jamo::kJongFill) return std::string(jamo::compatibilityJamo(s.cho));
    const SyllableCode code = syllable_code(s.cho, s.jung, s.jong);
    // A zero high byte means the combination has no KS X 1001 code. The marker is longer than two
    // bytes, so it can never equal a pending text, and the comparison fails with a readable
    // message.
    if (code.codehi == 0) return "<no KS X 1001 syllable>";
    return {static_cast<char>(code.codehi), static_cast<char>(code.codelo)};
}

// substr clamps to the end of s, so a prefix longer than s compares a shorter string and returns
// false.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// One line of every State field plus histtop, timer and colour, then the three texts turned from
// EUC-KR into UTF-8 for reading.
std::string describe(const Engine& e, const HeadlessHost& h) {
    const State& s = e.state();
    // snprintf cuts output longer than the buffer rather than writing past it.
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "mode=%d stage=%d shift=%d rule=%d full=%d cho=%d jung=%d jong=%d starcount=%d tap=%d "
                  "lastkey=%d tapdone=%d histtop=%d timer=%s colour=%s",
                  int(s.mode), s.stage, s.shift, s.rule, s.full, s.cho, s.jung, s.jong, s.starcount, s.tap, s.lastkey,
                  s.tapdone, e.text().histtop(), h.timerRunning ? "on" : "off",
                  h.colour == TextColour::Grey ? "grey" : "black");
    return std::string(buf) + "\n  committed=\"" + eucKrToUtf8(e.text().committed()) + "\" pending=\"" +
           eucKrToUtf8(e.text().pending()) + "\" shown=\"" + eucKrToUtf8(h.text()) + "\"";
}

}  // namespace

// Walks EUC-KR bytes. A byte below 0x80 stands alone and must be printable ASCII. Any other byte
// leads a two-byte code that must be one of the syllables or a lone initial jamo.
bool wellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 || b > 0x7E) return false;
            continue;
        }
        // A lead byte in the last position is a cut code: for example, "a" followed by one lead
        // byte returns false.
        if (i + 1 >= text.size()) return false;
        const auto lo = static_cast<std::uint8_t>(text[++i]);
        // The 2,350 syllables and the lone initials that stage 1 shows.
        if (!ks::isSyllable(b, lo) && ks::initialOfJamo(b, lo) < 0) return false;
    }
    return true;
}

// Gives one press per non-space byte. A byte that pressOf takes becomes that press; any other byte
// is folded by b % 17, so every byte value yields some press.
std::vector<FuzzPress> decode(const std::uint8_t* data, std::size_t size) {
    std::vector<FuzzPress> out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (isSpace(b)) continue;
        if (const auto p = pressOf(static_cast<char>(b))) {
            out.push_back({*p});
            continue;
        }
        // Kinds 0-11 are key codes kind + 1, with the token at that index: kind 9 is code 10,
        // token '0'. Kinds 12-15 are menu, cancel, timer and reset, and 16 is an invalid key. A
        // byte of 255 that pressOf refuses gives 255 % 17 = 0, key code 1.
        const int kind = b % 17;
        FuzzPress fp;
        if (kind < 12) {
            fp.press = {Action::Key, static_cast<KeyCode>(kind + 1), "1234567890*#"[kind]};
        } else if (kind < 16) {
            fp.press = *pressOf("MCTR"[kind - 12]);
        } else {
            fp.invalidKey = true;
            fp.invalidCode = kInvalidCodes[(b / 17) % std::size(kInvalidCodes)];
            // The '?' marks the invalid press in the script printed by fail.
            fp.press.token = '?';
        }
        out.push_back(fp);
    }
    return out;
}

// Prints the broken rule, the tokens played so far on this input and describe's dump, then aborts.
void Checker::fail(const std::string& what) const {
    std::fprintf(stderr, "\nkemro invariant broken: %s\n  script: %s\n  %s\n", what.c_str(), script_.c_str(),
                 describe(engine(), host_).c_str());
    std::abort();
}

void Checker::play(const FuzzPress& p) {
    // The token is appended before the press, so a failing script ends with the press that broke
    // the rule.
    script_ += p.press.token;
    ++counters_.presses;
    if (p.invalidKey) engine().keyDown(p.invalidCode);
    else kp::play(engine(), host_, p.press);
}

void Checker::run(const std::vector<FuzzPress>& presses) {
    ++counters_.inputs;
    script_.clear();
    // The host is reset and the phone rebuilt for each input, so no state carries over from the
    // previous one; init runs before the first check.
    host_ = HeadlessHost{};
    phone_.emplace(host_);
    phone_->init();
    expect(host_.text().empty() && engine().displayText().empty(), "start-up shows an empty display");

    // These before-values are what checkAfter compares against.
    std::string committedBefore, textBefore;
    for (const FuzzPress& p : presses) {
        committedBefore = engine().text().committed();
        textBefore = engine().displayText();
        const State stateBefore = engine().state();
        // Read before the press, because a timer press only has to commit when the timer was
        // running.
        const bool timerWasRunning = host_.timerRunning;
        play(p);
        checkAfter(p, committedBefore, textBefore, stateBefore, timerWasRunning);
        checkCancelProbe();  // the syllable taken apart on a second phone
    }
    // Runs once all presses are played, from whatever state they left.
    drainWithCancel();
}

void Checker::checkAfter(const FuzzPress& p, const std::string& committedBefore, const std::string& textBefore,
                         const State& stateBefore, bool timerWasRunning) {
    const State& s = engine().state();
    const DisplayText& t = engine().text();
    const std::string_view committed = t.committed(), pending = t.pending();

    // The host shows exactly committed followed by pending, checked by size, prefix and the
    // remaining tail.
    expect(host_.text().size() == committed.size() + pending.size() && startsWith(host_.text(), committed) &&
               host_.text().substr(committed.size()) == pending,
           "the display equals committed + pending");
    expect(wellFormed(t.text()), "every code is a KS X 1001 syllable or initial jamo, every byte printable ASCII");
    // histtop counts entries from 1, and the newest entry sits at histtop - 1.
    expect(t.histtop() >= 1 && t.histtop() <= DisplayText::kSlots + 1, "histtop within 1-101");
    expect(t.history(t.histtop() - 1) == committed, "the newest history entry is the committed text");

    expect(s.stage >= 0 && s.stage <= 8, "stage within 0-8");
    expect(s.shift == 0 || s.shift == 1, "shift is 0 or 1");
    expect(s.full == 0 || s.full == 1, "full is 0 or 1");
    expect(std::ranges::find(kRuleCodes, s.rule) != kRuleCodes.end(), "rule is a known code");
    // Fill values included, so an empty triple also passes.
    expect(s.cho >= 1 && s.cho <= 20 && s.jung >= 2 && s.jung <= 29 && s.jong >= 1 && s.jong <= 29,
           "the triple holds Johab indices");
    expect(int(s.mode) >= 0 && int(s.mode) <= 4, "mode within 0-4");
    expect(s.key >= 0 && s.key <= 12 && s.lastkey >= 0 && s.lastkey <= 12, "key and lastkey are key codes");
    expect(s.starcount >= 0 && s.tap >= 0, "the counters never wrap to negative");
    expect(s.tapdone == 0, "no timer commit is left over for a later letter");
    expect(host_.modeLabel == modeLabel(s.mode), "the mode label names the mode");
    expect(host_.symbolsVisible == (s.mode == Mode::Symbol), "the symbol list shows in symbol mode only");
    expect(!host_.timerRunning || isEnglish(s.mode), "the commit timer runs only in the English modes");
    expect(host_.colour == TextColour::Black || isEnglish(s.mode), "grey text only in the English modes");

    if (s.mode == Mode::Hangul) {
        // The triple is empty exactly when nothing is being composed.
        expect(s.tripleEmpty() == pending.empty(), "in Hangul mode the triple is empty exactly when pending is");
        expect(s.tripleEmpty() == (s.stage == 0), "in Hangul mode stage 0 exactly when the triple is empty");
        if (!s.tripleEmpty()) {
            expect(s.cho != jamo::kChoFill, "a syllable in progress has an initial");
            expect(s.jung != jamo::kJungFill || s.jong == jamo::kJongFill, "no final without a vowel");
            expect(pending == renderTriple(s), "pending shows the triple");
        }
        // A full flag with no final needs stage 2 or more.
        expect(s.full == 0 || s.jong != jamo::kJongFill || s.stage >= 2, "a full syllable has a vowel");
    } else {
        expect(s.tripleEmpty(), "outside Hangul mode the triple is empty");
        expect(s.stage == 0 && s.full == 0, "outside Hangul mode no syllable is in progress");
        // Outside Hangul, only English modes may hold one pending byte, a letter or a space;
        // number and symbol modes hold none.
        expect(pending.size() <= 1, "outside Hangul mode at most one byte is pending");
        if (!isEnglish(s.mode))
            expect(pending.empty(), "in number and symbol mode nothing is pending");
    }
    expect(pending.size() <= 2, "at most one character is pending");

    // How the committed text may change: commits append; the cancel key goes back to a prefix;
    // the reset button empties it.
    if (p.invalidKey) {
        // An invalid code must leave the whole state and text unchanged.
        expect(stateBefore == s && t.text() == textBefore, "a key code outside 1-12 changes nothing");
    } else if (p.press.action == Action::Reset) {
        expect(t.text().empty() && s.mode == Mode::Hangul && s.tripleEmpty() && t.histtop() == 1 &&
                   !host_.timerRunning && !host_.symbolsVisible,
               "the reset button empties the display and the history");
    } else if (p.press.action == Action::Timer && timerWasRunning) {
        expect(pending.empty() && !host_.timerRunning && host_.colour == TextColour::Black &&
                   committed == textBefore,
               "the timer commits the waiting letter");
    } else if (p.press.action == Action::Cancel) {
        expect(startsWith(committedBefore, committed), "the cancel key leaves a prefix of the committed text");
        if (textBefore.empty()) expect(stateBefore == s, "the cancel key on an empty display does nothing");
    } else {
        expect(startsWith(committed, committedBefore), "keys only append to the committed text");
        const bool key = p.press.action == Action::Key;
        const KeyCode k = p.press.key;
        if (p.press.action == Action::Menu) {
            expect(t.text() == textBefore, "the menu key never changes the display text");
        } else if (key && k == kStarKey) {
            // The star key may add one space and nothing else.
            expect(t.text() == textBefore || t.text() == textBefore + " ", "the star key deletes nothing");
        } else if (key && stateBefore.mode == Mode::Number) {
            // In number mode, hash types '-' and zero types '0'; any other key types its own
            // digit, so k = 5 gives '5'.
            const char typed = k == kHashKey ? '-' : k == kZeroKey ? '0' : char('0' + k);
            expect(committed.size() == committedBefore.size() + 1 && committed.back() == typed && pending.empty(),
                   "a key in number mode commits its digit or hyphen");
        } else if (key && stateBefore.mode == Mode::Symbol) {
            expect(t.text() == textBefore && s.mode == Mode::Symbol, "keys in symbol mode type nothing");
        } else if (key && isEnglish(stateBefore.mode) && k == kZeroKey) {
            expect(pending == " " && committed == textBefore && !host_.timerRunning && host_.colour == TextColour::Black,
                   "the 0 key in an English mode commits and leaves a space pending");
        } else if (key && isEnglish(stateBefore.mode) && k <= 9) {
            // Empty pending passes at once, and the short-circuit || means pending[0] is only read
            // when pending has a byte. Otherwise the byte must be one of the key's three taps,
            // small or capital.
            bool ownLetter = pending.empty();
            for (int tap = 0; tap < 3; ++tap)
                for (const bool capital : {false, true}) ownLetter = ownLetter || pending[0] == englishLetter(k, tap, capital);
            expect(ownLetter, "a letter key leaves one of its own letters pending");
            expect(host_.timerRunning && host_.colour == TextColour::Grey, "a letter key starts the timer, in grey");
        }
    }
}

// A second phone starts from the state just reached, with the pending syllable and nothing
// committed: the cancel key takes the syllable apart, one part a press, never committing, and
// the display is empty after at most three presses.
void Checker::checkCancelProbe() {
    const State& s = engine().state();
    // Only a syllable in progress in Hangul mode is taken apart.
    if (s.mode != Mode::Hangul || s.tripleEmpty()) return;
    // The probe starts from this state with only the pending syllable and nothing committed, so
    // any commit it makes is a fault.
    probe_.restore(s, engine().text().pending());
    // Three presses at most: one each for final, vowel and initial.
    for (int i = 0; i < 3 && !probe_.displayText().empty(); ++i) {
        const std::string before(probe_.displayText());
        const State st = probe_.state();
        probe_.cancelKey();
        ++counters_.presses;
        if (probeHost_.text() != probe_.displayText()) fail("cancel probe: the display equals committed + pending");
        if (!probe_.text().committed().empty() || probe_.text().histtop() != 1)
            fail("cancel probe: taking a syllable apart commits nothing (after " + std::to_string(i + 1) +
                 " cancel presses from " + eucKrToUtf8(before) + ")");
        if (!wellFormed(probe_.displayText())) fail("cancel probe: well-formed display");
        const State& after = probe_.state();
        // One part per press: the final, the vowel (with any final gone), the initial.
        if (st.jong != jamo::kJongFill) {
            if (after.jong != jamo::kJongFill || after.jung != st.jung || after.cho != st.cho || after.full != 0)
                fail("cancel probe: the first press drops exactly the final");
        } else if (st.jung != jamo::kJungFill) {
            if (after.jung != jamo::kJungFill || after.cho != st.cho || after.stage != 1)
                fail("cancel probe: the cancel key drops exactly the vowel");
        } else if (!after.tripleEmpty() || after.stage != 0 || after.shift != 0) {
            fail("cancel probe: the cancel key drops the initial and the shift");
        }
        if (!after.tripleEmpty() && probe_.text().pending() != renderTriple(after))
            fail("cancel probe: pending shows the triple");
        // Six rules were checked on this press.
        counters_.checks += 6;
    }
    expect(probe_.displayText().empty() && probe_.state().tripleEmpty(),
           "the cancel key empties a syllable in at most three presses");
}

// The cancel key pressed again and again reaches the empty display, or a text that a further
// press leaves as it is (the oldest history entry), within the parts of the syllable plus one
// press per history entry.
void Checker::drainWithCancel() {
    // The parts of a syllable plus one press per history entry, with one to spare. With histtop 4
    // the bound is 8, and the loop allows nine presses.
    const int bound = 3 + engine().text().histtop() + 1;
    for (int i = 0; i <= bound; ++i) {
        if (engine().displayText().empty()) {
            ++counters_.checks;  // the cancel key reached the empty display
            return;
        }
        const std::string textBefore(engine().displayText());
        const std::string committedBefore(engine().text().committed());
        const State stateBefore = engine().state();
        play(FuzzPress{*pressOf('C')});
        // The timer value passed here only matters for timer presses; the cancel branch of
        // checkAfter does not read it.
        checkAfter(FuzzPress{*pressOf('C')}, committedBefore, textBefore, stateBefore, host_.timerRunning);
        // Unchanged text and state is a fixed point: further presses would change nothing, so the
        // drain stops.
        if (engine().displayText() == textBefore && stateBefore == engine().state()) {
            expect(engine().state().tripleEmpty(), "a fixed point of the cancel key has no syllable in progress");
            return;
        }
    }
    fail("the cancel key neither empties the display nor stops changing it within " + std::to_string(bound) +
         " presses");
}

}  // namespace kp::fuzz
