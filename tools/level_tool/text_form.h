// The readable text form of a level file: one line per record in file order
// ("start X Y", "polygon", "corner X Y", "mass X Y red|blue|colour N GROUP",
// "goal X Y", "skip OPCODE"), "#" comments, blank lines ignored.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tools/level_tool/tokens.h"
#include "world/level_file.h"

namespace zk::lvl {

// The level file's records, decoder and encoder are the game's own.
using level_file::DecodeLevel;
using level_file::EncodeLevel;
using level_file::Record;

// The records of a source text, or nothing with the first error's line and
// message. Every number is range-checked: coordinates 0-65535, colours and
// groups 0-255, skipped opcodes 5-255.
std::optional<std::vector<Record>> ParseLevelText(std::string_view text, LineError& error);

// The text form of the records: a first line "# level: NAME", then one line
// per record, with comments where the game reads a record in a way the text
// alone does not show (empty polygon starts, corners that open a polygon of
// their own, skipped opcodes). ParseLevelText gives back the same records.
std::string PrintLevelText(const std::vector<Record>& records, std::string_view name);

}  // namespace zk::lvl
