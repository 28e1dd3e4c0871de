#include "app/level_list.h"

#include "app/globals.h"

namespace zk {

int Le::Do() {
  if (State != kLevelList) return 0;
  return 0;
}

}  // namespace zk
