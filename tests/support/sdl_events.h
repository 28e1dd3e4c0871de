// Key reports for tests, pushed through SDL's event queue as the keyboard
// would send them.
#pragma once

#include <SDL.h>

namespace zk::testing {

inline void PushSdlKey(SDL_Keycode key, SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

}  // namespace zk::testing
