// Virtual game pads for tests: SDL's virtual joystick with the standard
// controller layout (buttons and axes in SDL's order), which SDL maps as a
// game controller by itself.
#pragma once

#include <SDL.h>

namespace zk::testing {

// Attaches a pad; its device index, or a negative number (SDL_GetError says why).
inline int AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Zugkraft test pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}

// Pulls the pad of an open joystick out (detaches its virtual device) and
// closes the joystick.
inline void DetachVirtualPad(SDL_Joystick* joystick) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) != id) continue;
    SDL_JoystickDetachVirtual(index);
    break;
  }
  SDL_JoystickClose(joystick);
}

}  // namespace zk::testing
