#include "app/settings.h"

#include "app/globals.h"

namespace zk {

int Se::Ld() { return 0; }

int Se::Do() {
  if (State != kSettings) return 0;
  return 0;
}

void Se::Reset() { KeyRed = KeyBlue = KeyBonus = 0; }

}  // namespace zk
