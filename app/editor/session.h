// The level editor's whole state as one value: the level with its history,
// the tool and its settings, the name and how it is being chosen, the
// question asked, the message shown, the drag under way, the solver's job on
// the level, and the picture of the level the view built. Opening a level
// makes a new one; nothing of the editor lives outside it but the level
// list's question. Depends on the editor's model and the solver's job.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/model/model.h"
#include "app/editor/solve_check.h"
#include "base/str.h"
#include "world/level.h"

namespace zk {

// The tools, each on its key: S, R, B, Z, P, V.
enum EdTool { kToolStart, kToolRed, kToolBlue, kToolGoal, kToolPolygon, kToolMove, kToolCount };

// How the level's name stands, and whether the header takes typed text.
enum class EdNaming {
  kProposed,      // the game proposed it (a new level, a copy): saving asks for a name first
  kChosen,        // the player typed it, or saved under it
  kTyping,        // the header takes the name; Escape leaves it proposed
  kRetyping,      // the header takes the chosen name anew; Escape leaves it chosen
  kTypingToSave,  // saving asked for it: Enter saves too, Escape leaves it proposed
};

// A question waiting for J or N.
enum class EdAsk {
  kNone,
  kDiscard,    // Escape with unsaved changes: J goes to the list
  kOverwrite,  // another of the player's levels has the name: J replaces it
  kClose,      // the window asked to close with unsaved changes: J ends the game
};

// A drag under way (tool V): what was taken, where the mouse took it, the
// records as they were then, and which of them move.
struct EdDrag {
  EdHit grab;
  int x = 0, y = 0;  // drawing-area pixels, on the grid when it is on
  std::vector<level_file::Record> before;
  std::vector<std::size_t> moved;
};

// The level as the view draws it, as an attempt starts (corners lit, the
// first group of each colour ready): built when the model's revision moves.
struct EdPicture {
  std::unique_ptr<TL> level;
  std::uint64_t revision = 0;  // the model's revision it was built from
  int builds = 0;              // levels built for this session so far
};

struct EdSession {
  EdModel Model;
  int Tool = kToolStart;
  int Group = 0;      // mass group for R and B, 0-9 (shown as 1-10)
  bool Grid = true;   // clicks snap to 10 pixels
  EdNaming Naming = EdNaming::kProposed;
  Str Entry;          // the name being typed
  std::string Path;   // the level's file: read from or saved to; "" none yet
  EdAsk Asking = EdAsk::kNone;
  Str Message;        // shown in the message panel while MessageFrames last
  Str MessageHint;    // its second line, or ""
  int MessageFrames = 0;
  EdDrag Drag;
  EdCheck Check;      // "Lösbar?"
  EdPicture Picture;

  bool Typing() const { return Naming != EdNaming::kProposed && Naming != EdNaming::kChosen; }
};

}  // namespace zk
