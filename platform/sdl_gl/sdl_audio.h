// The audio drivers of the real backend, all through SDL2's audio output.
#pragma once

namespace zk {

// Registers "FreeAudio DirectSound" (SDL's default output, the system's
// preferred one: PipeWire, PulseAudio ...; only when its device opens now),
// "FreeAudio Multimedia" (ALSA, when SDL has it) and "FreeAudio" (the first
// SDL output that opens). SDL's "dummy" and "disk" outputs make no sound and
// are never used. When SDL's own choice opens no device now, starting that
// output later gives none at once instead of trying again, and SDL's audio
// stays up without a device until another output starts (stopping it can
// take 100 ms). Call after SDL_Init.
void RegisterSdlAudioDrivers();
// Stops a running SDL output and removes the three drivers ("Null" becomes
// current). Call before SDL_Quit.
void UnregisterSdlAudioDrivers();

}  // namespace zk
