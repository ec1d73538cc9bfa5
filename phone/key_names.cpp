#include "phone/key_names.h"

#include "codes/euckr.h"
#include "codes/unicode_jamo.h"
#include "hangul/jamo.h"

namespace kp::ui {
namespace {

// The compatibility vowels ㅏ … ㅣ follow the Unicode order of the vowels from U+314F.
constexpr char32_t kCompatibilityA = 0x314F;

// The words for the keys without jamo, and for the space that "0" types in the English modes.
struct KeyWord {
    KeyKind kind;
    KeyCode code;
    const char* word;
};
constexpr KeyWord kKeyWords[] = {
    {KeyKind::Menu, 0, "메뉴"},
    {KeyKind::Cancel, 0, "취소"},
    {KeyKind::Key, kStarKey, "*, 한글자 마침"},
    {KeyKind::Key, kHashKey, "#, Shift, 복모음합성"},
    {KeyKind::Key, kZeroKey, "띄어쓰기"},  // after "0, ㅎ ㅣ, "
};

const char* wordOf(const KeyRegion& region) {
    for (const KeyWord& w : kKeyWords)
        if (w.kind == region.kind && w.code == region.code) return w.word;
    return nullptr;
}

}  // namespace

std::string keyName(const KeyRegion& region) {
    const char* word = wordOf(region);
    if (region.kind != KeyKind::Key || !jamo::isJamoKey(region.code)) return word ? word : "";
    const jamo::KeyJamo& k = jamo::keyJamo(region.code);
    std::string name = region.code == kZeroKey ? "0" : std::string(1, static_cast<char>('0' + region.code));
    name += ", " + eucKrToUtf8(jamo::compatibilityJamo(k.plainInitial)) + ' ';
    appendUtf8(name, kCompatibilityA + static_cast<char32_t>(kVOfJung[k.vowel]));
    name += ", ";
    if (word) return name + word;
    for (int tap = 0; tap < 3; ++tap) name += englishLetter(region.code, tap, true);
    return name;
}

}  // namespace kp::ui
