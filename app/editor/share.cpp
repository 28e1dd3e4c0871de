// Levels received from outside and the level on show.
#include "app/editor/share.h"

#include "app/editor/editor.h"
#include "app/editor/model/checks.h"
#include "app/editor/model/names.h"
#include "app/editor/store.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "base/paths.h"
#include "world/level_file.h"

namespace zk {
namespace {

// The name made fit: the characters a level's name may hold, at most its
// length, no spaces at either end; "Geteiltes Level" when nothing is left.
Str FitName(std::string_view name_utf8) {
  Str name = TypeIntoName(u"", FromUtf8(name_utf8), nullptr, 0);
  while (!name.empty() && name.back() == u' ') name.pop_back();
  return name.empty() ? Str(u"Geteiltes Level") : name;
}

}  // namespace

EdShare::Outcome EdShare::Receive(std::string_view name_utf8, std::string_view bytes) {
  if (bytes.size() > kMaxBytes) return kTooBig;
  if (!level_file::DecodeLevel(bytes).records) return kNotALevel;
  // A name no level has, in any case; the same level received again keeps
  // its file (and that file's name).
  const EdFolders folders;
  std::string path;
  const Str name = FreeName(FitName(name_utf8), u"", [&](const Str& n) {
    if (folders.Free(n)) return true;
    if (folders.Shipped(n)) return false;
    const std::string own = folders.Own(n);
    const auto records = own.empty() ? std::nullopt : EdStore::Read(own);
    if (!records || level_file::EncodeLevel(*records) != bytes) return false;
    path = own;
    return true;
  });
  if (name.empty()) return kNotSaved;
  if (path.empty()) {
    path = EdStore::PathFor(name);
    if (!EdStore::Save(path, bytes).empty()) return kNotSaved;
  }
  Pending = StripAllOs(path);
  return kTaken;
}

void EdShare::Deliver() {
  std::string name, bytes;
  if (Inbox && Inbox(name, bytes)) {
    const Outcome outcome = Receive(name, bytes);
    if (Told) Told(outcome, outcome == kTaken ? Pending : FitName(name));
  }
  if (Pending.empty() || (State != kMainMenu && State != kLevelList)) return;
  // A question about the level selected so far no longer applies.
  Ed::DeleteAsked = false;
  EdStore::Relist(Pending);
  Pending.clear();
  // Shown from the next frame on; the list's own keys of this frame are spent.
  State = -kLevelList;
}

bool EdShare::Current(std::string& bytes, Str& name) {
  if (State == kEditor) {
    bytes = level_file::EncodeLevel(Ed::Session.Model.Records());
    name = Ed::Session.Model.Now().name;
    if (name.empty()) name = u"Neues Level";
    return true;
  }
  if (Le::LvlSel < 0 || static_cast<std::size_t>(Le::LvlSel) >= Le::Levels.size()) return false;
  const auto records = EdStore::Read(Le::Files[static_cast<std::size_t>(Le::LvlSel)].path);
  if (!records) return false;
  bytes = level_file::EncodeLevel(*records);
  name = Le::Levels[static_cast<std::size_t>(Le::LvlSel)]->n;
  return true;
}

void EdShare::Reset() {
  Pending.clear();
  Inbox = nullptr;
  Told = nullptr;
}

}  // namespace zk
