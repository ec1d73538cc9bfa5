// The engine for the page: one phone, driven by the page's script through a small C API.
// The page turns a pointer press into a colour of the key map and hands the colour here;
// everything the phone shows comes back through the engine's Host. Strings go out as UTF-8,
// valid until the next call.

#include <emscripten/emscripten.h>

#include <cstring>
#include <string>

#include "codes/euckr.h"
#include "core/key_script.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "ui/keypad_layout.h"
#include "ui/window_texts.h"

namespace {

// Keeps what the phone shows, as the headless host does, and notes every (re)start of the
// one-second timer, so that the page starts its own timer over.
class PageHost : public kp::HeadlessHost {
public:
    void startTimer() override {
        HeadlessHost::startTimer();
        timerStarted = true;
    }
    bool timerStarted = false;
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
kp::ParsedScript script;    // the last script read by kemro_read_script

const char* handOut(std::string s) {
    out = std::move(s);
    return out.c_str();
}

const kp::Press* scriptPress(int i) {
    return i >= 0 && static_cast<std::size_t>(i) < script.presses.size() ? &script.presses[static_cast<std::size_t>(i)]
                                                                          : nullptr;
}

// The window's short texts that the page shows, by name.
struct PageText {
    const char* name;
    const char* text;
};
constexpr PageText kPageTexts[] = {
    {"caption", kp::ui::texts::kCaption},            // the page's title
    {"reset", kp::ui::texts::kResetCaption},         // the reset button
    {"resetHint", kp::ui::texts::kResetHint},        // … and its hint
    {"menuKeyHint", kp::ui::texts::kMenuKeyHint},    // over the menu key
};

}  // namespace

extern "C" {

// Presses. A key code is 1–9, 10 for "0", 11 for "*", 12 for "#".
EMSCRIPTEN_KEEPALIVE void kemro_key(int key) { phone().engine.keyDown(static_cast<kp::KeyCode>(key)); }
EMSCRIPTEN_KEEPALIVE void kemro_menu() { phone().engine.menuKey(); }
EMSCRIPTEN_KEEPALIVE void kemro_cancel() { phone().engine.cancelKey(); }
EMSCRIPTEN_KEEPALIVE void kemro_reset() { phone().engine.resetButton(); }
// The page's one-second timer has run out; nothing happens once the engine has stopped it.
EMSCRIPTEN_KEEPALIVE void kemro_timer_expired() {
    if (phone().host.timerRunning) phone().engine.Timer1Timer();
}

// A press on the key map's colour R + 256 × G + 65536 × B: the key of that colour is pressed.
// Returns 1 for a key, 0 for any other colour (nothing happens).
EMSCRIPTEN_KEEPALIVE int kemro_press_colour(unsigned colour) {
    const kp::ui::KeyRegion* region = kp::ui::keyOfColour(colour);
    if (!region) return 0;
    switch (region->kind) {
    case kp::ui::KeyKind::Key: kemro_key(region->code); break;
    case kp::ui::KeyKind::Menu: kemro_menu(); break;
    case kp::ui::KeyKind::Cancel: kemro_cancel(); break;
    }
    return 1;
}

// 1 if the colour is a key's (the pointer shows a hand there).
EMSCRIPTEN_KEEPALIVE int kemro_is_key_colour(unsigned colour) { return kp::ui::keyOfColour(colour) != nullptr; }

// What the phone shows.
EMSCRIPTEN_KEEPALIVE const char* kemro_display() { return handOut(kp::eucKrToUtf8(phone().engine.displayText())); }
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

// Key scripts in the kemro-keys language. kemro_read_script returns the number of presses, or
// -1 with the unknown character in kemro_script_error (nothing is kept then).
EMSCRIPTEN_KEEPALIVE int kemro_read_script(const char* utf8) {
    script = kp::parseScript(utf8 ? utf8 : "");
    if (script.error) {
        script.presses.clear();
        return -1;
    }
    return static_cast<int>(script.presses.size());
}
EMSCRIPTEN_KEEPALIVE const char* kemro_script_error() {
    if (!script.error) return handOut({});
    return handOut("unknown key '" + script.error->character + "' at position " +
                   std::to_string(script.error->position));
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

// One of the window's short texts by name (see kPageTexts); empty for an unknown name.
EMSCRIPTEN_KEEPALIVE const char* kemro_text(const char* name) {
    for (const PageText& t : kPageTexts)
        if (name && std::strcmp(t.name, name) == 0) return t.text;
    return "";
}

// Where the key map lies on the phone picture, and the picture's size.
EMSCRIPTEN_KEEPALIVE int kemro_geometry(int which) {
    constexpr int values[] = {kp::ui::kKeyMapLeft, kp::ui::kKeyMapTop, kp::ui::kKeyMapWidth,
                              kp::ui::kKeyMapHeight, kp::ui::kPhoneWidth, kp::ui::kPhoneHeight};
    return which >= 0 && which < 6 ? values[which] : -1;
}

}  // extern "C"
