// The application: program initialisation, start-up and the main loop that
// calls the screens in their fixed order once per frame.
#pragma once

#include <array>

#include "base/str.h"

namespace zk {

// Thrown to end the program at once with an exit code (the main menu's
// "beenden" and Escape); main() catches it.
struct ProgramExit {
  int code;
};

class A {
 public:
  // Opens the window, creates the timer, runs the loaders, loads the font,
  // then runs the main loop until the window is closed. Returns 0.
  static int Main();
  // Start-up alone: window, timer, loaders and font, in their order; the
  // pictures the loaders read decode on another thread while the window opens.
  static void Start();
  // The main loop alone; returns when the window asks to close and no
  // screen keeps it open (KeepOpen), or at once when the system forces
  // the close.
  static int Loop();
  // On the program's way out, however it ends (the loop, "beenden", an
  // error): the screens keep what must not be lost (End). Main calls it.
  static void End();
  // One frame: Ticks cap, key sampling, blend, deferred switch, the screens,
  // the timer wait and the buffer swap.
  static void Frame();
  // Ends the program at once (throws ProgramExit).
  [[noreturn]] static void Quit(int code);

  // The frame functions in the order the loop calls them: background, main
  // menu, level list, settings, game, then the level editor. Tests may swap
  // in their own.
  using FrameFn = int (*)();
  static std::array<FrameFn, 6> Screens;
  static const std::array<FrameFn, 6> kDefaultScreens;
  // Asked for each close the player asks for: true keeps the program
  // running this once (the screen asks the player itself). The editor's,
  // while it has unsaved changes.
  using KeepOpenFn = bool (*)();
  static KeepOpenFn KeepOpen;
  // What End runs: the editor keeps its unsaved changes as a draft.
  using EndFn = void (*)();
  static EndFn AtEnd;
};

// The window mode the player chose last, kept for the next start in a file
// of its own beside settings.dat (DisplayFile in player_files.h): one line,
// "1" fullscreen, "0" windowed; a missing or broken file means windowed.
// Reads that file: 1 fullscreen, 0 windowed.
int LoadDisplayMode();
// Saves the window mode now in it (atomically, as settings.dat).
void SaveDisplayMode();

// Program initialisation: runs once (a second call returns at once), then
// A::Main. The result is the program's exit code.
int ProgramInit();

// The whole program back to its start: the main loop's state and every
// screen's, then each layer's own reset (ResetWorldState, ResetTextState,
// ResetAudio, ResetPlatformState). Tests, tools and benchmarks start every
// case from here.
void ResetProgramState();

}  // namespace zk
