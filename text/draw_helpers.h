// The two drawing helpers every screen and world object shares: SetCol (colour,
// alpha and uniform scale in one call) and Panel (the translucent message band
// with a title and a hint). They act on the platform's draw state and Font.
#pragma once

#include "base/str.h"
#include "text/colours.h"

namespace zk {

// Colour r, g, b (0-255), alpha (0-1, passed on in single precision) and a
// uniform scale for both axes. Rotation and blend are left alone.
void SetCol(int r, int g, int b, double alpha, double scale);
inline void SetCol(Rgb c, double alpha, double scale) { SetCol(c.r, c.g, c.b, alpha, scale); }

// The message panel's band: from y 100, 100 pixels high, the whole width.
constexpr int kPanelTop = 100, kPanelH = 100;

// A dark band over y 100-200 across the whole width, the title centred on it
// (bottom line at 140, or 160 when the hint is empty) and the hint below it
// (bottom line at 180). Leaves colour (192, 204, 255), alpha 1, scale 1.
void Panel(const Str& title, const Str& hint);

}  // namespace zk
