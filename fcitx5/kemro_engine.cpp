#include "fcitx5/kemro_engine.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <fcitx-config/iniparser.h>
#include <fcitx-utils/capabilityflags.h>
#include <fcitx-utils/textformatflags.h>
#include <fcitx/event.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/statusarea.h>
#include <fcitx/text.h>
#include <fcitx/userinterfacemanager.h>

#include "fcitx5/keypad_keys.h"
#include "phone/timing.h"

namespace kp::fcitx5 {
namespace {

constexpr const char* kConfigFile = "conf/kemro.conf";

// For tests only, as the window's: KEMRO_TIMER_MS shortens the English commit timer.
int timerMsFromEnvironment() {
    if (const char* value = std::getenv("KEMRO_TIMER_MS")) {
        const int ms = std::atoi(value);
        if (ms > 0 && ms <= ui::timing::kTimerMs) return ms;
    }
    return ui::timing::kTimerMs;
}

}  // namespace

void KemroState::keyEvent(fcitx::KeyEvent& event) {
    const fcitx::Key& key = event.key();
    const KeypadKey* phoneKey = keypadKeyOf(key.sym(), *engine_.config().mainKeyboard);
    // A key down is known by its key code: Num Lock may change between its press and its
    // release, and the release then names the keypad's other face (KP_Insert for KP_0). Without
    // a code (a test's key), by its phone key.
    const auto token = static_cast<unsigned char>(phoneKey ? phoneKey->token : 0);
    const int code = event.rawKey().code();
    const std::size_t down = code > 0 && code < 256 ? static_cast<std::size_t>(code) : 256 + token;
    if (event.isRelease()) {
        held_.reset(down);
        return;
    }
    // Shift or Ctrl alone, or a lock key (xdotool toggles Num Lock around each keypad key):
    // nothing yet, the next key says what it is for.
    const fcitx::KeySym sym = key.sym();
    if (key.isModifier() || sym == FcitxKey_Num_Lock || sym == FcitxKey_Caps_Lock || sym == FcitxKey_Scroll_Lock) return;

    // Keys with Ctrl, Alt, Super… are the program's shortcuts; Shift is part of * and # on the
    // main keyboard.
    fcitx::KeyStates modifiers = fcitx::KeyState::SimpleMask;
    if (phoneKey && phoneKey->mainKeyboard) modifiers = modifiers.unset(fcitx::KeyState::Shift);
    const Press press = phoneKey ? *pressOf(phoneKey->token) : Press{};
    if (!phoneKey || (key.states() & modifiers)) {
        showMode_ = false;
        apply(session_.otherKey());  // committed; the key itself goes on to the program
        return;
    }
    // A key held down repeats its press: the phone's keys do not, but the cancel key deletes on
    // as Backspace does.
    const bool repeat = held_.test(down) || key.states().test(fcitx::KeyState::Repeat);
    if (repeat && press.action != Action::Cancel) {
        event.filterAndAccept();
        return;
    }
    held_.set(down);
    showMode_ = press.action == Action::Menu;
    const SessionResult result = session_.press(press);
    if (result.consumed) event.filterAndAccept();
    apply(result);
}

void KemroState::endComposition(bool commit) {
    held_.reset();
    showMode_ = false;
    apply(session_.endComposition(commit));
}

void KemroState::pressMenu() {
    showMode_ = true;
    apply(session_.press(*pressOf('M')));
}

void KemroState::apply(const SessionResult& result) {
    if (!result.commit.empty()) ic_.commitString(result.commit);
    updateTimer(result.timer);
    updateUi();
}

void KemroState::updateTimer(TimerRequest request) {
    if (request == TimerRequest::Stop) {
        if (timer_) timer_->setEnabled(false);
        return;
    }
    if (request != TimerRequest::Start) return;
    const std::uint64_t at = fcitx::now(CLOCK_MONOTONIC) + static_cast<std::uint64_t>(engine_.timerMs()) * 1000;
    if (!timer_) {
        timer_ = engine_.instance().eventLoop().addTimeEvent(CLOCK_MONOTONIC, at, 1000,
            [this](fcitx::EventSourceTime*, std::uint64_t) {
                showMode_ = false;
                apply(session_.press(*pressOf('T')));
                return true;
            });
    } else {
        timer_->setTime(at);
    }
    timer_->setOneShot();
}

void KemroState::updateUi() {
    fcitx::InputPanel& panel = ic_.inputPanel();
    panel.reset();
    const std::string& composition = session_.preedit();
    if (!composition.empty()) {
        fcitx::TextFormatFlags flags = fcitx::TextFormatFlag::Underline;
        // A client that commits its preedit itself on focus out leaves this one out.
        if (*engine_.config().discardOnFocusOut) flags |= fcitx::TextFormatFlag::DontCommit;
        fcitx::Text text(composition, flags);
        text.setCursor(static_cast<int>(composition.size()));
        if (ic_.capabilityFlags().test(fcitx::CapabilityFlag::Preedit)) panel.setClientPreedit(text);
        else panel.setPreedit(text);
    }
    if (!composition.empty() || showMode_) panel.setAuxUp(fcitx::Text(session_.modeLabel()));
    ic_.updatePreedit();
    ic_.updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
    ic_.updateUserInterface(fcitx::UserInterfaceComponent::StatusArea);
}

KemroEngine::KemroEngine(fcitx::Instance* instance)
    : instance_(instance),
      timerMs_(timerMsFromEnvironment()),
      factory_([this](fcitx::InputContext& ic) { return new KemroState(*this, ic); }) {
    reloadConfig();
    modeAction_.registerAction("kemro-mode", &instance_->userInterfaceManager());
    instance_->inputContextManager().registerProperty("kemroState", &factory_);
}

KemroEngine::~KemroEngine() = default;

void KemroEngine::keyEvent(const fcitx::InputMethodEntry&, fcitx::KeyEvent& event) {
    state(*event.inputContext())->keyEvent(event);
}

void KemroEngine::activate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    event.inputContext()->statusArea().addAction(fcitx::StatusGroup::InputMethod, &modeAction_);
}

// Focus out: Fcitx (or a client that does it itself) commits the program's preedit before this,
// so a composition shown there is only forgotten here; one shown in Fcitx's own panel is
// committed. A switch of input method commits, except when the program's field changed its kind
// (a password field, say): nothing is typed into it then.
void KemroEngine::deactivate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) {
    if (event.type() == fcitx::EventType::InputContextSwitchInputMethod) {
        const auto& switched = static_cast<const fcitx::InputContextSwitchInputMethodEvent&>(event);
        const bool fieldChanged = switched.reason() == fcitx::InputMethodSwitchedReason::CapabilityChanged;
        state(*event.inputContext())->endComposition(!fieldChanged && !*config_.discardOnFocusOut);
        return;
    }
    reset(entry, event);
}

// The program resets (a click elsewhere in its text): a client that commits its own preedit on
// focus out does so on a reset too.
void KemroEngine::reset(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    fcitx::InputContext& ic = *event.inputContext();
    KemroState* kemro = state(ic);
    const bool shownInClient = ic.capabilityFlags().test(fcitx::CapabilityFlag::Preedit);
    const bool clientCommits = event.type() == fcitx::EventType::InputContextFocusOut
                                   ? shownInClient
                                   : shownInClient && ic.capabilityFlags().test(fcitx::CapabilityFlag::ClientUnfocusCommit);
    kemro->endComposition(!clientCommits && !*config_.discardOnFocusOut);
}

std::string KemroEngine::subMode(const fcitx::InputMethodEntry&, fcitx::InputContext& ic) {
    return state(ic)->modeLabel();
}

std::string KemroEngine::subModeLabelImpl(const fcitx::InputMethodEntry&, fcitx::InputContext& ic) {
    return state(ic)->modeLabel();
}

void KemroEngine::setConfig(const fcitx::RawConfig& config) {
    config_.load(config, true);
    fcitx::safeSaveAsIni(config_, kConfigFile);
}

void KemroEngine::reloadConfig() { fcitx::readAsIni(config_, kConfigFile); }

std::string KemroEngine::ModeAction::shortText(fcitx::InputContext* ic) const {
    return ic ? engine_.state(*ic)->modeLabel() : std::string();
}

void KemroEngine::ModeAction::activate(fcitx::InputContext* ic) {
    if (ic) engine_.state(*ic)->pressMenu();
}

}  // namespace kp::fcitx5

FCITX_ADDON_FACTORY(kp::fcitx5::KemroEngineFactory)
