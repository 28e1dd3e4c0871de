// The draft of a level: what the editor holds when the game ends with
// changes unsaved (the window closed twice, the system ending the game), in
// a file of its own, offered at the next start. Its bytes: a first line
// "Zugkraft-Entwurf 1", the name in UTF-8, "NAMED SAVED" (0 or 1 each), then
// the level file's bytes. Depends on world/level_file.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "world/level_file.h"

namespace zk {

struct EdDraftForm {
  std::vector<level_file::Record> records;
  Str name;            // the level's name ("" none yet)
  bool named = false;  // the player chose the name
  bool saved = false;  // the level was saved under that name before (its file is the player's)
};

std::string EncodeDraft(const EdDraftForm& draft);
// None when the bytes are no draft: another first line, a name with a
// control character, a flag not 0 or 1, or no level after them.
std::optional<EdDraftForm> DecodeDraft(std::string_view bytes);

}  // namespace zk
