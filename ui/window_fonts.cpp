#include "ui/window_fonts.h"

namespace kp::ui {
namespace {

struct Substitute {
    const char* named;      // the family as the controls name it
    const char* installed;  // Debian's fonts-nanum / fonts-nanum-coding
};

constexpr Substitute kSubstitutes[] = {
    {"굴림", "NanumGothic"},              // proportional gothic: display, symbol list
    {"굴림체", "NanumGothicCoding"},      // fixed-pitch gothic: help button, legend lines
    {"돋움", "NanumGothic"},              // gothic: reset button (its bold face is loaded anyway)
    {"돋움체", "NanumGothicCoding"},      // fixed-pitch: the legend's "#" and "*"
    {"한컴바탕", "NanumMyeongjo"},        // serif: the mode label
    {"MS Sans Serif", "NanumGothic"},     // tabs, help panes, status strip marks
};

// The installed font that stands in for a family the controls name; a family without a
// stand-in is an installed one.
QString standIn(const QString& family) {
    for (const Substitute& s : kSubstitutes)
        if (family == QString::fromUtf8(s.named)) return QString::fromUtf8(s.installed);
    return family;
}

}  // namespace

void installFontSubstitutes() {
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitutions(QString::fromUtf8(s.named),
                                   QStringList{QString::fromUtf8(s.installed), QStringLiteral("NanumGothic")});
}

QFont windowFont(const QString& family, int pixelHeight, bool bold) {
    // The stand-in by its own name: a family that is not installed would first be looked up in
    // vain, and then among fontconfig's fallbacks, for every size and weight.
    QFont font(standIn(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    // Each stand-in has every glyph that its controls show, so no other font is merged in:
    // looking up the fallback fonts for each font of the window cost a third of its start-up.
    font.setStyleStrategy(QFont::NoFontMerging);
    // The fonts' own hints, as the Windows fonts that they stand in for are drawn: crisp stems at
    // these small sizes. The light hinting that fontconfig asks for by default runs FreeType's
    // auto-hinter, which first sorts every character of each Hangul font into its scripts: a
    // sixth of the window's start-up.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont symbolListFont() {
    return windowFont(QStringLiteral("NanumSquare"), 11);
}

}  // namespace kp::ui
