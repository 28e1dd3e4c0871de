// The editor's draft on disk: kept when the game ends with changes unsaved,
// in a file of its own among the player's files (DraftFile in
// app/player_files.h), saved atomically; found at the next start, when the
// level list offers it, and removed once the player answered. Depends on
// the draft's form (model/draft_form.h) and the player's files.
#pragma once

#include <optional>

#include "app/editor/model/draft_form.h"

namespace zk {

class EdDraft {
 public:
  // The largest draft file read: far more than any level needs.
  static constexpr long long kMaxBytes = 16 << 20;

  // Saves the draft; false when it could not be (one line on standard error).
  static bool Keep(const EdDraftForm& draft);
  // The draft kept, if there is one that can be read.
  static std::optional<EdDraftForm> Find();
  // Removes the draft file, when there is one.
  static void Drop();
};

}  // namespace zk
