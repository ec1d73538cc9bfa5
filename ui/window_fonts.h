#pragma once
// The fonts that the window's controls name, and the installed fonts that stand in for them.

#include <QFont>
#include <QStringList>
#include <QString>

namespace kp::ui {

// Makes the named Windows fonts resolve to installed Nanum fonts wherever a font is named by
// them outside windowFont(), so that no Hangul text or symbol is drawn as boxes. Call once
// before the first control is made.
void installFontSubstitutes();

// A font of the window: family as the control names it, size as character height in pixels.
// It is the installed stand-in for that family, its glyphs from it alone (no fallback fonts
// merged in), hinted by the font's own hints.
QFont windowFont(const QString& family, int pixelHeight, bool bold = false);

// The symbol list's "굴림" 13 px: Gulim is narrow-spaced, so its eight lines fill the list's 112
// pixels without touching. No stand-in at 13 pixels is, so the list takes NanumSquare at 11
// pixels, whose line spacing fits the eight lines in the room inside the list's border.
QFont symbolListFont();

}  // namespace kp::ui
