/*
 * Builds a key's legend from the engine's jamo tables. The plain initial becomes a compatibility
 * jamo converted from EUC-KR to UTF-8, followed by the key's vowel. The shifted initial is added
 * when the key has one, and the Latin letters of up to three taps are joined by single spaces.
 */
#include "ui/art/key_legends.h"

#include "codes/euckr.h"
#include "codes/unicode_jamo.h"
#include "hangul/jamo.h"

namespace kp::ui::art {
namespace {

// The compatibility vowels ㅏ … ㅣ follow the Unicode order of the vowels from U+314F.
constexpr char16_t kCompatibilityA = 0x314F;

QString consonant(jamo::Index cho) { return QString::fromStdString(eucKrToUtf8(jamo::compatibilityJamo(cho))); }
QString vowel(jamo::Index jung) { return QString(QChar(static_cast<char16_t>(kCompatibilityA + kVOfJung[jung]))); }

}  // namespace

KeyLegend legendOf(KeyCode key) {
    KeyLegend legend;
    if (!jamo::isJamoKey(key)) return legend;
    const jamo::KeyJamo& k = jamo::keyJamo(key);
    legend.jamo = consonant(k.plainInitial) + vowel(k.vowel);
    if (k.shiftedInitial != jamo::kNone) legend.shifted = consonant(k.shiftedInitial);
    for (int tap = 0; tap < 3; ++tap) {
        const char c = englishLetter(key, tap, true);
        // A tap that gives a space adds nothing to the letters.
        if (c == ' ') continue;
        if (!legend.letters.isEmpty()) legend.letters += QLatin1Char(' ');
        legend.letters += QLatin1Char(c);
    }
    return legend;
}

}  // namespace kp::ui::art
