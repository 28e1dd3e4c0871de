// A time in ticks as the game shows it: seconds with two decimals. The game
// screen (Ga::TS), the level list, the level tool and the solver all word a
// time this way. Depends on the tick rate (world/world_state.h).
#pragma once

#include "base/str.h"

namespace zk {

// ticks / kTickRate as a float, its nine-digit text cut after the second
// decimal: it can read 0.01 below the exact quotient (1 tick shows 0.01,
// 2 ticks 0.03).
Str TimeText(int ticks);

}  // namespace zk
