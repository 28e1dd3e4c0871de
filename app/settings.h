// The settings (volumes, the three game keys, the key-name file) and the
// settings screen (screen 1).
#pragma once

namespace zk {

class Se {
 public:
  static int Ld();  // reads the settings file and the key names
  static int Do();  // one frame of the settings screen
  static void Reset();

  static inline int KeyRed = 0;    // key code that powers the red masses, 1-255 to be usable
  static inline int KeyBlue = 0;   // key code that powers the blue masses
  static inline int KeyBonus = 0;  // key code of the slow-motion bonus
};

}  // namespace zk
