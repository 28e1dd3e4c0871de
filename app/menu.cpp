#include "app/menu.h"

#include "app/globals.h"

namespace zk {

int Mn::Ld() { return 0; }

int Mn::Do() {
  if (State != kMainMenu) return 0;
  return 0;
}

}  // namespace zk
