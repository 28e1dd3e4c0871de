// The level list: every level of lvl/ and of the player's own level folder in
// name order, the selected one, their best times (lvl/best.dat), and the level
// list screen (screen 2). Where the player's files are: app/player_files.h.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/player_files.h"
#include "world/level.h"

namespace zk {

class Le {
 public:
  static int Ld();   // builds Levels from lvl/ and the player's level folder
  static int LdB();  // reads lvl/best.dat into the levels' best times
  // Rewrites lvl/best.dat (atomically) from Levels, then Unlisted. The file
  // is read again first: each name keeps the better of its time there and
  // in Levels (both take it), so that two copies of the game never undo
  // each other's times, and Unlisted becomes the file's lines that name no
  // level (as they were when it could not be read).
  static int SvB();
  static int Do();   // one frame of the level list screen
  // Selects level i of Levels and has the game screen open an attempt on it
  // that Escape leaves back to this list (Ga::Play). Switching to the game
  // screen is the caller's.
  static int Start(int i);
  // Starts the level after the selected one; after the last level selects
  // the first, starts nothing and returns 0. Returns 1 when one started.
  static int Next();
  // The selected level's best time becomes ticks when that is better, or it
  // has none yet; then best.dat is rewritten at once (SvB). Returns 1 when
  // best.dat now holds ticks as the level's time (the time of the run to
  // keep), else 0.
  static int Record(int ticks);
  static void Reset();
  // SvB; true when best.dat was written.
  static bool SaveBest();
  // Drops the best time of the level named name (its layout changed, or it
  // was deleted): in Levels, in Unlisted and Unsaved, and in best.dat, whose
  // line of that name is not merged back this once. The other names merge
  // as SvB merges them.
  static void Forget(const Str& name);

  static inline std::vector<std::shared_ptr<TL>> Levels;
  static inline int LvlSel = 0;  // index in Levels of the chosen (and played) level
  // The file each level of Levels was read from, and whether the player's.
  static inline std::vector<LevelFile> Files;
  // Lines of lvl/best.dat that name no level of Levels (a level file that
  // could not be read this time, or is gone), as read; written back after
  // the levels' lines so that no best time is ever lost.
  static inline std::vector<Str> Unlisted;
  // Best times (ticks) of levels whose names cannot be a line of best.dat,
  // by name: kept while the program runs.
  static inline std::map<Str, int> Unsaved;

 private:
  static inline const Str* forget_ = nullptr;  // the name SaveBest drops from the file, if any
};

}  // namespace zk
