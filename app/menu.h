// The main menu (screen 0): the help text of menu.dat, the names of the three
// game keys and the buttons "spielen", "optionen", "beenden". Its button
// drawing is shared with the settings screen.
#pragma once

#include "platform/platform.h"
#include "base/str.h"

namespace zk {

class Mn {
 public:
  static int Ld();  // button picture and menu text
  static int Do();  // one frame of the menu
  // One button: the picture centred on (x, y) and the label centred on it,
  // both grey, or pale yellow when selected.
  static int Btn(const Str& text, int x, int y, int selected);
  static void Reset();

  static inline Image BtnImg;     // "gfx/btn.png", centred handle
  static inline Str MenuText;     // menu.dat with its icon tokens replaced
  static inline int MenuSel = 0;  // 0 spielen, 1 optionen, 2 beenden; kept between visits
};

}  // namespace zk
