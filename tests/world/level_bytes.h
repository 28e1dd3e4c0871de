// Builds level files byte by byte for tests.
#pragma once

#include <cstdint>
#include <string>

namespace zk::testing {

// Appends each record's opcode byte and then its fields, low byte first, and returns itself so
// that a whole file can be written as one chain of calls.
class LevelBytes {
 public:
  // Without the magic the bytes start empty, so a test can write its own header byte by byte.
  explicit LevelBytes(bool magic = true) {
    if (magic) bytes_ = "MVQ2";
  }
  LevelBytes& Poly() { return Op(0); }
  LevelBytes& Corner(int x, int y) { return Op(1).U16(x).U16(y); }
  LevelBytes& Mass(int x, int y, int colour, int group) {
    return Op(2).U16(x).U16(y).U8(colour).U8(group);
  }
  LevelBytes& Goal(int x, int y) { return Op(3).U16(x).U16(y); }
  LevelBytes& Start(int x, int y) { return Op(4).U16(x).U16(y); }
  LevelBytes& Op(int op) { return U8(op); }
  LevelBytes& U8(int v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  // Takes the low 16 bits, low byte first: 300 gives 0x2C, then 0x01.
  LevelBytes& U16(int v) { return U8(v).U8(v >> 8); }
  // Used to build records cut short inside their fields.
  LevelBytes& Cut(std::size_t n) {  // drops the last n bytes
    bytes_.resize(bytes_.size() - n);
    return *this;
  }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zk::testing
