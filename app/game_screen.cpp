#include "app/game_screen.h"

#include "app/globals.h"

namespace zk {

int Ga::Do() {
  if (State != kGame) return 0;
  return 0;
}

}  // namespace zk
