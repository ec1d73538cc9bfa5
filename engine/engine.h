#pragma once
// The Kemro phone engine: the whole input state in one object, and the procedures that act
// on it. The window, the key-script tool and the tests drive it through the event methods
// and see it through a Host.

#include <compare>
#include <cstdint>
#include <string_view>

#include "core/display_text.h"
#include "core/host.h"
#include "core/keys.h"

namespace kp {

struct State {
    // Input state.
    KeyCode key = 0;             // the last key among 1–12; menu and cancel leave it
    Mode mode = Mode::Hangul;
    std::int16_t starcount = 0;  // "*" presses since the last reset of the count
    std::int16_t tap = 0;        // multi-tap position in the English modes; "#" counts up in it

    // Composition state: the triple of Johab indices and where the syllable stands.
    std::int32_t cho = 1;        // initial, 1 = fill
    std::int32_t jung = 2;       // vowel, 2 = fill
    std::int32_t jong = 1;       // final, 1 = fill
    std::int16_t stage = 0;      // which handler takes the next key
    std::int16_t shift = 0;      // 0 plain family, 1 shift family ("#" armed at stage 0)
    std::int16_t rule = 0;       // which special case the last key took
    std::int16_t full = 0;       // 1: the syllable cannot grow

    // English multi-tap state.
    KeyCode lastkey = 0;
    std::int16_t tapdone = 0;

    bool tripleEmpty() const { return cho == 1 && jung == 2 && jong == 1; }

    // Field by field; the order lets states key a map.
    friend auto operator<=>(const State&, const State&) = default;
    friend bool operator==(const State&, const State&) = default;
};

// How a stage handler ends, after the assignments of its key's row.
enum class Ending {
    Render,                   // epilogue, then prt
    RenderWithoutEpilogue,    // prt alone
    RenderAndCommit,          // prt, then munend: a syllable complete in one step
    Show,                     // epilogue; `pending` was set directly
    CommitRedispatch,         // munend, and the key starts the next syllable
    CommitRedispatchShifted,  // munend, and the key starts the next syllable shifted
    CommitKeepHash,           // munend, and the "#" just pressed shifts the next syllable
    Discard,                  // prt0
    Nothing,                  // no change at all
};

class Engine : private State {
public:
    explicit Engine(Host& host);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Events. Each runs to completion and leaves the host showing committed + pending.
    void init();               // start-up (FormCreate)
    void keyDown(KeyCode k);   // one of the twelve keys, 1–12; other values do nothing
    void menuKey();
    void cancelKey();
    void resetButton();        // the engine's part of BitBtn1Click
    void Timer1Timer();        // Timer1 has run out

    // Starts over from a state taken from another engine, with `pending` as the text in
    // progress and nothing committed: for searches that try keys from where a text stands.
    void restore(const State& state, std::string_view pending);

    const State& state() const { return *this; }
    const DisplayText& text() const { return text_; }
    std::string_view displayText() const { return text_.text(); }

private:

    // Display upkeep, carried out at the end of the event.
    void upkeep() { wantFocus_ = wantCaret_ = true; }
    void caretToEnd() { wantCaret_ = true; }
    void finishEvent();
    void commitStep();  // append pending, history entry, caret to the end
    void setMode(Mode m);
    void leaveEnglish();

    // Hangul composition.
    void kemro();
    void prt();
    void munend();
    void munend_prt();
    void prt0();
    void clearTriple() { cho = 1; jung = 2; jong = 1; }

    // Ends a stage handler as `ending` says (see stage_end.h).
    template <class Epilogue> void finish(Ending ending, Epilogue epilogue);

    void kem1(); void kem2(); void kem3(); void kem4(); void kem5(); void kem6(); void kem7(); void kem8();
    void ro1();  void ro2();  void ro3();  void ro4();  void ro5();  void ro6();  void ro7();  void ro8();

    // Other modes.
    void nummode();
    void eng_play();
    void s_engmode();
    void b_engmode();
    void engmode(bool capital);

    // The cancel key's steps.
    void dropFinal();
    void dropVowel();
    void dropInitial();
    void undoCommit();

    Host& host_;
    DisplayText text_;
    bool wantFocus_ = false;
    bool wantCaret_ = false;
};

}  // namespace kp
