// The whole game on the headless backend, driven into the level editor with
// scripted keys, typed text and the mouse (GameTest with the editor's input).
#pragma once

#include <string>

#include "app/editor/editor.h"
#include "app/fixed_keys.h"
#include "tests/app/game_fixture.h"

namespace zk::testing {

constexpr int kCtrl = 162, kShift = 160, kBackspace = 8, kDelete = 46;

class EditorTest : public GameTest {
 protected:
  // Start-up, "spielen", then N in the level list: the editor on a new level.
  void OpenNewLevel() {
    Start();
    Frame({kEnter});
    Frame();
    Frame({'N'});
    Frame();
    ASSERT_EQ(State, kEditor);
  }
  // A click of the button at (x, y), drawing-area pixels, in one frame.
  void Click(int x, int y, int button = kMouseLeft) {
    headless_.MoveMouse(x, y);
    headless_.Click(button);
    Frame();
  }
  // A key pressed and let go in one frame; with Ctrl (and Shift) held.
  void Key(int code) { Frame({code}); }
  void CtrlKey(int code, bool shift = false) {
    headless_.Press(kCtrl);
    if (shift) headless_.Press(kShift);
    Frame({code});
    headless_.Release(kCtrl);
    if (shift) headless_.Release(kShift);
  }
  void Type(const std::u16string& text) {
    headless_.Type(text);
    Frame();
  }
  // A drag with the left button from one point to another over two frames.
  void Drag(int x0, int y0, int x1, int y1) {
    headless_.MoveMouse(x0, y0);
    headless_.PressMouse(kMouseLeft);
    Frame();
    headless_.MoveMouse(x1, y1);
    Frame();
    headless_.ReleaseMouse(kMouseLeft);
    Frame();
  }
  // The level of the player's level folder (portable: the game's lvl/).
  std::string SavedLevel(const std::string& name) { return dir_.Read("lvl/" + name + ".mvq"); }
};

}  // namespace zk::testing
