// The game's bitmap font: a sheet of 16 x 16 glyph cells (one per code
// 0-255, codes 128-131 are the game's icons) with its metrics file of widths,
// spacing and three reference lines; drawing with alignment, rotation and
// embedded colour codes. Depends on the platform's pictures and draw state.
#pragma once

#include <array>
#include <memory>

#include "platform/platform.h"
#include "base/str.h"

namespace zk {

// The game's icons in the font, drawn by the font generator.
constexpr int kIconBall = 128;
constexpr int kIconGoal = 129;
constexpr int kIconMass = 130;
constexpr int kIconBonus = 131;  // the hourglass of slow motion

class TF {
 public:
  Image g;                 // the sheet as 256 frames, frame k = glyph of code k
  std::array<int, 256> cW{};  // glyph widths, unscaled pixels, before spacing
  int cM = 0;              // spacing after every glyph, unscaled pixels
  int cS = 0;              // cell size in pixels: sheet width / 16
  int yb = 0;              // bottom line, pixels below the cell's top
  int yc = 0;              // centre line
  int yt = 0;              // top line

  // The sheet at path with its metrics file (same path, extension ".dat").
  // None when the sheet is missing, not a picture, or too small for 256 cells.
  static std::shared_ptr<TF> Ld(const Str& path);

  // Draws text at (x, y): horizontal 0 left, 1 right, 2 centred; vertical 0
  // top line, 1 bottom line, 2 centre line at y. Uses the current colour,
  // alpha, scale and rotation; "\rrggbb" switches colour, "\------" returns
  // to the colour in force when the call began.
  int D(const Str& text, int x, int y, int h, int v);
  // Width of text in pixels at the current x scale, colour codes excluded.
  int GW(const Str& text);

 private:
  // Codes outside the sheet are drawn and measured as "?".
  static int Glyph(char16_t c) { return c < 256 ? c : u'?'; }
  // A backslash with more than five characters after it opens a colour code.
  static bool IsColourCode(const Str& text, std::size_t i) {
    return text[i] == u'\\' && text.size() - (i + 1) > 5;
  }
};

// The slot that holds the game font. Until a font is loaded (or when the
// sheet could not be), -> gives an empty font that draws and measures nothing.
class FontSlot {
 public:
  FontSlot& operator=(std::shared_ptr<TF> font) {
    font_ = std::move(font);
    return *this;
  }
  TF* operator->() const;
  explicit operator bool() const { return font_ != nullptr; }
  const std::shared_ptr<TF>& get() const { return font_; }

 private:
  std::shared_ptr<TF> font_;
};

// The game font, loaded at start-up from "gfx/font.png".
inline FontSlot Font;

}  // namespace zk
