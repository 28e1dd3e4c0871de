// The level file: the magic "MVQ2", then records up to the end of the file,
// each an opcode byte and the operands that opcode fixes (16-bit
// coordinates, 8-bit colour and group, all little-endian). Its one decoder
// and encoder (level_file.cpp) and the rule that numbers polygons serve the
// game's reader (TL::Ld), the level tool, the editor and the tests' level
// builder. Depends on nothing of the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// One record of a level file. Every byte after the magic belongs to exactly
// one record (opcodes 5-255 are one-byte records the game skips), so
// decoding and encoding give back the very same bytes.
struct Record {
  int op = 0;      // opcode byte, 0-255: an Opcode or a skipped one
  int x = 0;       // corner, mass, goal, start: 0-65535
  int y = 0;
  int colour = 0;  // mass: 0 red, 1 blue, anything else 0-255
  int group = 0;   // mass: 0-255

  bool operator==(const Record&) const = default;
};

// Why bytes are not a level file.
enum class Fault {
  kShort,  // under the four bytes of the magic
  kMagic,  // another magic: not a level file at all
  kCut,    // a record cut short by the end of the file
};

// The records of a level file, or nothing with the fault and a reason
// (English, for the level tool's messages).
struct Decoded {
  std::optional<std::vector<Record>> records;
  Fault fault = Fault::kShort;
  std::string why;
};
Decoded DecodeLevel(std::string_view bytes);
// The same, the reason in why when the bytes are not a level file.
inline std::optional<std::vector<Record>> DecodeLevel(std::string_view bytes, std::string& why) {
  Decoded decoded = DecodeLevel(bytes);
  why = std::move(decoded.why);
  return std::move(decoded.records);
}

// The magic followed by the records, little-endian.
std::string EncodeLevel(const std::vector<Record>& records);

// How the game numbers polygons while it reads the records in order: a
// polygon start moves on to the next number; a corner joins the polygon of
// the current number, where a corner before any start counts as number 0,
// and a number past the polygons made so far opens a new polygon at the end
// (so more starts than polygons leave no gaps). A polygon's walls join each
// corner to the next (TP::AC); an outline closes only by repeating its first
// corner.
class PolygonNumbering {
 public:
  void Start() { ++number_; }
  // True when the next corner comes before any polygon start.
  bool BeforeAnyStart() const { return number_ < 0; }
  // True when the next corner opens a new polygon.
  bool Opens() const { return number_ < 0 ? count_ == 0 : number_ >= count_; }
  int Count() const { return count_; }  // polygons made so far
  // The polygon, 0 to Count(), that the next corner joins; counts it.
  int Corner() {
    if (number_ < 0) number_ = 0;
    return number_ < count_ ? number_ : count_++;
  }

 private:
  int number_ = -1;  // the current number; -1 before any start
  int count_ = 0;
};

}  // namespace zk::level_file
