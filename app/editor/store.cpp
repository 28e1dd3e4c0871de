// The player's own level files: where they go, the names taken, saving,
// renaming, deleting, and the level list afterwards.
#include "app/editor/store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/editor/model/names.h"
#include "app/level_list.h"
#include "base/os.h"
#include "base/paths.h"
#include "base/stream.h"

namespace zk {
namespace {

// The shipped levels' file names of a portable data folder, one per line.
constexpr char kShippedList[] = "lvl/shipped.dat";

// Lines end at '\n' with a trailing '\r' dropped, so a list written with CRLF still matches entry
// names; empty lines are skipped. A list that cannot be opened gives no names, and in a portable
// folder every non-own level then counts as the player's.
std::vector<std::string> ShippedList() {
  std::vector<std::string> names;
  std::unique_ptr<Stream> file = Stream::OpenReadOs(kShippedList);
  if (!file) return names;
  const std::string bytes = file->ReadRest();
  file->Close();
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
    // When the last line has no '\n', end is bytes.size() and from passes it, which ends the loop.
    from = end + 1;
  }
  return names;
}

// The entry's name in its folder: everything after the last "/".
std::string EntryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The shipped list is read once here for every file, where EdStore::Shipped reads it again at each
// call; each entry keeps the name StripAllOs makes of its path.
EdFolders::EdFolders() {
  const bool portable = PortableDataFolder();
  const std::vector<std::string> shipped = portable ? ShippedList() : std::vector<std::string>();
  for (LevelFile& file : LevelFiles()) {
    // Elsewhere the data folder's lvl/ holds only what the game brought.
    const bool from_game =
        !file.own && (!portable || std::find(shipped.begin(), shipped.end(), EntryOf(file.path)) != shipped.end());
    entries_.push_back({StripAllOs(file.path), std::move(file), from_game});
  }
}

bool EdFolders::Shipped(const Str& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&name](const Entry& e) { return e.shipped && SameName(e.name, name); });
}

// An own entry whose name matches exactly wins; otherwise the first one matching in another case
// is used, and "" when there is none. Entries whose file cannot be read or decoded are passed
// over, so Receive never takes such a file as the level it already has.
std::string EdFolders::Own(const Str& name) const {
  std::string other_case;
  for (const Entry& e : entries_) {
    if (e.shipped || !SameName(e.name, name) || !EdStore::Read(e.file.path)) continue;
    if (e.name == name) return e.file.path;
    if (other_case.empty()) other_case = e.file.path;
  }
  return other_case;
}

// Any entry blocks the name, shipped or own, readable or not, in any case: with "Berg" listed,
// "BERG" is not free.
bool EdFolders::Free(const Str& name) const {
  if (DeviceName(name)) return false;
  return std::none_of(entries_.begin(), entries_.end(), [&name](const Entry& e) { return SameName(e.name, name); });
}

std::string EdStore::Folder() {
  if (PortableDataFolder()) return "lvl";
  return PlayerLevelFolder();
}

// Gives "" without a folder, which Save turns into its message about the missing folder; in a
// portable folder "Berg" becomes "lvl/Berg.mvq".
std::string EdStore::PathFor(const Str& name) {
  const std::string folder = Folder();
  return folder.empty() ? "" : folder + "/" + ToUtf8(name) + ".mvq";
}

// Follows the same rule as the from_game flag EdFolders sets, but reads the shipped list anew at
// each call.
bool EdStore::Shipped(const LevelFile& file) {
  if (file.own) return false;
  if (!PortableDataFolder()) return true;
  const std::vector<std::string> shipped = ShippedList();
  return std::find(shipped.begin(), shipped.end(), EntryOf(file.path)) != shipped.end();
}

// Gives nullopt when the file cannot be opened or its bytes do not decode as a level.
std::optional<std::vector<level_file::Record>> EdStore::Read(const std::string& path) {
  std::unique_ptr<Stream> file = Stream::OpenReadOs(path);
  if (!file) return std::nullopt;
  const std::string bytes = file->ReadRest();
  file->Close();
  return level_file::DecodeLevel(bytes).records;
}

// Returns "" when saved, otherwise the player's message; only a path with nothing there yet or a
// plain file is written.
Str EdStore::Save(const std::string& path, std::string_view bytes) {
  if (path.empty()) return u"Es gibt keinen Ordner für eigene Level (HOME fehlt).";
  // The atomic save writes into a device or pipe it finds (the level tool
  // writes to /dev/stdout so): here that would be a level saved nowhere.
  const PathKind there = PathKindOs(path);
  if (there != PathKind::kNothing && there != PathKind::kFile) {
    std::fprintf(stderr, "Zugkraft: cannot save %s (not a plain file)\n", path.c_str());
    return u"Nicht gespeichert: unter diesem Namen liegt keine gewöhnliche Datei.";
  }
  if (SavePlayerBytes(path, bytes)) return u"";
  return u"Das Level ließ sich nicht speichern.";
}

Str EdStore::Rename(const std::string& from, const std::string& to) {
  if (RenameOs(from, to)) return u"";
  std::fprintf(stderr, "Zugkraft: cannot rename %s to %s (%s)\n", from.c_str(), to.c_str(), std::strerror(errno));
  return u"Das Level ließ sich nicht umbenennen.";
}

Str EdStore::Remove(const std::string& path) {
  if (RemovePlayerFile(path)) return u"";
  return u"Das Level ließ sich nicht löschen.";
}

// After the reload, the last own level whose name matches exactly is selected; a shipped level of
// that name never is, and without a match LvlSel stays as the reload left it.
void EdStore::Relist(const Str& name) {
  Le::Ld();
  Le::LdB();
  for (std::size_t i = 0; i < Le::Levels.size(); ++i) {
    if (Le::Levels[i]->n == name && !Shipped(Le::Files[i])) Le::LvlSel = static_cast<int>(i);
  }
}

// Names are compared exactly here, not without case as in EdFolders.
bool EdStore::HasBest(const Str& name) {
  return std::any_of(Le::Levels.begin(), Le::Levels.end(), [&name](const auto& l) { return l->n == name && l->bt > 0; });
}

void EdStore::ForgetBest(const Str& name) { Le::Forget(name); }

}  // namespace zk
