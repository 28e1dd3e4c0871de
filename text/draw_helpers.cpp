// SetCol and Panel.
#include "text/draw_helpers.h"

#include "platform/platform.h"
#include "text/font.h"

namespace zk {

void SetCol(int r, int g, int b, double alpha, double scale) {
  SetColor(r, g, b);
  SetAlpha(static_cast<float>(alpha));
  SetDrawScale(static_cast<float>(scale), static_cast<float>(scale));
}

void Panel(const Str& title, const Str& hint) {
  // 80 % opacity, as the single-precision 0.8 reaches the graphics layer.
  SetCol(64, 64, 64, static_cast<double>(0.8f), 1);
  DrawRect(0, kPanelTop, kFieldW, kPanelH);
  SetCol(kInfoColour, 1, 1);
  // A hint of blanks still counts as a hint: only the empty string moves the title down.
  Font->D(title, 400, hint.empty() ? 160 : 140, 2, 1);
  Font->D(hint, 400, 180, 2, 1);
}

}  // namespace zk
