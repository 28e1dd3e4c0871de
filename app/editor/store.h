// The editor's files: where the player's own levels are saved, which levels
// come with the game (they cannot be deleted and lend no name), which names
// are taken (without regard to case, so that a folder of levels moves
// unchanged between systems), reading a level's records, saving, renaming
// and deleting a level, and the level list rebuilt afterwards with the best
// times that still belong to their levels. A portable data folder keeps the
// player's levels in its own lvl/ beside the shipped ones, which
// lvl/shipped.dat names. Depends on app/player_files.h and app/level_list.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/player_files.h"
#include "base/str.h"
#include "world/level_file.h"

namespace zk {

// The level folders as they are at one moment (in the browser read fresh
// from its storage, where another tab may have saved a level since): the
// names they hold and which of them are the player's.
class EdFolders {
 public:
  EdFolders();
  // A level that came with the game has this name, in any case.
  bool Shipped(const Str& name) const;
  // The file of the player's own level of this name in any case (the one
  // of exactly this name first); "" when there is none.
  std::string Own(const Str& name) const;
  // A level the game names itself may take the name: no entry of the level
  // folders has it in any case, and Windows keeps it for no device.
  bool Free(const Str& name) const;

 private:
  struct Entry {
    Str name;  // the entry's name without folder and extension
    LevelFile file;
    bool shipped;
  };
  std::vector<Entry> entries_;
};

class EdStore {
 public:
  // The folder the editor saves levels in: the player's own level folder,
  // or lvl/ of a portable data folder; "" when there is none (no HOME).
  static std::string Folder();
  // The file of the level named name in Folder(); "" when there is none.
  static std::string PathFor(const Str& name);
  // The file came with the game.
  static bool Shipped(const LevelFile& file);
  // The records of a level file; none when it cannot be read or is no level.
  static std::optional<std::vector<level_file::Record>> Read(const std::string& path);
  // Saves the bytes atomically; "" when that worked, else a German message
  // (the reason goes to standard error). A folder, device or pipe where the
  // file would be is left alone: the save fails.
  static Str Save(const std::string& path, std::string_view bytes);
  // The level file at from gets the name to (in the same folder: on a
  // system that ignores case perhaps only its case changes); "" or a message.
  static Str Rename(const std::string& from, const std::string& to);
  static Str Remove(const std::string& path);
  // The level list built again with its best times; the player's own level
  // named name is selected when there is one.
  static void Relist(const Str& name);
  // A listed level of this name has a best time.
  static bool HasBest(const Str& name);
  // The level named name has no best time any more (its layout changed or
  // it is gone): best.dat is rewritten without one.
  static void ForgetBest(const Str& name);
};

}  // namespace zk
