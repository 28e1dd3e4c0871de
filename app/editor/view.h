// Drawing the editor: the level as it looks at the start of an attempt
// (TL::Dr), the grid, the polygon being drawn, what the mouse is over and
// what a click would place, the header band with the name (or the name being
// typed) and the solver's state, the tool bar at the bottom, and messages
// and questions in the game's message panel. Depends on the editor's state
// (editor.h) and the world's pictures.
#pragma once

namespace zk {

class EdView {
 public:
  static void Draw();

 private:
  static void Grid();
  static void OpenPolygon();
  static void Hover();
  static void Cursor();
  static void Header();
  static void Bar();
};

}  // namespace zk
