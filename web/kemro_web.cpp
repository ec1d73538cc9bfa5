// The engine for the page: one phone, driven by the page's script through a small C API.
// The page turns a pointer press into a colour of the key map and hands the colour here;
// everything the phone shows comes back through the engine's Host. Strings go out as UTF-8,
// valid until the next call.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "codes/euckr.h"
#include "core/key_script.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "howto/explain.h"
#include "howto/key_guide.h"
#include "howto/key_search.h"
#include "howto/text_input.h"
#include "phone/key_names.h"
#include "phone/keypad_layout.h"
#include "phone/places.h"
#include "phone/texts.h"
#include "phone/timing.h"
#include "practice/keyboard_keys.h"
#include "practice/lessons.h"
#include "practice/practice_run.h"
#include "practice/practice_texts.h"

namespace {

// Keeps what the phone shows, as the headless host does, and notes every (re)start of the
// one-second timer, so that the page starts its own timer over; and how much of the text the
// page's display still shows as it is (the least unchanged part over the updates since the page
// last took the text), so that the page rewrites only the tail that changed.
class PageHost : public kp::HeadlessHost {
public:
    void updateDisplay(const kp::DisplayUpdate& update) override {
        HeadlessHost::updateDisplay(update);
        if (!update.textChanged) return;
        if (update.unchanged.bytes < kept.bytes) kept = update.unchanged;
        changed = true;
    }
    void startTimer() override {
        HeadlessHost::startTimer();
        timerStarted = true;
    }
    bool timerStarted = false;
    bool changed = true;   // the page has not yet shown the text since it changed
    kp::TextPrefix kept;   // of the text the page shows, the part still the same
};

struct Phone {
    PageHost host;
    kp::Engine engine{host};
    Phone() { engine.init(); }
};

Phone& phone() {
    static Phone p;
    return p;
}

std::string out;            // the last string handed out
kp::ParsedScript script;    // the last script read by kemro_read_script or found by kemro_keys_for

const char* handOut(std::string s) {
    out = std::move(s);
    return out.c_str();
}

// The characters of an EUC-KR text: a byte from 0x80 leads a two-byte code.
std::size_t eucKrChars(std::string_view eucKr) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < eucKr.size(); ++chars) i += static_cast<unsigned char>(eucKr[i]) >= 0x80 ? 2 : 1;
    return chars;
}

// A UTF-8 text as a JSON string.
std::string json(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            (quoted += "\\u00") += hex[(c >> 4) & 0xf];
            quoted += hex[c & 0xf];
            continue;
        }
        quoted += c;
    }
    return quoted += '"';
}

// A shortest key script for a UTF-8 text, kept as the script that kemro_script_token and the
// rest read; the number of presses, or -1 with the first character the phone cannot type.
int keepKeysFor(std::string_view utf8) {
    static kp::KeySearch search;  // learns the engine as it goes: later texts are found faster
    kp::KeySearchResult found = search.keysFor(std::string(utf8));
    script = {std::move(found.presses), std::move(found.error)};
    if (script.error) {
        script.presses.clear();
        return -1;
    }
    return static_cast<int>(script.presses.size());
}

const kp::Press* scriptPress(int i) {
    return i >= 0 && static_cast<std::size_t>(i) < script.presses.size() ? &script.presses[static_cast<std::size_t>(i)]
                                                                          : nullptr;
}

// The texts that the page shows, by name: the window's own (phone/texts.h).
std::string joinLines(std::span<const std::string_view> lines) {
    std::string joined;
    for (std::string_view line : lines) (joined += line) += '\n';
    if (!joined.empty()) joined.pop_back();
    return joined;
}
struct PageText {
    const char* name;
    std::string text;
};
const PageText kPageTexts[] = {
    {"caption", kp::ui::texts::kCaption},                  // the page's title
    {"reset", kp::ui::texts::kResetCaption},               // the reset button
    {"resetHint", kp::ui::texts::kResetHint},              // … and its hint
    {"helpClosed", kp::ui::texts::kHelpClosed},            // the help button, notebook closed
    {"helpOpen", kp::ui::texts::kHelpOpen},                // … and open
    {"helpHint", kp::ui::texts::kHelpHint},                // … and its hint
    {"menuKeyHint", kp::ui::texts::kMenuKeyHint},          // over the menu key
    {"antenna", kp::ui::texts::kAntenna},                  // the status strip's marks
    {"signalDot", kp::ui::texts::kSignalDot},
    {"spade", kp::ui::texts::kSpade},
    {"legendHash", kp::ui::texts::kLegendHash},            // the legend's five labels
    {"legendShift", kp::ui::texts::kLegendShift},
    {"legendCompound", kp::ui::texts::kLegendCompound},
    {"legendStar", kp::ui::texts::kLegendStar},
    {"legendEnd", kp::ui::texts::kLegendEnd},
    {"tabIntroduction", kp::ui::texts::kTabIntroduction},  // the help notebook's tabs …
    {"tabInputRules", kp::ui::texts::kTabInputRules},
    {"tabContact", kp::ui::texts::kTabContact},
    {"introduction", joinLines(kp::ui::texts::introductionLines())},  // … and their pages
    {"inputRules", joinLines(kp::ui::texts::inputRulesLines())},
    {"contact", joinLines(kp::ui::texts::contactLines())},
    {"symbolList", joinLines(kp::ui::texts::symbolListLines())},     // the symbol list …
    {"symbolListHint", kp::ui::texts::kSymbolListHint},               // … and its hint
    {"demoTextLabel", kp::ui::texts::kDemoTextLabel},      // "보여 주기" of one's own text …
    {"demoTextHint", kp::ui::texts::kDemoTextHint},
    {"showMe", kp::practice::texts::kShowMe},
    {"showMeHint", kp::practice::texts::kShowMeHint},
    {"showShortest", kp::practice::texts::kShowShortest},
    {"again", kp::practice::texts::kAgain},
    {"ownText", kp::practice::texts::kOwnText},
    {"ownTextNote", kp::practice::texts::kOwnTextNote},
    {"ownTextPlaceholder", kp::practice::texts::kOwnTextPlaceholder},
    {"nextLesson", kp::practice::texts::kNextLesson},
    {"showShortestHint", kp::practice::texts::kShowShortestHint},
    {"stop", kp::practice::texts::kStop},
    {"pause", kp::practice::texts::kPause},
    {"resume", kp::practice::texts::kResume},
    {"step", kp::practice::texts::kStep},
    {"cannotType", kp::ui::texts::kCannotType},
    {"taughtForm", kp::practice::texts::kTaughtForm},
    {"scriptJunk", kp::ui::texts::kScriptJunk},            // … what the address may not hold
    {"timerJunk", kp::ui::texts::kTimerJunk},
    {"practiceTitle", kp::practice::texts::kPanelTitle},   // practice: the panel …
    {"practiceOpen", kp::practice::texts::kOpen},
    {"practiceClose", kp::practice::texts::kClose},
    {"hint", kp::practice::texts::kHint},
    {"hintHint", kp::practice::texts::kHintHint},
    {"alwaysShowNext", kp::practice::texts::kAlwaysShowNext},
    {"idleHint", kp::practice::texts::kIdleHint},
    {"noRecord", kp::practice::texts::kNoRecord},          // … a lesson's past sessions …
    {"record", kp::practice::texts::kRecord},
    {"chartSpeed", kp::practice::texts::kChartSpeed},
    {"chartAccuracy", kp::practice::texts::kChartAccuracy},
    {"progressFormat", kp::practice::kProgressFormat},     // … and the saved progress
    {"notJson", kp::practice::texts::kNotJson},
    {"unknownFormat", kp::practice::texts::kUnknownFormat},
    {"newerVersion", kp::practice::texts::kNewerVersion},
    {"storageSetAside", kp::practice::texts::kStorageSetAside},
    {"storageUnavailable", kp::practice::texts::kStorageUnavailable},
};

// Where the page's elements lie, by name: on the phone picture for the controls, on the legend
// for the legend's labels (phone/places.h).
struct PagePlace {
    const char* name;
    kp::ui::places::Rect box;
    bool onPicture;
};
constexpr PagePlace kPagePlaces[] = {
    {"display", kp::ui::places::kDisplay, true},
    {"mode", kp::ui::places::kModeLabel, true},
    {"reset", kp::ui::places::kResetButton, true},
    {"help", kp::ui::places::kHelpButton, true},
    {"symbols", kp::ui::places::kSymbolList, true},
    {"notebook", kp::ui::places::kNotebook, true},
    {"legend", kp::ui::places::kLegend, true},
    {"strip", kp::ui::places::kStatusStrip, true},
    {"battery", kp::ui::places::kBattery, true},
    {"batteryTip", kp::ui::places::kBatteryTip, true},
    {"antenna", kp::ui::places::kAntenna, false},
    {"signalDot", kp::ui::places::kSignalDot, false},
    {"spade", kp::ui::places::kSpade, false},
    {"legendHash", kp::ui::places::kLegendHash, false},
    {"legendShift", kp::ui::places::kLegendShift, false},
    {"legendCompound", kp::ui::places::kLegendCompound, false},
    {"legendStar", kp::ui::places::kLegendStar, false},
    {"legendEnd", kp::ui::places::kLegendEnd, false},
};

// A count from the browser's storage, which may hold anything (see kemro_chars_per_minute).
int storedCount(double v) {
    constexpr int most = std::numeric_limits<int>::max();
    return !(v > 0) ? 0 : v >= most ? most : static_cast<int>(v);
}

// A colour as the page takes it: 0xRRGGBB.
int rgb(kp::ui::places::Rgb c) { return c.r << 16 | c.g << 8 | c.b; }

// Practice on the page, as the window's panel has it: one run through a lesson's targets. Each
// press of the user's is checked on its way to the engine and the target settled after it.
struct PagePractice {
    std::unique_ptr<kp::practice::PracticeRun> run;
    std::string lesson;
    std::string message;                // HTML, as the window's panel shows it
    bool resetBeforeNextPress = false;  // the last target done stays shown until the next press
    bool listening = true;              // off while a demonstration plays: its presses count for nothing
    unsigned wrongColour = 0;           // the key map colour of a wrong key, until the page takes it
    bool resultTaken = true;            // a finished lesson's result, until the page takes it
};
PagePractice practice;

bool practising() { return practice.run && practice.listening; }
// The key map colour (24 bits) of the key a press is made on; -1 for none (no press, the pause).
int keyColourOf(const std::optional<kp::Press>& press) {
    const kp::ui::KeyRegion* region = press ? kp::ui::regionOfPress(*press) : nullptr;
    return region ? static_cast<int>(region->colour) : -1;
}

kp::Position position() { return kp::positionOf(phone().engine, phone().host.timerRunning); }
std::int64_t nowMs() { return static_cast<std::int64_t>(emscripten_get_now()); }

void resetForPractice() {
    phone().engine.resetButton();
    if (practice.run) practice.run->phoneReset();
}

// After a press (`verdict` what practice made of it) or the timer (Ignored).
void settle(kp::practice::Verdict verdict = kp::practice::Verdict::Ignored) {
    if (!practising() || practice.resetBeforeNextPress) return;
    kp::practice::PracticeRun& run = *practice.run;
    const std::size_t index = run.index();
    const bool offBefore = run.offTheWay() != nullptr;
    if (!run.settle(position(), nowMs())) {
        if (const kp::practice::OffTheWay* off = run.offTheWay())
            practice.message = kp::practice::slipMessage(run, *off);
        else if (offBefore || verdict == kp::practice::Verdict::Right || verdict == kp::practice::Verdict::Correction)
            practice.message.clear();  // back on the way, or on along it
        return;
    }
    practice.message = kp::practice::doneMessage(run.figures()[index]);
    practice.resetBeforeNextPress = true;
    if (run.finished()) {
        practice.message += kp::practice::texts::kChooseNext;
        practice.resultTaken = false;
    }
}

// A press on the phone by the user: checked against the target first, then the engine's.
void press(const kp::Press& p) {
    kp::practice::Verdict verdict = kp::practice::Verdict::Ignored;
    if (practising() && !practice.run->finished()) {
        if (practice.resetBeforeNextPress) {
            resetForPractice();
            practice.resetBeforeNextPress = false;
        }
        verdict = practice.run->check(position(), p, nowMs());
        if (verdict == kp::practice::Verdict::Slip)
            if (const kp::ui::KeyRegion* region = kp::ui::regionOfPress(p)) practice.wrongColour = region->colour;
    }
    kp::play(phone().engine, phone().host, p);
    settle(verdict);
}

}  // namespace

extern "C" {

// Presses. A key code is 1–9, 10 for "0", 11 for "*", 12 for "#".
EMSCRIPTEN_KEEPALIVE void kemro_key(int key) { phone().engine.keyDown(static_cast<kp::KeyCode>(key)); }
EMSCRIPTEN_KEEPALIVE void kemro_menu() { phone().engine.menuKey(); }
EMSCRIPTEN_KEEPALIVE void kemro_cancel() { phone().engine.cancelKey(); }
EMSCRIPTEN_KEEPALIVE void kemro_reset() {
    phone().engine.resetButton();
    if (practising()) practice.run->phoneReset();
}
// The page's one-second timer has run out; nothing happens once the engine has stopped it.
EMSCRIPTEN_KEEPALIVE void kemro_timer_expired() {
    if (!phone().host.timerRunning) return;
    phone().engine.Timer1Timer();
    settle();  // a letter committed may end a target
}

// A press on the key map's colour R + 256 × G + 65536 × B: the key of that colour is pressed
// (in practice, checked against the target first). Returns 1 for a key, 0 for any other colour
// (nothing happens).
EMSCRIPTEN_KEEPALIVE int kemro_press_colour(unsigned colour) {
    const kp::ui::KeyRegion* region = kp::ui::keyOfColour(colour);
    if (!region) return 0;
    press(kp::ui::pressOfRegion(*region));
    return 1;
}

// The computer keyboard while practising: the key map colour of the phone key that a computer
// key presses, named as a browser's key event names it ("5", "m", "Backspace"); -1 for any
// other key (the window's table, practice/keyboard_keys.h).
EMSCRIPTEN_KEEPALIVE int kemro_keyboard_colour(const char* name) {
    return keyColourOf(kp::practice::pressOfKeyboardKey(name ? name : ""));
}

// 1 if the colour is a key's (the pointer shows a hand there).
EMSCRIPTEN_KEEPALIVE int kemro_is_key_colour(unsigned colour) { return kp::ui::keyOfColour(colour) != nullptr; }
// 1 if the colour is the menu key's (the page shows the menu key's hint there).
EMSCRIPTEN_KEEPALIVE int kemro_is_menu_colour(unsigned colour) {
    const kp::ui::KeyRegion* region = kp::ui::keyOfColour(colour);
    return region && region->kind == kp::ui::KeyKind::Menu;
}

// What the phone shows.
EMSCRIPTEN_KEEPALIVE const char* kemro_display() { return handOut(kp::eucKrToUtf8(phone().host.text())); }
// The display's changes since the page last took them: kemro_display_kept gives how many
// characters (UTF-16 code units: every character the phone shows is one) of the text shown
// before stay, or -1 when nothing changed; kemro_display_tail then gives the text after them,
// and the page has taken the change.
EMSCRIPTEN_KEEPALIVE int kemro_display_kept() {
    PageHost& host = phone().host;
    if (!host.changed) return -1;
    const std::size_t size = host.text().size();
    if (host.kept.bytes > size) host.kept = {};  // the text shrank past what was reported kept
    return static_cast<int>(host.kept.chars);
}
EMSCRIPTEN_KEEPALIVE const char* kemro_display_tail() {
    PageHost& host = phone().host;
    const std::string_view text = host.text();
    const std::size_t from = std::min(host.kept.bytes, text.size());
    host.changed = false;
    host.kept = {text.size(), host.kept.chars + eucKrChars(text.substr(from))};
    return handOut(kp::eucKrToUtf8(text.substr(from)));
}
EMSCRIPTEN_KEEPALIVE const char* kemro_mode_label() { return handOut(kp::eucKrToUtf8(phone().host.modeLabel)); }
EMSCRIPTEN_KEEPALIVE int kemro_grey() { return phone().host.colour == kp::TextColour::Grey; }
EMSCRIPTEN_KEEPALIVE int kemro_timer_running() { return phone().host.timerRunning; }
// 1 if the engine has (re)started the timer since the last call, which clears it.
EMSCRIPTEN_KEEPALIVE int kemro_take_timer_start() {
    const bool started = phone().host.timerStarted;
    phone().host.timerStarted = false;
    return started;
}
EMSCRIPTEN_KEEPALIVE int kemro_symbols_visible() { return phone().host.symbolsVisible; }

// Key scripts in the kemro-keys language, as `bytes` bytes of UTF-8 (a NUL among them is a
// character like any other, named as the native tool names it). kemro_read_script_bytes returns
// the number of presses, or -1 with the unknown character in kemro_script_error (nothing is kept
// then); kemro_read_script reads a text that ends at its NUL.
EMSCRIPTEN_KEEPALIVE int kemro_read_script_bytes(const char* utf8, int bytes) {
    script = kp::parseScript(utf8 && bytes > 0 ? std::string_view(utf8, static_cast<std::size_t>(bytes)) : std::string_view());
    if (script.error) {
        script.presses.clear();
        return -1;
    }
    return static_cast<int>(script.presses.size());
}
EMSCRIPTEN_KEEPALIVE int kemro_read_script(const char* utf8) {
    return kemro_read_script_bytes(utf8, utf8 ? static_cast<int>(std::strlen(utf8)) : 0);
}
// The character and its position (from 1) that kemro_read_script or kemro_keys_for stopped at:
// 'x', or U+XXXX alone for a control or invisible character (as the native tool names it, so
// that no character can turn the message's text around or hide in it).
EMSCRIPTEN_KEEPALIVE const char* kemro_script_error() {
    return handOut(script.error ? kp::quoted(script.error->character) : std::string());
}
EMSCRIPTEN_KEEPALIVE int kemro_script_error_position() {
    return script.error ? static_cast<int>(script.error->position) : 0;
}
// "Type this for me": a shortest key script that types the UTF-8 text from a reset phone, kept
// as the script that kemro_script_token and the rest read. Returns the number of presses, or -1
// with the first character the phone cannot type in kemro_script_error.
EMSCRIPTEN_KEEPALIVE int kemro_keys_for(const char* utf8) { return keepKeysFor(utf8 ? utf8 : ""); }

// The explained keys of a UTF-8 text in Korean, as the practice panel shows them, as JSON: one
// row per character, [{"character": "코", "keys": "# (초성 시프트) · 4 (ㅋ) · …" (HTML),
// "taught": "# 4 5 (*)"}, ...]; [] when the text is empty or has a character the phone cannot type.
EMSCRIPTEN_KEEPALIVE const char* kemro_explain(const char* utf8) {
    std::string rows = "[";
    for (const kp::ExplainedChar& c : kp::explain(utf8 ? utf8 : "", kp::Language::Korean)) {
        if (rows.size() > 1) rows += ',';
        rows += "{\"character\":" + json(c.character) + ",\"keys\":" + json(kp::practice::explainedKeys(c)) +
                ",\"taught\":" + json(c.taughtForm) + "}";
    }
    return handOut(rows + "]");
}

// Plays presses from index `from` of the script read last, at most `most` of them, as presses on
// their keys (in practice, checked as a tap is), stopping before a pause T or the reset button R,
// which the page plays itself. Returns the index of the next press.
EMSCRIPTEN_KEEPALIVE int kemro_play_script(int from, int most) {
    const std::vector<kp::Press>& presses = script.presses;
    if (from < 0 || most <= 0) return from;
    const std::size_t end = std::min(presses.size(), static_cast<std::size_t>(from) + static_cast<std::size_t>(most));
    std::size_t i = static_cast<std::size_t>(from);
    for (; i < end; ++i) {
        const kp::Press& p = presses[i];
        if (p.action == kp::Action::Timer || p.action == kp::Action::Reset) break;
        press(p);
    }
    return static_cast<int>(i);
}

// Press i of the script: its token; the point of the phone picture where it presses a pictured
// key (-1 for a pause T or the reset button R).
EMSCRIPTEN_KEEPALIVE int kemro_script_token(int i) {
    const kp::Press* p = scriptPress(i);
    return p ? p->token : 0;
}
EMSCRIPTEN_KEEPALIVE int kemro_script_x(int i) {
    const kp::Press* p = scriptPress(i);
    const kp::ui::KeyRegion* region = p ? kp::ui::regionOfPress(*p) : nullptr;
    return region ? region->inside.x : -1;
}
EMSCRIPTEN_KEEPALIVE int kemro_script_y(int i) {
    const kp::Press* p = scriptPress(i);
    const kp::ui::KeyRegion* region = p ? kp::ui::regionOfPress(*p) : nullptr;
    return region ? region->inside.y : -1;
}

// One of the phone's texts by name (see kPageTexts); empty for an unknown name.
EMSCRIPTEN_KEEPALIVE const char* kemro_text(const char* name) {
    for (const PageText& t : kPageTexts)
        if (name && std::strcmp(t.name, name) == 0) return t.text.c_str();
    return "";
}

// Where an element lies (see kPagePlaces), in pixels at zoom 1: which = 0 left, 1 top, 2 width,
// 3 height; controls on the phone picture, the legend's labels on the legend. 0 for an unknown
// name or which.
EMSCRIPTEN_KEEPALIVE int kemro_place(const char* name, int which) {
    for (const PagePlace& p : kPagePlaces) {
        if (!name || std::strcmp(p.name, name) != 0) continue;
        const kp::ui::places::Rect origin = p.onPicture ? kp::ui::places::kPhonePicture : kp::ui::places::Rect{};
        const int values[] = {p.box.x - origin.x, p.box.y - origin.y, p.box.width, p.box.height};
        return which >= 0 && which < 4 ? values[which] : 0;
    }
    return 0;
}

// The controls' colours by name, 0xRRGGBB: "window", "green", "maroon"; -1 for another name.
EMSCRIPTEN_KEEPALIVE int kemro_colour(const char* name) {
    constexpr struct { const char* name; kp::ui::places::Rgb rgb; } colours[] = {
        {"window", kp::ui::places::kWindowColour},
        {"green", kp::ui::places::kGreen},
        {"maroon", kp::ui::places::kMaroon},
    };
    for (const auto& c : colours)
        if (name && std::strcmp(c.name, name) == 0) return rgb(c.rgb);
    return -1;
}

// Signal bar i of the status strip (0–4, left to right), on the strip: which = 0 left, 1 top,
// 2 width, 3 height, 4 its colour 0xRRGGBB; -1 for anything else.
EMSCRIPTEN_KEEPALIVE int kemro_signal_bar(int i, int which) {
    constexpr auto& bars = kp::ui::places::kSignalBars;
    if (i < 0 || i >= static_cast<int>(std::size(bars))) return -1;
    const kp::ui::places::Bar& bar = bars[static_cast<std::size_t>(i)];
    const int values[] = {bar.box.x, bar.box.y, bar.box.width, bar.box.height,
                          rgb(bar.colour)};
    return which >= 0 && which < 5 ? values[which] : -1;
}

// How long things take, in ms: 0 the one-second timer, 1 a key's light, 2 between the presses
// of a demonstration, 3 without a press before practice hints the next key; -1 for anything else.
EMSCRIPTEN_KEEPALIVE int kemro_timing(int which) {
    constexpr int values[] = {kp::ui::timing::kTimerMs, kp::ui::timing::kKeyLightMs, kp::ui::timing::kDemoDelayMs,
                              kp::ui::timing::kIdleHintMs};
    return which >= 0 && which < static_cast<int>(std::size(values)) ? values[which] : -1;
}

// The pictured keys in the phone's order (Tab's order), for the page's key buttons: key i's
// key map colour (which = 0), its bounding box on the phone picture (1 left, 2 top, 3 width,
// 4 height); -1 past the last key or for another which.
EMSCRIPTEN_KEEPALIVE int kemro_key_button(int i, int which) {
    if (i < 0 || i >= static_cast<int>(kp::ui::kKeyOrder.size())) return -1;
    const kp::ui::KeyRegion& r = kp::ui::kKeyRegions[kp::ui::kKeyOrder[static_cast<std::size_t>(i)]];
    const int values[] = {static_cast<int>(r.colour), kp::ui::kKeyMapLeft + r.box.left, kp::ui::kKeyMapTop + r.box.top,
                          r.box.right - r.box.left + 1, r.box.bottom - r.box.top + 1};
    return which >= 0 && which < 5 ? values[which] : -1;
}
// Key i's name for a screen reader: "5, ㅁ ㅗ, JKL".
EMSCRIPTEN_KEEPALIVE const char* kemro_key_button_name(int i) {
    if (i < 0 || i >= static_cast<int>(kp::ui::kKeyOrder.size())) return "";
    return handOut(kp::ui::keyName(kp::ui::kKeyRegions[kp::ui::kKeyOrder[static_cast<std::size_t>(i)]]));
}

// Where the key map lies on the phone picture, and the picture's size.
EMSCRIPTEN_KEEPALIVE int kemro_geometry(int which) {
    constexpr int values[] = {kp::ui::kKeyMapLeft, kp::ui::kKeyMapTop, kp::ui::kKeyMapWidth,
                              kp::ui::kKeyMapHeight, kp::ui::kPhoneWidth, kp::ui::kPhoneHeight};
    return which >= 0 && which < 6 ? values[which] : -1;
}

// Practice. The lessons as JSON: [{"name", "title", "teaches", "targets": N}, ...].
EMSCRIPTEN_KEEPALIVE const char* kemro_lessons() {
    std::string rows = "[";
    for (const kp::practice::Lesson& l : kp::practice::lessons()) {
        if (rows.size() > 1) rows += ',';
        rows += "{\"name\":" + json(l.name) + ",\"title\":" + json(l.title) + ",\"teaches\":" + json(l.teaches) +
                ",\"targets\":" + std::to_string(l.targets.size()) + "}";
    }
    return handOut(rows + "]");
}

// Starts a lesson by name from a reset phone; 0 for an unknown name (nothing changes).
EMSCRIPTEN_KEEPALIVE int kemro_practice_start(const char* name) {
    const kp::practice::Lesson* lesson = kp::practice::findLesson(name ? name : "");
    if (!lesson) return 0;
    practice = {};
    practice.run = std::make_unique<kp::practice::PracticeRun>(lesson->targets);
    practice.lesson = lesson->name;
    resetForPractice();
    return 1;
}
// Starts one's own text ("내 글": each line that is not blank a target, read as the window's
// --practice-text reads it) from a reset phone; "" when it started, else the places the phone
// cannot type, one a line (nothing changes).
EMSCRIPTEN_KEEPALIVE const char* kemro_practice_start_text(const char* utf8) {
    kp::practice::OwnText read = kp::practice::readOwnText(utf8 ? utf8 : "", false);
    if (!read.errors.empty()) {
        std::string lines;
        for (const std::string& e : read.errors) (lines += e) += '\n';
        return handOut(lines);
    }
    practice = {};
    practice.run = std::make_unique<kp::practice::PracticeRun>(std::move(read.targets));
    practice.lesson = "text";  // as the window saves one's own text
    resetForPractice();
    return handOut({});
}
EMSCRIPTEN_KEEPALIVE void kemro_practice_stop() { practice = {}; }
// 0 while a demonstration plays; at 1 again, the user's turn starts from a reset at the next press.
EMSCRIPTEN_KEEPALIVE void kemro_practice_listen(int on) {
    practice.listening = on != 0;
    if (on && practice.run) practice.resetBeforeNextPress = true;
}

// The hint button: the next key, counted as a hint and said after the message (a slip stays
// explained); returns its key map colour, -1 for none or the pause. The phone is reset first if
// a target has just been done. idle = 1: the hint after a while without a press, not counted,
// as the window gives it: only on the way to a target begun (nothing before its first press,
// nor once it is done and shown).
EMSCRIPTEN_KEEPALIVE int kemro_practice_hint(int idle) {
    if (!practising() || practice.run->finished()) return -1;
    if (idle && (practice.resetBeforeNextPress || practice.run->current().presses == 0)) return -1;
    if (std::exchange(practice.resetBeforeNextPress, false)) resetForPractice();
    const std::optional<kp::Press> next = idle ? practice.run->guideKey(position()) : practice.run->hint(position());
    if (!next) return -1;
    const std::string hint = kp::practice::hintMessage(*next);
    if (practice.message.find(hint) == std::string::npos)
        practice.message = practice.message.empty() ? hint : practice.message + "<br>" + hint;
    return keyColourOf(next);
}

// "보여 주기": the current target in the help's form (shortest = 1: by the shortest way), kept as
// the script that kemro_script_token and the rest read, and said in the message; the number of
// presses, -1 when there is no target (or a demonstration plays). The page then plays it from a
// reset phone, practice not listening (its presses count for nothing), as the window does.
EMSCRIPTEN_KEEPALIVE int kemro_practice_show_me(int shortest) {
    if (!practising() || practice.run->finished()) return -1;
    const std::string& target = practice.run->current().target;
    if (shortest) {
        if (keepKeysFor(target) < 0) return -1;
    } else {
        script = {};
        for (const kp::TaughtKey& k : practice.run->taught()) script.presses.push_back(k.key);
    }
    practice.message = kp::practice::showMeMessage(target, script.presses);
    return static_cast<int>(script.presses.size());
}

// --print-practice's lines for the run so far (one per target, one per slip, the summary); ""
// when no lesson runs.
EMSCRIPTEN_KEEPALIVE const char* kemro_practice_report() {
    return handOut(practice.run ? kp::practice::practiceReport(*practice.run) : std::string());
}

// What the practice panel shows, as JSON: {"lesson", "counter", "target" (HTML), "figures",
// "message" (HTML), "finished", "guide": the key map colour of the key to press next (-1:
// none, or the pause), "guideText" (the pause's hint), "wrong": the colour of a key just marked
// wrong, once (-1: none)}; {} when no lesson runs.
EMSCRIPTEN_KEEPALIVE const char* kemro_practice_state() {
    if (!practice.run) return handOut("{}");
    kp::practice::PracticeRun& run = *practice.run;
    const bool fresh = practice.resetBeforeNextPress;  // the next press starts the next target
    const kp::Position at = fresh ? kp::startPosition() : position();
    const std::optional<kp::Press> next = practice.listening ? run.guideKey(at) : std::nullopt;
    const int guide = keyColourOf(next);
    const long long wrong = practice.wrongColour ? static_cast<long long>(practice.wrongColour) : -1;
    practice.wrongColour = 0;
    return handOut("{\"lesson\":" + json(practice.lesson) + ",\"counter\":" + json(kp::practice::counterText(run)) +
                   ",\"target\":" + json(kp::practice::targetHtml(run, fresh || run.finished() ? 0 : run.characterAt(at))) +
                   ",\"figures\":" + json(kp::practice::figuresText(run)) + ",\"message\":" + json(practice.message) +
                   ",\"finished\":" + (run.finished() ? "true" : "false") +
                   ",\"guide\":" + std::to_string(guide) +
                   ",\"guideText\":" + json(next && guide < 0 ? kp::practice::hintMessage(*next) : "") +
                   ",\"wrong\":" + std::to_string(wrong) + "}");
}

// A finished lesson's result, once, as JSON in the saved progress's form (without id and date):
// {"lesson", "targets", "done", "characters", "seconds", "presses", "shortest", "errors",
// "hints", "taught", "right", "mends"}; "" otherwise.
EMSCRIPTEN_KEEPALIVE const char* kemro_practice_take_result() {
    if (!practice.run || std::exchange(practice.resultTaken, true)) return handOut({});
    const kp::practice::RunTotals t = kp::practice::totals(practice.run->figures());
    return handOut("{\"lesson\":" + json(practice.lesson) + ",\"targets\":" + std::to_string(t.targets) +
                   ",\"done\":" + std::to_string(t.done) + ",\"characters\":" + std::to_string(t.characters) +
                   ",\"seconds\":" + std::to_string(t.seconds) + ",\"presses\":" + std::to_string(t.presses) +
                   ",\"shortest\":" + std::to_string(t.shortest) + ",\"errors\":" + std::to_string(t.errors) +
                   ",\"hints\":" + std::to_string(t.hints) + ",\"taught\":" + std::to_string(t.taught) +
                   ",\"right\":" + std::to_string(t.right) + ",\"mends\":" + std::to_string(t.mends) + "}");
}

// A saved lesson's speed (characters a minute) and accuracy (right presses ÷ the presses that
// count; for a session of version 1, shortest presses ÷ presses), as the window's panel and
// chart compute them. The counts come from the browser's storage and may
// be anything: one that is not a number or not above 0 counts 0, one beyond an int the largest.
EMSCRIPTEN_KEEPALIVE double kemro_chars_per_minute(double characters, double seconds) {
    return kp::practice::charsPerMinute(storedCount(characters), seconds);
}
EMSCRIPTEN_KEEPALIVE double kemro_accuracy(double right, double counted) {
    return kp::practice::accuracy(storedCount(right), storedCount(counted));
}

// The saved progress's version.
EMSCRIPTEN_KEEPALIVE int kemro_progress_version() { return kp::practice::kProgressVersion; }
// The key marks' and the progress chart's colours, 0xRRGGBB: which = 0 the next key, 1 a wrong
// key, 2 the chart's speed, 3 its accuracy; -1 for anything else. How long a wrong key's mark lasts in ms.
EMSCRIPTEN_KEEPALIVE int kemro_mark_colour(int which) {
    constexpr kp::practice::MarkColour colours[] = {kp::practice::kHintColour, kp::practice::kWrongColour,
                                                    kp::practice::kSpeedColour, kp::practice::kAccuracyColour};
    return which >= 0 && which < static_cast<int>(std::size(colours)) ? rgb(colours[which]) : -1;
}
EMSCRIPTEN_KEEPALIVE int kemro_wrong_mark_ms() { return kp::practice::kWrongMarkMs; }
// The progress chart: how many of the last sessions it draws, and the top of its speed scale for
// the fastest of them (characters a minute).
EMSCRIPTEN_KEEPALIVE int kemro_chart_sessions() { return static_cast<int>(kp::practice::kChartSessions); }
EMSCRIPTEN_KEEPALIVE double kemro_chart_speed_top(double fastest) { return kp::practice::chartSpeedTop(fastest); }

}  // extern "C"
