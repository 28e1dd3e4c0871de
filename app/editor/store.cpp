// The player's own level files: where they go, saving, deleting, and the
// level list afterwards.
#include "app/editor/store.h"

#include <algorithm>

#include "app/level_list.h"
#include "base/paths.h"
#include "base/stream.h"

namespace zk {
namespace {

// The shipped levels' file names of a portable data folder, one per line.
constexpr char kShippedList[] = "lvl/shipped.dat";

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

std::string EdStore::Folder() {
  if (PortableDataFolder()) return "lvl";
  return PlayerLevelFolder();
}

std::string EdStore::PathFor(const Str& name) {
  const std::string folder = Folder();
  return folder.empty() ? "" : folder + "/" + ToUtf8(name) + ".mvq";
}

bool EdStore::Shipped(const LevelFile& file) {
  if (file.own) return false;
  // Elsewhere the data folder's lvl/ holds only what the game brought.
  if (!PortableDataFolder()) return true;
  const std::vector<std::string> shipped = ShippedList();
  return std::find(shipped.begin(), shipped.end(), EntryOf(file.path)) != shipped.end();
}

bool EdStore::ShippedName(const Str& name) {
  for (const LevelFile& file : LevelFiles()) {
    if (StripAllOs(file.path) == name && Shipped(file)) return true;
  }
  return false;
}

std::string EdStore::OwnFile(const Str& name) {
  for (const LevelFile& file : LevelFiles()) {
    if (StripAllOs(file.path) == name && !Shipped(file) && Read(file.path)) return file.path;
  }
  return "";
}

std::optional<std::vector<level_file::Record>> EdStore::Read(const std::string& path) {
  std::unique_ptr<Stream> file = Stream::OpenReadOs(path);
  if (!file) return std::nullopt;
  const std::string bytes = file->ReadRest();
  file->Close();
  return level_file::DecodeLevel(bytes).records;
}

Str EdStore::Save(const std::string& path, std::string_view bytes) {
  if (path.empty()) return u"Es gibt keinen Ordner für eigene Level (HOME fehlt).";
  if (SavePlayerBytes(path, bytes)) return u"";
  return u"Das Level ließ sich nicht speichern.";
}

Str EdStore::Remove(const std::string& path) {
  if (RemovePlayerFile(path)) return u"";
  return u"Das Level ließ sich nicht löschen.";
}

void EdStore::Relist(const Str& name) {
  Le::Ld();
  Le::LdB();
  for (std::size_t i = 0; i < Le::Levels.size(); ++i) {
    if (Le::Levels[i]->n == name && !Shipped(Le::Files[i])) Le::LvlSel = static_cast<int>(i);
  }
}

void EdStore::ForgetBest(const Str& name) { Le::Forget(name); }

}  // namespace zk
