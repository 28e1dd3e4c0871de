// Translates SDL's key reports into the Windows virtual-key codes the game
// uses (0 when a key has no code: the key table then ignores it).
#pragma once

#include <SDL.h>

namespace zk {

// The keycode decides where it knows the key (letters follow the layout, as
// their names do); otherwise the physical position on a German keyboard.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace zk
