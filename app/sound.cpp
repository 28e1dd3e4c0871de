#include "app/sound.h"

namespace zk {

int Sd::Ld() { return 0; }

}  // namespace zk
