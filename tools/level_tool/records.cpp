// Decoding a level file into records and encoding records back into the
// file's bytes: the magic, then opcode bytes with their little-endian operands.
#include "tools/level_tool/records.h"

#include <sstream>

namespace zk::lvl {
namespace {

// U8 reads a byte as 0-255, never negative; U16 joins two bytes low first, so bytes 0x34 then 0x12
// give 0x1234 (4660). Callers must have checked that at + 1 is inside bytes.
int U8(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
int U16(std::string_view bytes, std::size_t at) { return U8(bytes, at) | U8(bytes, at + 1) << 8; }

// Keeps only the low 16 bits, low byte first, so 70000 is written as 4464.
void PutU16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

// The size counts the opcode byte itself: 1 plus two 16-bit coordinates is 5, and a mass adds a
// colour and a group byte for 7. Every other opcode is one byte, so decoding always moves forward.
int RecordSize(int op) {
  switch (op) {
    case kCorner:
    case kGoal:
    case kStart:
      return 5;
    case kMass:
      return 7;
    default:
      return 1;  // polygon start, and the ignored opcodes
  }
}

std::optional<std::vector<Record>> DecodeLevel(std::string_view bytes, std::string& error) {
  if (bytes.size() < kLevelMagic.size()) {
    error = "shorter than the four bytes \"MVQ2\" every level file starts with";
    return std::nullopt;
  }
  if (bytes.substr(0, kLevelMagic.size()) != kLevelMagic) {
    error = "does not start with \"MVQ2\"";
    return std::nullopt;
  }
  std::vector<Record> records;
  std::size_t at = kLevelMagic.size();
  while (at < bytes.size()) {
    Record r;
    r.op = U8(bytes, at);
    const std::size_t size = static_cast<std::size_t>(RecordSize(r.op));
    // at is below bytes.size() inside the loop, so this subtraction cannot wrap.
    if (bytes.size() - at < size) {
      std::ostringstream why;
      why << "the record at byte " << at << " (opcode " << r.op << ") needs " << size << " bytes, but only "
          << bytes.size() - at << " are left";
      error = why.str();
      return std::nullopt;
    }
    // Only corner, goal, start and mass records are this long, and all of them carry x and y.
    if (size >= 5) {
      r.x = U16(bytes, at + 1);
      r.y = U16(bytes, at + 3);
    }
    if (r.op == kMass) {
      r.colour = U8(bytes, at + 5);
      r.group = U8(bytes, at + 6);
    }
    records.push_back(r);
    at += size;
  }
  return records;
}

// Fields are masked to their byte or 16-bit width, so out-of-range values wrap instead of failing.
std::string EncodeLevel(const std::vector<Record>& records) {
  std::string out(kLevelMagic);
  for (const Record& r : records) {
    out.push_back(static_cast<char>(r.op & 0xFF));
    // The same RecordSize as in decoding keeps both layouts alike, so decoded records encode back
    // to the very same bytes.
    if (RecordSize(r.op) >= 5) {
      PutU16(out, r.x);
      PutU16(out, r.y);
    }
    if (r.op == kMass) {
      out.push_back(static_cast<char>(r.colour & 0xFF));
      out.push_back(static_cast<char>(r.group & 0xFF));
    }
  }
  return out;
}

}  // namespace zk::lvl
