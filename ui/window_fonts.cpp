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

}  // namespace

void installFontSubstitutes() {
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitutions(QString::fromUtf8(s.named),
                                   QStringList{QString::fromUtf8(s.installed), QStringLiteral("NanumGothic")});
}

QFont windowFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    // Each stand-in has every glyph that its controls show, so no other font is merged in:
    // looking up the fallback fonts for each font of the window cost a third of its start-up.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont symbolListFont() {
    return windowFont(QStringLiteral("NanumSquare"), 11);
}

}  // namespace kp::ui
