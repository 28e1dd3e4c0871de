// The editor's tools and the keys that act on the field, for one frame:
// choosing a tool (S R B Z P V), the mass group (digits, wheel), the grid
// (G), undo and redo (Strg+Z, Strg+Y, Strg+Umschalt+Z), placing with a left
// click, moving by dragging (V), deleting what is under the mouse (Entf or a
// right click), and Backspace on the polygon being drawn. Reads the fixed
// keys (app/fixed_keys.h), changes the editor's session (session.h).
#pragma once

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

 private:
  static void Place();
  static void Drag();
};

}  // namespace zk
