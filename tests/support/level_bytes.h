// Builds level files byte by byte for tests: whole records through the level
// file's own writer, and raw bytes for broken or odd files.
#pragma once

#include <cstddef>
#include <string>

#include "world/level_file.h"

namespace zk::testing {

class LevelBytes {
 public:
  explicit LevelBytes(bool magic = true) {
    if (magic) bytes_ = level_file::kMagic;
  }
  LevelBytes& Poly() { return Record(level_file::kPolygon); }
  LevelBytes& Corner(int x, int y) { return Record(level_file::kCorner, x, y); }
  LevelBytes& Mass(int x, int y, int colour, int group) { return Record(level_file::kMass, x, y, colour, group); }
  LevelBytes& Goal(int x, int y) { return Record(level_file::kGoal, x, y); }
  LevelBytes& Start(int x, int y) { return Record(level_file::kStart, x, y); }
  LevelBytes& Op(int op) { return U8(op); }  // an opcode byte alone
  LevelBytes& U8(int v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  LevelBytes& Cut(std::size_t n) {  // drops the last n bytes
    bytes_.resize(bytes_.size() - n);
    return *this;
  }
  const std::string& str() const { return bytes_; }

 private:
  LevelBytes& Record(int op, int x = 0, int y = 0, int colour = 0, int group = 0) {
    level_file::AppendRecord(bytes_, op, x, y, colour, group);
    return *this;
  }

  std::string bytes_;
};

}  // namespace zk::testing
