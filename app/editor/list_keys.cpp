// The level list's keys for the editor and the player's own levels: N opens
// a new level, E the selected one, Entf deletes the selected level when it is
// the player's (after "Level löschen? (J/N)"); and the draft of the last
// session, offered when the list first opens.
#include "app/editor/draft.h"
#include "app/editor/editor.h"
#include "app/editor/store.h"
#include "app/fixed_keys.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/sound.h"
#include "text/draw_helpers.h"

namespace zk {
namespace {

constexpr int kListMessageFrames = 150;  // 3 s

void SayInList(const Str& message) {
  Ed::ListMessage = message;
  Ed::ListMessageFrames = kListMessageFrames;
}

bool Selected() { return Le::LvlSel >= 0 && static_cast<std::size_t>(Le::LvlSel) < Le::Levels.size(); }

void DeleteSelected() {
  const Str name = Le::Levels[static_cast<std::size_t>(Le::LvlSel)]->n;
  const std::string path = Le::Files[static_cast<std::size_t>(Le::LvlSel)].path;
  if (const Str why = EdStore::Remove(path); !why.empty()) {
    SayInList(why);
    return;
  }
  EdStore::Relist(u"");
  EdStore::ForgetBest(name);
  SayInList(u"Gelöscht: " + name);
  Sd::P(kFxBack);
}

}  // namespace

int Ed::ListKeys() {
  if (ListMessageFrames > 0) --ListMessageFrames;
  // Once a start: a draft kept when the game ended with changes unsaved.
  if (!DraftLooked) {
    DraftLooked = true;
    Draft = EdDraft::Find();
  }
  if (Draft) {
    const bool yes = FixedKeys::Plain('J') > 0;
    if (yes || FixedKeys::Plain('N') || HitEsc) {
      // Answered: the file has done its work either way.
      const EdDraftForm draft = std::move(*Draft);
      Draft.reset();
      EdDraft::Drop();
      if (yes) {
        Restore(draft);
        Sd::P(kFxAccept);
      }
    }
    return 1;
  }
  if (DeleteAsked) {
    const bool yes = FixedKeys::Plain('J') > 0;
    if (yes || FixedKeys::Plain('N') || HitEsc) {
      DeleteAsked = false;
      if (yes && Selected()) DeleteSelected();
    }
    return 1;
  }
  if (FixedKeys::Plain('N')) {
    New();
    Sd::P(kFxAccept);
    return 1;
  }
  if (!Selected()) return 0;
  if (FixedKeys::Plain('E')) {
    if (Edit(Le::LvlSel)) {
      Sd::P(kFxAccept);
    } else {
      SayInList(u"Das Level lässt sich nicht öffnen.");
    }
    return 1;
  }
  if (FixedKeys::Hit(kKeyDelete)) {
    ListMessageFrames = 0;
    if (EdStore::Shipped(Le::Files[static_cast<std::size_t>(Le::LvlSel)])) {
      SayInList(u"Die Level des Spiels lassen sich nicht löschen.");
    } else {
      DeleteAsked = true;
      Sd::P(kFxSelect);
    }
    return 1;
  }
  return 0;
}

int Ed::ListPanel() {
  if (Draft) {
    Panel(u"Ungespeichertes Level weiterbauen? (J/N)", Draft->name.empty() ? Str(u"Neues Level") : Draft->name);
    return 1;
  }
  if (DeleteAsked && Selected()) {
    Panel(u"Level löschen? (J/N)", Le::Levels[static_cast<std::size_t>(Le::LvlSel)]->n);
    return 1;
  }
  if (ListMessageFrames > 0) {
    Panel(ListMessage, u"");
    return 1;
  }
  return 0;
}

}  // namespace zk
