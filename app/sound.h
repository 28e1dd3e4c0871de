// Music and sound effects: the audio output, two channels (music, effects),
// the looping music track and the five effects.
#pragma once

#include <array>

#include "platform/audio.h"
#include "world/world_state.h"

namespace zk {

class Sd {
 public:
  // Chooses the output, opens the two channels at the volumes of the
  // settings, loads the music and the effects, and starts the music, which
  // loops for the whole run. Returns 0.
  static int Ld();
  // Plays effect kFxAccept, kFxGoal, kFxMass, kFxSelect or kFxWall (kFxBack)
  // on the effects channel, cutting off the one still playing there. Any other
  // index, or an effect whose file was missing, plays nothing. Returns 0.
  static int P(int index);
  // Everything back to none (tests start every case from here).
  static void Reset();

  static inline Channel ChanMusic;       // volume VolMusic / 10
  static inline Channel ChanFx;          // volume VolFx / 10, shared by all effects
  static inline Sound Music;             // the music, loaded for looping
  static inline std::array<Sound, kFxCount> Fx;  // the effects by index; empty slots at program start
};

}  // namespace zk
