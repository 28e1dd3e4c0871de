// The level editor (screen 4): the player builds a level with the mouse and
// fixed keys, tries it at once in the game screen, asks the solver whether it
// can be solved and saves it into the player's own level folder. The level
// list opens it (N a new level, E the selected one) and deletes the player's
// own levels (Entf). Its state is one value (session.h); input and tools:
// tools.h; drawing: view.h; files: store.h; the solver: solve_check.h.
#pragma once

#include <optional>
#include <string>

#include "app/editor/model/draft_form.h"
#include "app/editor/session.h"
#include "base/str.h"

namespace zk {

class Ed {
 public:
  static int Do();  // one frame of the editor
  // Opens the editor on a new level: only a start, in the middle of the field.
  static int New();
  // Opens the editor on level i of the list; a level that came with the game
  // becomes a copy for the player's folder, under a new name. False when
  // its file cannot be read (gone or damaged since the list was made).
  static bool Edit(int i);
  // The level list's keys, called first in its frame: N, E, and Entf with
  // its question. Returns 1 when they took the frame's keys (the list then
  // reacts to no other key), 0 otherwise.
  static int ListKeys();
  // The list's question or message in the message panel, drawn by the list
  // instead of its own panel: 1 when there was one.
  static int ListPanel();
  // Shows a message over the field for a few seconds, with a second line
  // when hint is not empty.
  static void Say(const Str& message, const Str& hint = u"");
  // The window asked to close (A::KeepOpen): with changes unsaved, in the
  // editor or the game screen trying its level, the editor asks
  // "Änderungen verwerfen? (J/N)" and the game goes on (J ends it). False
  // when it asks already (a second close), or nothing is unsaved.
  static bool KeepOpen();
  // On the game's way out (A::AtEnd): changes unsaved become the draft
  // (draft.h), which the level list offers at the next start.
  static void KeepDraft();
  static void Reset();

  // The level being edited and everything about it.
  static inline EdSession Session;
  // The level list's question and message.
  static inline bool DeleteAsked = false;  // the list asks "Level löschen? (J/N)"
  static inline Str ListMessage;           // the list shows it while ListMessageFrames last
  static inline int ListMessageFrames = 0;
  static inline bool DraftLooked = false;  // the list looked for a draft since the start
  // The draft the list offers: "Ungespeichertes Level weiterbauen? (J/N)".
  static inline std::optional<EdDraftForm> Draft;

 private:
  static void Open(std::vector<level_file::Record> records, const Str& name, const std::string& path, bool named);
  static void Restore(const EdDraftForm& draft);  // the draft, unsaved, over the level it came from
  static void Keys();       // Enter, Escape, Strg+S, L, W
  static void NameKeys();   // while the name is typed
  static void AskKeys();    // J or N
  static void Save();       // Strg+S
  static void Write(const Str& name);
  static void Try();        // Enter: the game screen on the level as it is
  static void Leave();
};

}  // namespace zk
