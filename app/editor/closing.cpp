// The editor and the game's end: the question when the window asks to
// close with changes unsaved, the draft kept on the way out, and the draft
// brought back at the next start.
#include <cstdlib>

#include "app/editor/draft.h"
#include "app/editor/editor.h"
#include "app/editor/store.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/sound.h"

namespace zk {

using namespace level_file;

bool Ed::KeepOpen() {
  EdSession& s = Session;
  const bool editing = std::abs(State) == kEditor || (std::abs(State) == kGame && Ga::Trial);
  if (!editing || !s.Model.Dirty() || s.Asking == EdAsk::kClose) return false;
  if (std::abs(State) == kGame) {
    // Back from trying the level, as Escape comes back.
    Ga::CurLvl->RS(TB::kIdle);
    State = Ga::BackState;
  }
  s.Model.EndMove();
  s.Asking = EdAsk::kClose;
  Sd::P(kFxSelect);
  return true;
}

void Ed::KeepDraft() {
  const EdModel& model = Session.Model;
  if (!model.Dirty()) return;
  EdDraft::Keep({model.Records(), model.Now().name, Session.Naming == EdNaming::kChosen || Session.Naming == EdNaming::kRetyping,
                 !Session.Path.empty()});
}

void Ed::Restore(const EdDraftForm& draft) {
  // A level saved before comes back over its file, which undo returns to;
  // another over an empty level.
  std::string path;
  std::optional<std::vector<Record>> saved;
  if (draft.saved) {
    path = EdFolders().Own(draft.name);
    if (!path.empty()) saved = EdStore::Read(path);
    if (!saved) path.clear();
  }
  Open(saved ? *saved : std::vector<Record>(), saved ? draft.name : Str(), path, draft.named);
  Session.Model.Replace(draft.records, draft.name);
}

}  // namespace zk
