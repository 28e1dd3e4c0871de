#include "app/background.h"

namespace zk {

int Bg::Ld() { return 0; }
int Bg::Do() { return 0; }

}  // namespace zk
