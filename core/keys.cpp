/*
 * Maps each input mode to its fixed EUC-KR label bytes.
 */
#include "core/keys.h"

namespace kp {

std::string_view modeLabel(Mode mode) {
    switch (mode) {
    case Mode::Hangul: return "\xC7\xD1\xB1\xDB";          // 한글
    case Mode::Number: return "\xBC\xFD\xC0\xDA";          // 숫자
    case Mode::SmallEnglish: return "\xBF\xB5\xBC\xD2";    // 영소
    case Mode::CapitalEnglish: return "\xBF\xB5\xB4\xEB";  // 영대
    case Mode::Symbol: return "\xB1\xE2\xC8\xA3";          // 기호
    }
    // Reached only for a value outside the enum, and gives an empty view.
    return {};
}

}  // namespace kp
