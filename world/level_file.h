// The level file's layout: the magic "MVQ2", then records up to the end of
// the file, each an opcode byte and the operands that opcode fixes (16-bit
// coordinates, 8-bit colour and group, all little-endian). The game's reader
// (level.cpp), the level tool's records and the tests' level builder take it
// from here. Header-only; depends on nothing of the game.
#pragma once

#include <string>
#include <string_view>

namespace zk::level_file {

inline constexpr std::string_view kMagic = "MVQ2";
// The magic as the game reads it: the four bytes as one little-endian int.
inline constexpr int kMagicI32 = 0x3251564D;
static_assert(kMagicI32 == (kMagic[0] | kMagic[1] << 8 | kMagic[2] << 16 | kMagic[3] << 24));

// Opcodes with a meaning; 5-255 are one-byte records the game skips.
enum Opcode : int {
  kPolygon = 0,  // begins a new polygon
  kCorner = 1,   // x, y: a corner of the current polygon
  kMass = 2,     // x, y, colour, group
  kGoal = 3,     // x, y
  kStart = 4,    // x, y: the ball's start
};

// Bytes a record takes in the file, its opcode byte included.
constexpr int RecordSize(int op) {
  switch (op) {
    case kCorner:
    case kGoal:
    case kStart:
      return 5;  // opcode, x, y
    case kMass:
      return 7;  // opcode, x, y, colour, group
    default:
      return 1;  // polygon start, and the skipped opcodes
  }
}

// Appends one record to out: the opcode byte, then x and y when the record
// has them, then colour and group for a mass; each operand is cut to its
// 16 or 8 bits. Operands the opcode does not take are not written.
inline void AppendRecord(std::string& out, int op, int x = 0, int y = 0, int colour = 0, int group = 0) {
  auto u8 = [&out](int v) { out.push_back(static_cast<char>(v & 0xFF)); };
  u8(op);
  if (RecordSize(op) >= 5) {
    u8(x), u8(x >> 8);
    u8(y), u8(y >> 8);
  }
  if (op == kMass) u8(colour), u8(group);
}

}  // namespace zk::level_file
