// Where the player's own files are: settings.dat, lvl/best.dat, the levels
// the player adds and the runs of the best times (runs/). A data folder the game can write (the build tree, a
// portable folder) keeps all of them; a read-only one, or an installed tree's,
// leaves them to the player's XDG folders (on Windows to one folder,
// %APPDATA%\Zugkraft). Worked out anew at every load and save from the
// working directory (the data folder) and the environment. Depends on base/
// (streams, the atomic save, the OS calls of os.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "base/stream.h"

namespace zk {

// The data folder is an installed tree's (../share/zugkraft beside the
// program), set at start: its player's files go to the XDG folders even
// where it can be written (by root, or installed below HOME), so that a new
// install never meets them there.
inline bool InstalledData = false;

// The data folder (the working directory) takes new files. A folder without
// any write bit counts as read-only also for root, who could write it anyway.
bool DataFolderWritable();
// The player's files stay in the data folder: it is the program's own
// folder (the build tree, a portable folder), and it is writable.
bool PortableDataFolder();

// An XDG base folder: the variable's value when it is an absolute path, else
// HOME followed by "/" and fallback; "" when that needs HOME and HOME is
// unset, empty or relative. Relative values count as unset, as the XDG base
// directories say (and the game changes its working directory).
std::string XdgBase(const char* variable, const char* fallback);

// One of the player's files.
struct PlayerFile {
  std::string shipped;   // the data folder's copy, relative to it: the shipped defaults
  std::string own;       // the player's copy, read first and saved: shipped itself in a writable
                         // data folder; "" when there is no folder for it
  const char* variable;  // the XDG variable of own's folder, for the message when own is ""
  // A save makes own's missing folders (mode 0700): the XDG folders, and a
  // folder of the player's own such as runs/ in the data folder too.
  bool make_folders = false;
};
PlayerFile SettingsFile();   // settings.dat, or $XDG_CONFIG_HOME/zugkraft/settings.dat
PlayerFile BestTimesFile();  // lvl/best.dat, or $XDG_DATA_HOME/zugkraft/lvl/best.dat
PlayerFile DisplayFile();    // fullscreen.dat, or $XDG_CONFIG_HOME/zugkraft/fullscreen.dat
PlayerFile GhostFile();      // ghost.dat, or $XDG_CONFIG_HOME/zugkraft/ghost.dat
PlayerFile DraftFile();      // draft.dat, or $XDG_DATA_HOME/zugkraft/draft.dat: the editor's unsaved level

// The folder of the runs that made the best times: runs/ beside settings.dat
// in a portable data folder, else $XDG_DATA_HOME/zugkraft/runs; "" without
// an XDG folder. Not made until a run is saved.
std::string RunsFolder();
// The run of a level, named by its level file's name without folder and
// extension, in the OS's bytes as the listing gave them (name), plus ".run".
PlayerFile RunFile(std::string_view name);

// The player's copy when it can be opened, else the data folder's: until the
// player changes something nothing is copied. nullptr when neither opens.
std::unique_ptr<Stream> OpenPlayerFile(const PlayerFile& file);
// Saves the lines atomically (SaveLinesOs) to the player's copy, making its
// missing folders in the XDG folders first (mode 0700). When that cannot be
// done, one line on standard error says why, the old file stays and the
// result is false; a save never goes to another place instead.
bool SavePlayerFile(const PlayerFile& file, const std::vector<Str>& lines);
// SavePlayerFile of bytes as they are (a run's text, lines ended by LF). Every
// save of a player's file goes through here.
bool SavePlayerBytes(const PlayerFile& file, std::string_view bytes);

// The player's own level folder, $XDG_DATA_HOME/zugkraft/lvl; "" for a
// portable data folder and without an XDG folder.
std::string PlayerLevelFolder();

// An entry of a level folder, as the level list tries it.
struct LevelFile {
  std::string path;  // OS path: "lvl/NAME" or in the player's level folder
  bool own;          // from the player's level folder
};
// Every entry of lvl/ and of PlayerLevelFolder(), in byte order of their
// names (an entry of both folders: the shipped one first); the player's
// folder as the browser's storage holds it now.
std::vector<LevelFile> LevelFiles();

// Saves bytes atomically (SaveFile, a new file 0644) to a file of the
// player's own (a level the editor made, a run), making its missing folders
// first (mode 0700). When that cannot be done, one
// line on standard error says why and the result is false.
bool SavePlayerBytes(const std::string& os_path, std::string_view bytes);
// Removes such a file; false with one line on standard error when it cannot.
bool RemovePlayerFile(const std::string& os_path);

}  // namespace zk
