// The editor's files: where the player's own levels are saved, which levels
// come with the game (they cannot be deleted and lend no name), reading a
// level's records, saving and deleting a level, and the level list rebuilt
// afterwards with the best times that still belong to their levels. A
// portable data folder keeps the player's levels in its own lvl/ beside the
// shipped ones, which lvl/shipped.dat names. Depends on app/player_files.h
// and app/level_list.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/player_files.h"
#include "base/str.h"
#include "world/level_file.h"

namespace zk {

class EdStore {
 public:
  // The folder the editor saves levels in: the player's own level folder,
  // or lvl/ of a portable data folder; "" when there is none (no HOME).
  static std::string Folder();
  // The file of the level named name in Folder(); "" when there is none.
  static std::string PathFor(const Str& name);
  // The file came with the game.
  static bool Shipped(const LevelFile& file);
  // A level that came with the game has this name.
  static bool ShippedName(const Str& name);
  // The file of the player's own level of this name, "" when there is none.
  static std::string OwnFile(const Str& name);
  // The records of a level file; none when it cannot be read or is no level.
  static std::optional<std::vector<level_file::Record>> Read(const std::string& path);
  // Saves the bytes atomically; "" when that worked, else a German message
  // (the reason goes to standard error).
  static Str Save(const std::string& path, std::string_view bytes);
  static Str Remove(const std::string& path);
  // The level list built again with its best times; the player's own level
  // named name is selected when there is one.
  static void Relist(const Str& name);
  // The level named name has no best time any more (its layout changed or
  // it is gone): best.dat is rewritten without one.
  static void ForgetBest(const Str& name);
};

}  // namespace zk
