// The settings (volumes, the three game keys, the key-name file) with their
// file settings.dat, and the settings screen (screen 1): volume rows heard at
// once, key rows bound by pressing the key, and "Zurück" to save.
#pragma once

#include "base/str.h"

namespace zk {

class Se {
 public:
  static int Ld();  // reads settings.dat (the player's, else the shipped one), then the key names of KeyFile
  static int Sv();  // rewrites the player's settings.dat (atomically)
  static int Do();  // one frame of the settings screen
  // One row: label ending at x 360, value starting at x 440.
  static int Btn(const Str& label, const Str& value, int y, int selected);
  static void Reset();

  static inline Str KeyFile;       // path of the key-name file, relative to the game folder
  static inline int VolMusic = 0;  // music volume 0-10; the music channel plays at VolMusic / 10
  static inline int VolFx = 0;     // effects volume 0-10
  static inline int KeyRed = 0;    // key code that powers the red masses, 1-255 to be usable
  static inline int KeyBlue = 0;   // key code that powers the blue masses
  static inline int KeyBonus = 0;  // key code of the slow-motion bonus

  static inline int SetRow = 0;    // selected row 0-5 of the screen
  static inline int SetEdit = 0;   // the row is being edited (volume) or waits for a key
};

}  // namespace zk
