// The world's reset: the object kinds' pictures.
#include "world/world_state.h"

#include "world/ball.h"
#include "world/corner.h"
#include "world/goal.h"
#include "world/mass.h"
#include "world/wall.h"

namespace zk {

void ResetWorldState() {
  TB::img = nullptr;
  TM::img = nullptr;
  TC::img = nullptr;
  TW::img = nullptr;
  TG::img = nullptr;
}

}  // namespace zk
