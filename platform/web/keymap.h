// KeyboardEvent -> Windows virtual-key code, as the desktop backend maps SDL's keys.
#pragma once

namespace zk {

// key: KeyboardEvent.key (what the key types), code: KeyboardEvent.code (where
// it is). 0 for keys the game has no code for.
int VirtualKeyOfWeb(const char* key, const char* code);

}  // namespace zk
