// The legends painted on the keys against what the engine types with those keys: a legend that
// teaches another consonant, vowel, shifted consonant or letter than the key gives fails.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <QString>

#include "codes/euckr.h"
#include "engine/engine.h"
#include "engine/headless_host.h"
#include "ui/art/key_legends.h"
#include "phone/keypad_layout.h"

namespace kp::ui {
namespace {

// The display after a key script, replayed on the engine from start-up, as UTF-8.
std::string typed(const std::string& script) {
    HeadlessHost host;
    Engine engine(host);
    engine.init();
    for (const Press& press : parseScript(script).presses) play(engine, host, press);
    return eucKrToUtf8(engine.displayText());
}

// The script token of a key of the method.
std::string token(KeyCode key) { return key == kZeroKey ? "0" : std::to_string(key); }

// ㅇ and a vowel as one syllable: the Unicode syllable with initial ㅇ (11) and that vowel.
std::string withIeung(QChar compatibilityVowel) {
    const int v = compatibilityVowel.unicode() - 0x314F;
    return QString(QChar(static_cast<char16_t>(0xAC00 + (11 * 21 + v) * 28))).toStdString();
}

TEST(KeyLegends, EveryPaintedLegendIsWhatTheEngineTypes) {
    int keys = 0;
    for (const KeyRegion& region : kKeyRegions) {
        if (region.kind != KeyKind::Key || region.code > kZeroKey) continue;
        ++keys;
        const std::string k = token(region.code);
        const art::KeyLegend legend = art::legendOf(region.code);
        ASSERT_EQ(legend.jamo.size(), 2) << k;
        EXPECT_EQ(typed(k), legend.jamo.left(1).toStdString()) << "the consonant of key " << k;
        EXPECT_EQ(typed("8 " + k), withIeung(legend.jamo.at(1))) << "the vowel of key " << k;
        EXPECT_EQ(typed("# " + k), legend.shifted.toStdString()) << "the shifted consonant of key " << k;
        // Capital English mode (menu twice): the letter after one, two and three presses of the
        // key; "0" types spaces, which the legend leaves out.
        std::string letters;
        for (int taps = 1; taps <= 3; ++taps) {
            std::string script = "M M";
            for (int t = 0; t < taps; ++t) script += " " + k;
            const char last = typed(script).back();
            if (last == ' ') continue;
            if (!letters.empty()) letters += ' ';
            letters += last;
        }
        EXPECT_EQ(letters, legend.letters.toStdString()) << "the letters of key " << k;
    }
    EXPECT_EQ(keys, 10);
    EXPECT_TRUE(art::legendOf(kStarKey).jamo.isEmpty() && art::legendOf(kHashKey).letters.isEmpty());
}

}  // namespace
}  // namespace kp::ui
