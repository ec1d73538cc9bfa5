#pragma once
// The program's options, for scripting, documentation and tests. The command line is read
// before the window system is touched: --help, --version and every error need no display.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/key_script.h"
#include "phone/timing.h"
#include "ui/practice/practice_options.h"

namespace kp::ui {

struct Options {
    std::vector<Press> keys;  // --keys SCRIPT: played on the phone picture after start-up
    bool demo = false;        // --demo TEXT: `keys` type TEXT, played one press every delayMs
    int delayMs = timing::kDemoDelayMs;  // --delay MS: between the presses of --demo
    QString screenshot;       // --screenshot FILE: a PNG of the window after the keys
    int helpTab = 0;          // --help-tab N: open the help notebook on tab 1–3 before the screenshot
    bool printText = false;   // --print-text: the display text on standard output at the end
    bool quit = false;        // --quit: end after the keys and the screenshot
    practice::PracticeOptions practice;  // --practice, --practice-text, --skip, --print-practice
    std::optional<double> zoom;  // --zoom FACTOR: the window's zoom, over the one remembered
    bool keyboardKeys = false;   // --keyboard-keys: the keys pressed from the keyboard, this session
};

struct ParsedOptions {
    Options options;
    QString error;      // set when the command line is unusable
    bool done = false;  // --help or --version answered; nothing else to do
    QString answer;     // … and what it answers, for standard output
};

// `arguments` as the program was started, the program's name first; Qt's own options (such
// as -platform NAME) are left for the application to take.
ParsedOptions parseCommandLine(const QStringList& arguments);

}  // namespace kp::ui
