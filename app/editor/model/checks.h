// What a level must have before the editor saves it, and which names it may
// take, each failure with the German message the editor shows. Depends on
// world/level_file.h and the field of world/world_state.h.
#pragma once

#include <functional>
#include <vector>

#include "base/str.h"
#include "world/level_file.h"
#include "world/world_state.h"

namespace zk {

// The longest name: short enough for any file name (UTF-8, with ".mvq") and
// any line of best.dat, and narrower than the header band in the font.
constexpr std::size_t kMaxNameLength = 32;

// Why the level cannot be saved as it is, or "" when it can: a start, at
// least one goal and one mass, every object inside the field, no two goals on
// one spot, every polygon with at least two corners.
Str CheckLevel(const std::vector<level_file::Record>& records);

// Why the name cannot be the level's, or "" when it can: not empty, no
// device name of Windows (names.h), and not the name of a level that comes
// with the game (shipped says which are; it compares without case).
Str CheckName(const Str& name, const std::function<bool(const Str&)>& shipped);

// A character a level's name may hold: letters (ä ö ü ß Ä Ö Ü among them),
// digits and the space.
bool NameCharacter(char16_t c);

// The name with what the player typed added (characters a name cannot hold
// left out, the first one no space, at most kMaxNameLength, and no wider
// than max_width as measured by width; a nullptr width measures nothing).
Str TypeIntoName(Str name, const Str& typed, const std::function<int(const Str&)>& width, int max_width);

}  // namespace zk
