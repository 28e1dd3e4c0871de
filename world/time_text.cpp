// The time text: the float's nine significant digits, cut, never rounded.
#include "world/time_text.h"

#include "world/world_state.h"

namespace zk {

Str TimeText(int ticks) {
  const float seconds = static_cast<float>(ticks) / kTickRate;
  const Str text = FloatToStr(seconds);
  const int dot = Find(text, u".", 0);
  return Slice(text, 0, dot + 3);
}

}  // namespace zk
