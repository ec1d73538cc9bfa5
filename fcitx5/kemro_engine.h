#pragma once
// The Fcitx 5 input method "켐로 코드": the phone's keys on the numeric keypad, each input
// context with an input session of its own (ime/), its English timer on Fcitx's event loop.

#include <bitset>
#include <memory>

#include <fcitx-config/configuration.h>
#include <fcitx-config/option.h>
#include <fcitx-utils/event.h>
#include <fcitx/action.h>
#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/instance.h>

#include "ime/input_session.h"

namespace kp::fcitx5 {

FCITX_CONFIGURATION(KemroConfig,
    fcitx::Option<bool> mainKeyboard{this, "MainKeyboard",
        "Digit row and * # of the main keyboard as phone keys too", false};
    fcitx::Option<bool> discardOnFocusOut{this, "DiscardOnFocusOut",
        "Drop the character in composition on focus out, reset and switching", false};)

class KemroEngine;

// One input context's phone.
class KemroState : public fcitx::InputContextProperty {
public:
    KemroState(KemroEngine& engine, fcitx::InputContext& ic) : engine_(engine), ic_(ic) {}

    void keyEvent(fcitx::KeyEvent& event);
    // Focus out, reset, a switch of input method: the composition committed or dropped (see
    // KemroEngine::deactivate).
    void endComposition(bool commit);
    void pressMenu();  // the mode shown in the status area, clicked
    std::string modeLabel() const { return session_.modeLabel(); }

private:
    void apply(const SessionResult& result);
    void updateTimer(TimerRequest request);
    void updateUi();

    KemroEngine& engine_;
    fcitx::InputContext& ic_;
    InputSession session_;
    std::unique_ptr<fcitx::EventSourceTime> timer_;
    std::bitset<384> held_;      // phone keys down, by key code or 256 + script token:
                                 // auto-repeat presses nothing
    bool showMode_ = false;      // the mode in the aux text until the next key
};

class KemroEngine : public fcitx::InputMethodEngineV2 {
public:
    explicit KemroEngine(fcitx::Instance* instance);
    ~KemroEngine() override;

    void keyEvent(const fcitx::InputMethodEntry& entry, fcitx::KeyEvent& event) override;
    void activate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void deactivate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void reset(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    std::string subMode(const fcitx::InputMethodEntry& entry, fcitx::InputContext& ic) override;
    std::string subModeLabelImpl(const fcitx::InputMethodEntry& entry, fcitx::InputContext& ic) override;

    const fcitx::Configuration* getConfig() const override { return &config_; }
    void setConfig(const fcitx::RawConfig& config) override;
    void reloadConfig() override;

    fcitx::Instance& instance() { return *instance_; }
    const KemroConfig& config() const { return config_; }
    int timerMs() const { return timerMs_; }
    KemroState* state(fcitx::InputContext& ic) { return ic.propertyFor(&factory_); }

private:
    // The mode in the status area: its label; a click presses the menu key.
    class ModeAction : public fcitx::Action {
    public:
        explicit ModeAction(KemroEngine& engine) : engine_(engine) {}
        std::string shortText(fcitx::InputContext* ic) const override;
        std::string icon(fcitx::InputContext*) const override { return {}; }
        void activate(fcitx::InputContext* ic) override;

    private:
        KemroEngine& engine_;
    };

    fcitx::Instance* instance_;
    KemroConfig config_;
    int timerMs_;
    fcitx::FactoryFor<KemroState> factory_;
    ModeAction modeAction_{*this};
};

class KemroEngineFactory : public fcitx::AddonFactory {
public:
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override { return new KemroEngine(manager->instance()); }
};

}  // namespace kp::fcitx5
