// A level file as a list of records. Every byte after the magic "MVQ2"
// belongs to exactly one record (opcodes 5-255 are one-byte records the game
// skips), so decoding and encoding give back the very same bytes. The layout
// (magic, opcodes, record sizes) is world/level_file.h's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/level_file.h"

namespace zk::lvl {

struct Record {
  int op = 0;      // opcode byte, 0-255: a level_file::Opcode or a skipped one
  int x = 0;       // corner, mass, goal, start: 0-65535
  int y = 0;
  int colour = 0;  // mass: 0 red, 1 blue, anything else 0-255
  int group = 0;   // mass: 0-255

  bool operator==(const Record&) const = default;
};

// The records of a level file, or nothing with a reason in error when the
// bytes are not one: wrong or missing magic, or a record cut short by the
// end of the file (the game would stop with a read error there).
std::optional<std::vector<Record>> DecodeLevel(std::string_view bytes, std::string& error);

// The magic followed by the records, little-endian.
std::string EncodeLevel(const std::vector<Record>& records);

}  // namespace zk::lvl
