// The level editor (screen 4): the player builds a level with the mouse and
// fixed keys, tries it at once in the game screen, asks the solver whether it
// can be solved and saves it into the player's own level folder. The level
// list opens it (N a new level, E the selected one) and deletes the player's
// own levels (Entf). Input and tools: tools.h; drawing: view.h; files:
// store.h; the solver: solve_check.h.
#pragma once

#include <string>

#include "app/editor/model/model.h"
#include "base/str.h"

namespace zk {

class Ed {
 public:
  // The tools, each on its key: S, R, B, Z, P, V.
  enum Tool { kToolStart, kToolRed, kToolBlue, kToolGoal, kToolPolygon, kToolMove, kToolCount };
  // A question waiting for J or N.
  enum Ask { kAskNone, kAskDiscard, kAskOverwrite };

  static int Do();  // one frame of the editor
  // Opens the editor on a new level: only a start, in the middle of the field.
  static int New();
  // Opens the editor on level i of the list; a level that came with the game
  // becomes a copy for the player's folder, under a new name. False when
  // its file cannot be read (gone or damaged since the list was made).
  static bool Edit(int i);
  // The level list's keys, called first in its frame: N, E, and Entf with
  // its question. Returns 1 when they took the frame's keys (the list then
  // reacts to no other key), 0 otherwise.
  static int ListKeys();
  // The list's question or message in the message panel, drawn by the list
  // instead of its own panel: 1 when there was one.
  static int ListPanel();
  // Shows a message over the field for a few seconds.
  static void Say(const Str& message);
  static void Reset();

  static inline EdModel Model;
  static inline int Tool = kToolStart;
  static inline int Group = 0;       // mass group for R and B, 0-9 (shown as 1-10)
  static inline bool Grid = true;    // clicks snap to 10 pixels
  static inline bool Named = false;  // the player chose the name (typed it, or saved under it)
  static inline std::string Path;    // the level's file: read from or saved to; "" none yet
  static inline int Asking = kAskNone;
  static inline bool Naming = false;  // the header takes the typed name
  static inline bool SaveNamed = false;  // saving follows the name's Enter
  static inline Str Entry;            // the name being typed
  static inline Str Message;          // shown while MessageFrames last
  static inline int MessageFrames = 0;
  static inline bool DeleteAsked = false;  // the list asks "Level löschen? (J/N)"
  static inline Str ListMessage;            // the list shows it while ListMessageFrames last
  static inline int ListMessageFrames = 0;

 private:
  static void Open(std::vector<level_file::Record> records, const Str& name, const std::string& path, bool named);
  static void Keys();       // Enter, Escape, Strg+S, L, W
  static void NameKeys();   // while the name is typed
  static void AskKeys();    // J or N
  static void Save();       // Strg+S
  static void Write(const Str& name);
  static void Try();        // Enter: the game screen on the level as it is
  static void Leave();
};

}  // namespace zk
