// The editor screen: opening a level, the keys that are not tools (Enter,
// Escape, Strg+S, L, W), typing the name, the questions, saving, trying the
// level in the game screen and leaving for the level list.
#include "app/editor/editor.h"

#include <algorithm>
#include <memory>

#include "app/editor/model/checks.h"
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

// A name for the copy of a level of the game that neither a level of the
// game nor one of the player's has yet.
Str CopyName(const Str& name) {
  const Str base = TypeIntoName(u"", name, nullptr, 0);
  for (int n = 1;; ++n) {
    const Str suffix = n == 1 ? Str(u" Kopie") : u" Kopie " + IntToStr(n);
    const Str copy = base.substr(0, kMaxNameLength - std::min(kMaxNameLength, suffix.size())) + suffix;
    if (!EdStore::ShippedName(copy) && EdStore::OwnFile(copy).empty()) return copy;
  }
}

}  // namespace

void Ed::Open(std::vector<Record> records, const Str& name, const std::string& path, bool named) {
  EdTools::Reset();
  EdSolveCheck::Forget();
  Model.Load(std::move(records), name);
  Path = path;
  Named = named;
  Tool = kToolStart;
  Asking = kAskNone;
  Naming = SaveNamed = false;
  Entry.clear();
  MessageFrames = 0;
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

void Ed::Say(const Str& message) {
  Message = message;
  MessageFrames = kMessageFrames;
}

int Ed::Do() {
  // A level that arrived from the web page goes to the list in any screen's frame.
  EdShare::Deliver();
  if (State != kEditor) return 0;
  EdSolveCheck::Frame();
  if (MessageFrames > 0) --MessageFrames;
  if (Asking != kAskNone) {
    AskKeys();
  } else if (Naming) {
    NameKeys();
  } else {
    EdTools::Input();
    Keys();
  }
  // Also in the frame that leaves: the next screen draws from the next frame on.
  EdView::Draw();
  return 0;
}

void Ed::Keys() {
  const bool open = Model.Now().open >= 0;
  if (FixedKeys::WithCtrl('S')) Save();
  if (FixedKeys::Plain('L')) EdSolveCheck::Toggle(Model.Records());
  if (FixedKeys::Plain('W')) EdSolveCheck::Watch(Model.Records());
  // A click on the header band names the level.
  if (FixedKeys::ClickLeft && FixedKeys::MouseY >= 0 && FixedKeys::MouseY < kHeaderH && FixedKeys::MouseX >= 0 &&
      FixedKeys::MouseX < kFieldW) {
    Naming = true;
    SaveNamed = false;
    Entry = Model.Now().name;
  }
  if (HitEnter) {
    if (open) {
      Model.EndOpen(false);
    } else {
      Try();
      return;
    }
  }
  if (HitEsc) {
    if (open) {
      Model.EndOpen(false);
    } else if (Model.Dirty()) {
      Asking = kAskDiscard;
    } else {
      Leave();
    }
  }
}

void Ed::NameKeys() {
  Entry = TypeIntoName(Entry, FixedKeys::Typed, NameWidth, kNameWidth);
  for (int i = FixedKeys::Hit(kKeyBackspace); i > 0 && !Entry.empty(); --i) Entry.pop_back();
  if (HitEsc) {
    Naming = false;
    return;
  }
  if (!HitEnter) return;
  while (!Entry.empty() && Entry.back() == u' ') Entry.pop_back();
  Naming = false;
  Model.SetName(Entry);
  Named = true;
  if (SaveNamed) Save();
}

void Ed::AskKeys() {
  const bool yes = FixedKeys::Plain('J') > 0;
  const bool no = FixedKeys::Plain('N') > 0 || HitEsc;
  if (!yes && !no) return;
  const int asked = Asking;
  Asking = kAskNone;
  if (!yes) return;
  if (asked == kAskDiscard) Leave();
  if (asked == kAskOverwrite) Write(Model.Now().name);
}

void Ed::Save() {
  Model.EndOpen(false);
  if (const Str why = CheckLevel(Model.Records()); !why.empty()) {
    Say(why);
    return;
  }
  if (!Named) {
    Naming = SaveNamed = true;
    Entry = Model.Now().name;
    return;
  }
  const Str& name = Model.Now().name;
  if (const Str why = CheckName(name, EdStore::ShippedName); !why.empty()) {
    Say(why);
    return;
  }
  // Another of the player's levels of that name: only when the player says so.
  const std::string own = EdStore::OwnFile(name);
  if (!own.empty() && own != Path) {
    Asking = kAskOverwrite;
    return;
  }
  Write(name);
}

void Ed::Write(const Str& name) {
  std::string path = EdStore::OwnFile(name);
  if (path.empty()) path = EdStore::PathFor(name);
  const std::string bytes = EncodeLevel(Model.Records());
  const auto old = EdStore::Read(path);
  if (const Str why = EdStore::Save(path, bytes); !why.empty()) {
    Say(why);
    return;
  }
  Model.MarkSaved();
  Path = path;
  EdStore::Relist(name);
  // A best time belongs to the layout it was made on.
  if (old && EncodeLevel(*old) != bytes) EdStore::ForgetBest(name);
  EdSolveCheck::Saved(path, Model.Records(), name);
  Say(u"Gespeichert.");
  Sd::P(kFxAccept);
}

void Ed::Try() {
  if (std::none_of(Model.Records().begin(), Model.Records().end(), [](const Record& r) { return r.op == kStart; })) {
    Say(u"Es fehlt der Start (Werkzeug S).");
    return;
  }
  Model.EndMove();
  std::shared_ptr<TL> level = TL::FromRecords(Model.Records(), Model.Now().name);
  // Escape comes back here in the next frame, not to the same key press.
  Ga::Play(std::move(level), -kEditor);
  Ga::Trial = true;
  State = kGame;
  Sd::P(kFxAccept);
}

void Ed::Leave() {
  EdSolveCheck::Forget();
  Model.EndMove();
  State = kLevelList;
  Sd::P(kFxBack);
}

void Ed::Reset() {
  Model = EdModel{};
  Tool = kToolStart;
  Group = 0;
  Grid = true;
  Named = false;
  Path.clear();
  Asking = kAskNone;
  Naming = SaveNamed = false;
  Entry.clear();
  Message.clear();
  MessageFrames = 0;
  DeleteAsked = false;
  ListMessage.clear();
  ListMessageFrames = 0;
  EdTools::Reset();
  EdSolveCheck::Reset();
  EdShare::Reset();
}

}  // namespace zk
