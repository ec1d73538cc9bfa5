#pragma once
// How long things of the phone take, the window and the page alike. No Qt here.

namespace kp::ui::timing {

inline constexpr int kTimerMs = 1000;     // Timer1: how long a letter of the English modes waits
inline constexpr int kKeyLightMs = 150;   // how long a pressed key stays lit
inline constexpr int kDemoDelayMs = 400;  // between the presses of a demonstration
inline constexpr int kIdleHintMs = 5000;  // practice: no press for this long lights the next key

}  // namespace kp::ui::timing
