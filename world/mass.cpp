// Mass force law, touch test and drawing.
#include "world/mass.h"

#include "text/draw_helpers.h"
#include "world/world_state.h"
#include "text/font.h"

namespace zk {

int TM::Ld() {
  img = TImage::Load(u"gfx/mass.png", -1);
  CentreImageHandle(img);
  return 0;
}

int TM::Dr() const {
  if (s == kConsumed) return 0;
  // By state: unavailable (dim), available, powered; any colour but red draws blue.
  const int state = s >= kUnavailable && s <= kPowered ? s : kUnavailable;
  SetCol(t == kRed ? kRedMass[state] : kBlueMass[state], 1, 1);
  DrawImageAt(img, static_cast<float>(px), static_cast<float>(py), 0);
  SetDrawScale(0.5f, 0.5f);
  Font->D(IntToStr(i + 1), px - 1, py, 2, 2);
  SetDrawScale(1, 1);
  return 0;
}

}  // namespace zk
