// The editor screen: opening a level, the keys that are not tools (Enter,
// Escape, Strg+S, L, W), typing the name, the questions, saving, trying the
// level in the game screen and leaving for the level list.
#include "app/editor/editor.h"

#include <algorithm>
#include <memory>

#include "app/app.h"
#include "app/editor/model/checks.h"
#include "app/editor/model/names.h"
#include "app/editor/share.h"
#include "app/editor/solve_check.h"
#include "app/editor/store.h"
#include "app/editor/tools.h"
#include "app/editor/view.h"
#include "app/fixed_keys.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/sound.h"
#include "base/paths.h"
#include "text/draw_helpers.h"
#include "text/font.h"

namespace zk {
namespace {

using namespace level_file;

constexpr int kMessageFrames = 150;  // 3 s
constexpr int kNameWidth = 720;      // pixels of the header the name may take

int NameWidth(const Str& name) {
  SetCol(255, 255, 255, 1, 1);
  return Font->GW(name + u"_");
}

// A name for the copy of a level of the game that no level of the game or
// of the player's has yet, in any case.
Str CopyName(const Str& name) {
  const EdFolders folders;
  return FreeName(TypeIntoName(u"", name, nullptr, 0), u" Kopie", [&folders](const Str& n) { return folders.Free(n); });
}

}  // namespace

void Ed::Open(std::vector<Record> records, const Str& name, const std::string& path, bool named) {
  // A new session: the old one's search ends with it. The grid is the
  // player's way of working and stays; the group starts at 1 again, so that
  // no group of the last level comes along unseen.
  const bool grid = Session.Grid;
  Session = EdSession{};
  Session.Grid = grid;
  Session.Model.Load(std::move(records), name);
  Session.Path = path;
  Session.Naming = named ? EdNaming::kChosen : EdNaming::kProposed;
  // From the level list: the editor acts from the next frame on.
  State = -kEditor;
}

int Ed::New() {
  Open({{kStart, kFieldW / 2, (kHeaderH + kFieldH) / 2}}, u"", "", false);
  return 0;
}

bool Ed::Edit(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= Le::Levels.size()) return false;
  const LevelFile& file = Le::Files[static_cast<std::size_t>(i)];
  const auto records = EdStore::Read(file.path);
  if (!records) return false;
  const Str& name = Le::Levels[static_cast<std::size_t>(i)]->n;
  if (EdStore::Shipped(file)) {
    Open(*records, CopyName(name), "", false);
  } else {
    Open(*records, name, file.path, true);
  }
  return true;
}

void Ed::Say(const Str& message, const Str& hint) {
  Session.Message = message;
  Session.MessageHint = hint;
  Session.MessageFrames = kMessageFrames;
}

int Ed::Do() {
  // A level that arrived from the web page goes to the list in any screen's frame.
  EdShare::Deliver();
  if (State != kEditor) return 0;
  EdSolveCheck::Frame();
  if (Session.MessageFrames > 0) --Session.MessageFrames;
  if (Session.Asking != EdAsk::kNone) {
    AskKeys();
  } else if (Session.Typing()) {
    NameKeys();
  } else {
    EdTools::Input();
    Keys();
  }
  // Also in the frame that leaves: the next screen draws from the next frame on.
  EdView::Draw();
  if (State == kLevelList) {
    // Left for the list: the session ends, and nothing of it is a draft
    // any more. The grid is the player's way of working and stays.
    const bool grid = Session.Grid;
    Session = EdSession{};
    Session.Grid = grid;
  }
  return 0;
}

void Ed::Keys() {
  EdModel& model = Session.Model;
  const bool open = model.Now().open >= 0;
  if (FixedKeys::WithCtrl('S')) Save();
  if (FixedKeys::Plain('L')) EdSolveCheck::Toggle(model.Records());
  if (FixedKeys::Plain('W')) EdSolveCheck::Watch(model.Records());
  // A click on the header band names the level.
  if (FixedKeys::ClickLeft && FixedKeys::MouseY >= 0 && FixedKeys::MouseY < kHeaderH && FixedKeys::MouseX >= 0 &&
      FixedKeys::MouseX < kFieldW) {
    Session.Naming = Session.Naming == EdNaming::kChosen ? EdNaming::kRetyping : EdNaming::kTyping;
    Session.Entry = model.Now().name;
  }
  if (HitEnter) {
    if (open) {
      model.EndOpen(false);
    } else {
      Try();
      return;
    }
  }
  if (HitEsc) {
    if (open) {
      model.EndOpen(false);
    } else if (model.Dirty()) {
      Session.Asking = EdAsk::kDiscard;
    } else {
      Leave();
    }
  }
}

void Ed::NameKeys() {
  Str& entry = Session.Entry;
  entry = TypeIntoName(entry, FixedKeys::Typed, NameWidth, kNameWidth);
  for (int i = FixedKeys::Hit(kKeyBackspace); i > 0 && !entry.empty(); --i) entry.pop_back();
  const EdNaming naming = Session.Naming;
  if (HitEsc) {
    Session.Naming = naming == EdNaming::kRetyping ? EdNaming::kChosen : EdNaming::kProposed;
    return;
  }
  if (!HitEnter) return;
  while (!entry.empty() && entry.back() == u' ') entry.pop_back();
  Session.Naming = EdNaming::kChosen;
  Session.Model.SetName(entry);
  if (naming == EdNaming::kTypingToSave) Save();
}

void Ed::AskKeys() {
  const bool yes = FixedKeys::Plain('J') > 0;
  const bool no = FixedKeys::Plain('N') > 0 || HitEsc;
  if (!yes && !no) return;
  const EdAsk asked = Session.Asking;
  Session.Asking = EdAsk::kNone;
  if (!yes) return;
  if (asked == EdAsk::kDiscard) Leave();
  if (asked == EdAsk::kOverwrite) Write(Session.Model.Now().name);
  if (asked == EdAsk::kClose) {
    // The changes go, and nothing is kept of them on the way out.
    Session.Model.MarkSaved();
    A::Quit(0);
  }
}

void Ed::Save() {
  EdModel& model = Session.Model;
  model.EndOpen(false);
  if (const Str why = CheckLevel(model.Records()); !why.empty()) {
    Say(why);
    return;
  }
  if (Session.Naming == EdNaming::kProposed) {
    Session.Naming = EdNaming::kTypingToSave;
    Session.Entry = model.Now().name;
    return;
  }
  const Str& name = model.Now().name;
  const EdFolders folders;
  if (const Str why = CheckName(name, [&folders](const Str& n) { return folders.Shipped(n); }); !why.empty()) {
    Say(why);
    return;
  }
  // Another of the player's levels of that name, in any case: only when the
  // player says so.
  const std::string own = folders.Own(name);
  if (!own.empty() && own != Session.Path) {
    Session.Asking = EdAsk::kOverwrite;
    return;
  }
  Write(name);
}

void Ed::Write(const Str& name) {
  EdModel& model = Session.Model;
  const EdFolders folders;
  // The player's level of that name keeps its file; one whose name differs
  // only in case takes this name, so that no two names in the folder are
  // the same to Windows.
  const std::string own = folders.Own(name);
  const std::string path = !own.empty() && StripAllOs(own) == name ? own : EdStore::PathFor(name);
  const auto old = own.empty() ? std::nullopt : EdStore::Read(own);
  // A file that holds this very level stays as it is, whatever the order of
  // its records: its best time's run names its bytes.
  const bool same = old && SameLevel(*old, model.Records());
  if (!own.empty() && own != path) {
    if (const Str why = EdStore::Rename(own, path); !why.empty()) {
      Say(why);
      return;
    }
  }
  if (!same) {
    if (const Str why = EdStore::Save(path, EncodeLevel(model.Records())); !why.empty()) {
      Say(why);
      return;
    }
  }
  model.MarkSaved();
  Session.Path = path;
  EdStore::Relist(name);
  // A best time belongs to the layout it was made on: the one the file held
  // before, or best.dat's line of an earlier level of that name.
  if (!same && EdStore::HasBest(name)) EdStore::ForgetBest(name);
  EdSolveCheck::Saved(path, model.Records(), name);
  if (EdSolveCheck::Par(model.Records()) > 0) {
    Say(u"Gespeichert.");
  } else {
    Say(u"Gespeichert, nicht als lösbar geprüft.", EdSolveCheck::Unchecked(model.Records()));
  }
  Sd::P(kFxAccept);
}

void Ed::Try() {
  EdModel& model = Session.Model;
  if (model.StartRecord() < 0) {
    Say(u"Es fehlt der Start (Werkzeug S).");
    return;
  }
  model.EndMove();
  std::shared_ptr<TL> level = TL::FromRecords(model.Records(), model.Now().name);
  // Escape comes back here in the next frame, not to the same key press.
  Ga::Play(std::move(level), -kEditor);
  Ga::Trial = true;
  State = kGame;
  Sd::P(kFxAccept);
}

void Ed::Leave() {
  Session.Model.EndMove();
  State = kLevelList;
  Sd::P(kFxBack);
}

void Ed::Reset() {
  Session = EdSession{};
  DeleteAsked = false;
  DraftLooked = false;
  Draft.reset();
  ListMessage.clear();
  ListMessageFrames = 0;
  EdSolveCheck::Reset();
  EdShare::Reset();
}

}  // namespace zk
