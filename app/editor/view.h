// Drawing the editor: the level as it looks at the start of an attempt
// (TL::Dr, built again only when the level changed), the grid, the polygon
// being drawn, what the mouse is over (what a click would move or delete)
// and what a click would place, the header band (the name, a star for
// unsaved changes, the solver's line, what the mouse and the keys do), the
// tool bar at the bottom, and messages and questions in the game's message
// panel. Depends on the editor's session (editor.h) and the world's pictures.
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
