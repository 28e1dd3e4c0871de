// Levels that come from outside the game while it runs (the web page's
// "Level laden" and level links) and the level on show for the page's
// "Level speichern": a level received is checked whole, saved as the
// player's own and shown in the level list, selected, as soon as the player
// is in the main menu or the list. The game takes levels from its inbox in
// its own frame (saving may wait for the browser's storage, which only the
// main loop can). Depends on the editor's files (store.h).
#pragma once

#include <string>
#include <string_view>

#include "base/str.h"

namespace zk {

class EdShare {
 public:
  // The largest level file taken: far more than any level needs.
  static constexpr std::size_t kMaxBytes = 65536;

  // Why a level was not taken; kTaken when it was.
  enum Outcome { kTaken, kNotALevel, kTooBig, kNotSaved };

  // Takes the bytes of a level file named (in UTF-8) like the file it came
  // in, or by its link: checked whole before anything else, saved as the
  // player's own level under that name made fit for a level (a name of the
  // game's, or one of the player's with other bytes, gets a number added),
  // and shown in the list at the next chance.
  static Outcome Receive(std::string_view name_utf8, std::string_view bytes);
  // Once per frame: takes a level from the inbox (Receive, then Told), and
  // shows a level received in the list, selected, when the player is in the
  // main menu or the list.
  static void Deliver();
  // The level on show: the editor's as it is, or the one selected in the
  // list; its bytes and name. False when there is none.
  static bool Current(std::string& bytes, Str& name);
  static void Reset();

  static inline Str Pending;  // a level received and not shown yet ("" none)
  // Where levels come in: gives one level's name (UTF-8) and bytes, or
  // false when there is none. None on the desktop.
  static inline bool (*Inbox)(std::string& name_utf8, std::string& bytes) = nullptr;
  // Hears what came of a level from the inbox, with the name it got.
  static inline void (*Told)(Outcome outcome, const Str& name) = nullptr;
};

}  // namespace zk
