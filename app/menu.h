// The main menu (screen 0): help text, the game keys and three buttons.
#pragma once

namespace zk {

class Mn {
 public:
  static int Ld();  // button picture and menu text
  static int Do();  // one frame of the menu
};

}  // namespace zk
