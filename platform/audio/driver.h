// What sits under the audio interface: the registry of output drivers, the
// one mixer they all pull from, and hooks for backends, tools and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace zk {

// A running output. Destroying it stops the output; after that it no longer
// calls the mixer.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
};

// Starts an output that pulls from the mixer (setting its output rate first),
// or returns none when it cannot.
using AudioDriverStart = std::function<std::unique_ptr<AudioOutput>(Mixer& mixer)>;

// Adds a driver under a name (replacing one of the same name, case ignored).
void RegisterAudioDriver(const std::string& name, AudioDriverStart start);
// Removes a driver; when it is the current one it is stopped first and
// "Null" becomes current. "Null" itself cannot be removed.
void UnregisterAudioDriver(const std::string& name);

// The mixer behind every channel.
Mixer& AudioMixer();

// Mixes the next frames into out (interleaved stereo) while "Null" is
// current, so tools and tests can hear what would play; does nothing and
// returns false while a real output pulls from the mixer.
bool RenderSilentOutput(std::int16_t* out, int frames);

// Blocks until every background decode has finished, held ones included.
void FinishAudioLoads();
// How many background decodes wait for the hold to end (HoldBackgroundDecodes).
int HeldDecodes();

// Back to the state at program start: background decodes cancelled and
// finished (held ones dropped, their sounds silent), the current driver
// stopped, every driver but "Null" removed, "Null" current, every channel
// stopped. Channels held elsewhere stay harmless: they play nothing from
// then on.
void ResetAudio();

}  // namespace zk
