// Number mode: the digit keys type their digit and "#" a hyphen, each committed at once.

#include "engine/engine.h"

namespace kp {

void Engine::nummode() {
    char typed = 0;
    if (key >= 1 && key <= 9) typed = static_cast<char>('0' + key);
    else if (key == kZeroKey) typed = '0';
    else if (key == kHashKey) {
        typed = '-';
        tap = 0;
    }
    if (typed == 0) return;
    text_.setPending(std::string_view(&typed, 1));
    commitStep();
}

}  // namespace kp
