// Decoding a level file into records and encoding records back into the
// file's bytes: the magic, then opcode bytes with their little-endian operands.
#include "world/level_file.h"

#include <sstream>

namespace zk::level_file {
namespace {

int U8(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
// Low byte first: bytes 0x34 then 0x12 give 0x1234, so coordinates run 0 to 65535.
int U16(std::string_view bytes, std::size_t at) { return U8(bytes, at) | U8(bytes, at + 1) << 8; }

Decoded Fails(Fault fault, std::string why) { return {std::nullopt, fault, std::move(why)}; }

}  // namespace

Decoded DecodeLevel(std::string_view bytes) {
  if (bytes.size() < kMagic.size()) {
    return Fails(Fault::kShort, "shorter than the four bytes \"MVQ2\" every level file starts with");
  }
  if (bytes.substr(0, kMagic.size()) != kMagic) return Fails(Fault::kMagic, "does not start with \"MVQ2\"");
  std::vector<Record> records;
  std::size_t at = kMagic.size();
  while (at < bytes.size()) {
    Record r;
    r.op = U8(bytes, at);
    // Unknown opcodes have size 1, so each pass moves at least one byte and the loop ends.
    const std::size_t size = static_cast<std::size_t>(RecordSize(r.op));
    // Written as the bytes left rather than at + size, since the loop keeps at below bytes.size()
    // and the subtraction cannot wrap.
    if (bytes.size() - at < size) {
      std::ostringstream why;
      why << "the record at byte " << at << " (opcode " << r.op << ") needs " << size << " bytes, but only "
          << bytes.size() - at << " are left";
      return Fails(Fault::kCut, why.str());
    }
    // Only corner, goal, start and mass records carry x and y; the rest keep their zeros.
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
  // With records present the fault is not read: TL's reader checks records first.
  return {std::move(records), Fault::kShort, ""};
}

std::string EncodeLevel(const std::vector<Record>& records) {
  std::string out(kMagic);
  for (const Record& r : records) AppendRecord(out, r.op, r.x, r.y, r.colour, r.group);
  return out;
}

}  // namespace zk::level_file
