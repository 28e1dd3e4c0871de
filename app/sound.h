// Music and sound effects: the audio output, two channels, the sounds.
#pragma once

namespace zk {

class Sd {
 public:
  static int Ld();  // opens the output, loads and starts the music
};

}  // namespace zk
