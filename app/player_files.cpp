// The player's files beside the program, in the XDG folders or (Windows) in
// %APPDATA%\Zugkraft, and the two level folders merged into one list.
#include "app/player_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <wchar.h>
#else
#include <unistd.h>
#endif

#include "base/os.h"
#include "base/paths.h"
#include "base/save_file.h"
#include "platform/stored_files.h"

namespace zk {
namespace {

#ifdef _WIN32
// Windows keeps a program's settings and data together in its roaming folder.
constexpr const char* kConfigHome = "APPDATA";
constexpr const char* kDataHome = "APPDATA";
#else
constexpr const char* kConfigHome = "XDG_CONFIG_HOME";
constexpr const char* kDataHome = "XDG_DATA_HOME";
#endif

// The value when it is an absolute path, without trailing slashes ("/" for
// the root itself); "" otherwise.
std::string AbsoluteFolder(const char* value) {
  if (value == nullptr || value[0] != '/') return {};
  std::string folder(value);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// folder + "/" + name, without a doubled slash after the root.
std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder of the player's files of one kind, for an installed game: the
// XDG base folder of variable (default HOME/fallback) with zugkraft/ below
// it; on Windows one folder for all of them, %APPDATA%/Zugkraft. "" when
// there is none.
std::string PlayerFolder(const char* variable, const char* fallback) {
#ifdef _WIN32
  (void)variable, (void)fallback;
  const std::string base = AppDataFolder();
  return base.empty() ? "" : Join(base, "Zugkraft");
#else
  const std::string base = XdgBase(variable, fallback);
  return base.empty() ? "" : Join(base, "zugkraft");
#endif
}

// A file the player may own: in a portable data folder, else in the
// player's folder of its kind.
PlayerFile Locate(const std::string& shipped, const char* variable, const char* fallback) {
  if (PortableDataFolder()) return {shipped, shipped, variable, false};
  const std::string folder = PlayerFolder(variable, fallback);
  return {shipped, folder.empty() ? "" : Join(folder, shipped), variable, true};
}

// Makes every missing folder on the way to the path's file, each with mode
// 0700, as the XDG base directories ask (a fresh account may have no
// ~/.local yet).
bool MakeFolders(const std::string& path) {
  for (std::size_t at = path.find('/', RootLength(path)); at != std::string::npos; at = path.find('/', at + 1)) {
    if (!MakeFolderOs(path.substr(0, at))) return false;
  }
  return true;
}

}  // namespace

bool DataFolderWritable() { return FolderWritableOs("."); }

bool PortableDataFolder() { return !InstalledData && DataFolderWritable(); }

std::string XdgBase(const char* variable, const char* fallback) {
  if (std::string set = AbsoluteFolder(std::getenv(variable)); !set.empty()) return set;
  const std::string home = AbsoluteFolder(std::getenv("HOME"));
  return home.empty() ? "" : Join(home, fallback);
}

PlayerFile SettingsFile() { return Locate("settings.dat", kConfigHome, ".config"); }

PlayerFile BestTimesFile() { return Locate("lvl/best.dat", kDataHome, ".local/share"); }

PlayerFile DisplayFile() { return Locate("fullscreen.dat", kConfigHome, ".config"); }

PlayerFile GhostFile() { return Locate("ghost.dat", kConfigHome, ".config"); }

PlayerFile DraftFile() { return Locate("draft.dat", kDataHome, ".local/share"); }

std::string RunsFolder() {
  if (PortableDataFolder()) return "runs";
  const std::string folder = PlayerFolder(kDataHome, ".local/share");
  return folder.empty() ? "" : Join(folder, "runs");
}

PlayerFile RunFile(std::string_view name) {
  const std::string file = std::string(name) + ".run";
  const std::string folder = RunsFolder();
  // The runs folder is the player's own wherever it is.
  return {"runs/" + file, folder.empty() ? "" : Join(folder, file), kDataHome, true};
}

std::unique_ptr<Stream> OpenPlayerFile(const PlayerFile& file) {
  if (!file.own.empty()) {
    // Another copy of the game may have stored a newer one (a browser tab).
    RefreshStoredFile(file.own);
    if (std::unique_ptr<Stream> own = Stream::OpenReadOs(file.own)) return own;
    if (file.own == file.shipped) return nullptr;
  }
  return Stream::OpenReadOs(file.shipped);
}

bool SavePlayerFile(const PlayerFile& file, const std::vector<Str>& lines) {
  std::string bytes;
  for (const Str& line : lines) bytes += ToBytes(line) + "\r\n";
  return SavePlayerBytes(file, bytes);
}

bool SavePlayerBytes(const PlayerFile& file, std::string_view bytes) {
  if (file.own.empty()) {
    std::fprintf(stderr,
                 "Zugkraft: cannot save %s: neither HOME nor %s names an absolute folder for the "
                 "player's files\n",
                 file.shipped.c_str(), file.variable);
    return false;
  }
  // Only the XDG folders and the player's own are made: a data folder keeps
  // the folders it has.
  if (file.make_folders && !MakeFolders(file.own)) {
    SayNotSaved(file.own, {"making its folder", errno});
    return false;
  }
  SaveFailure why;
  if (SaveFile(file.own, bytes, 0644, &why)) return true;
  SayNotSaved(file.own, why);
  return false;
}

std::string PlayerLevelFolder() {
  if (PortableDataFolder()) return {};
  const std::string folder = PlayerFolder(kDataHome, ".local/share");
  return folder.empty() ? "" : Join(folder, "lvl");
}

std::vector<LevelFile> LevelFiles() {
  std::vector<std::pair<std::string, LevelFile>> named;
  for (const std::string& entry : ListDirOs(u"lvl/")) named.push_back({entry, {"lvl/" + entry, false}});
  if (const std::string own = PlayerLevelFolder(); !own.empty()) {
    // Another copy of the game may have saved a level there since (a
    // browser tab): the list and the editor's names see it.
    RefreshStoredFile(own);
    for (const std::string& entry : ListDirOsPath(own)) named.push_back({entry, {Join(own, entry), true}});
  }
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<LevelFile> files;
  for (auto& [entry, file] : named) files.push_back(std::move(file));
  return files;
}

bool SavePlayerBytes(const std::string& os_path, std::string_view bytes) {
  if (!MakeFolders(os_path)) {
    SayNotSaved(os_path, {"making its folder", errno});
    return false;
  }
  SaveFailure why;
  if (SaveFile(os_path, bytes, 0644, &why)) return true;
  SayNotSaved(os_path, why);
  return false;
}

bool RemovePlayerFile(const std::string& os_path) {
#ifdef _WIN32
  if (_wunlink(WideFromUtf8(os_path).c_str()) == 0) return true;
#else
  if (unlink(os_path.c_str()) == 0) return true;
#endif
  std::fprintf(stderr, "Zugkraft: cannot remove %s (%s)\n", os_path.c_str(), std::strerror(errno));
  return false;
}

}  // namespace zk
