// The editor's tools and the keys that act on the field, for one frame:
// choosing a tool (S R B Z P V), the mass group (digits, wheel), the grid
// (G), undo and redo (Strg+Z, Strg+Y, Strg+Umschalt+Z), placing with a left
// click, moving by dragging (V), deleting what is under the mouse (Entf or a
// right click), and Backspace on the polygon being drawn. Reads the fixed
// keys (app/fixed_keys.h), changes the editor's model (model.h).
#pragma once

#include <vector>

#include "app/editor/model/hit.h"
#include "world/level_file.h"

namespace zk {

class EdTools {
 public:
  static void Input();
  // Chooses a tool; ends the polygon being drawn and any move.
  static void Choose(int tool);
  // The mouse where a click places: snapped to the grid when it is on, and
  // inside the drawing area.
  static int PlaceX();
  static int PlaceY();
  // The mouse lies in the field below the header band.
  static bool MouseInField();
  static void Reset();

  // The move under way (tool V): what was taken, where the mouse took it,
  // the records as they were then, and which of them move.
  static inline EdHit Grab;
  static inline int GrabX = 0, GrabY = 0;
  static inline std::vector<level_file::Record> Before;
  static inline std::vector<std::size_t> Moved;

 private:
  static void Place();
  static void Drag();
};

}  // namespace zk
