// A level: its polygons, masses, goals, start position and ball, its name and
// best time; read from a level file (layout in level_file.h), reset and drawn
// in level.cpp. Starting an attempt and the level step: level_step.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/str.h"
#include "world/ball.h"
#include "world/goal.h"
#include "world/level_file.h"
#include "world/mass.h"
#include "world/polygon.h"

namespace zk {

struct Step;  // the step's own state (world/attempt.h)

// The file a level was read from. A run names the level it was made on by
// the file's CRC-32 and size, so that it is never played on another one.
struct LevelSource {
  std::string path;       // OS path as opened; "" for a level made in code
  std::uint32_t crc = 0;  // CRC-32 of the file's bytes (base/crc32.h)
  long long size = -1;    // the file's size in bytes; -1 when not read from one
};

class TL {
 public:
  Str n;                    // name: file name without folder and extension
  std::vector<TP> ps;       // polygons; the index is the polygon number
  int sx = 0;               // ball start, pixels
  int sy = 0;
  std::unique_ptr<TB> b;    // the ball; none until a start record or a reset
  std::vector<TG> gs;       // goals, file order
  int gsr = 0;              // goals reached in this attempt
  std::vector<TM> ms;       // masses, file order
  int bt = 0;               // best time in ticks; 0 = none yet
  LevelSource src;          // the file it was read from (Ld, LdOs)

  // The level in the file at path, or none when it is not a level file. A
  // file cut short (under four bytes, or inside a record) is not a level
  // either: one line on standard error names it.
  static std::unique_ptr<TL> Ld(const Str& path);
  // Ld of a path in the OS's bytes (a directory listing's entry, a command
  // line argument), opened exactly as given; n is StripAllOs of it.
  static std::unique_ptr<TL> LdOs(const std::string& os_path);
  // The level the records of a level file make, named name.
  static std::unique_ptr<TL> FromRecords(const std::vector<level_file::Record>& records, const Str& name);
  int AC(int x, int y, int index);  // corner into polygon index, or into a new one at the end
  int AM(int x, int y, int colour, int group);
  int AG(int x, int y);
  int Re();                         // a new attempt: RS(TB::kInPlay), groups 0 available
  // New ball at the start; ball and corners in state s (TB::kIdle at rest,
  // TB::kInPlay for an attempt), goals open, masses unavailable.
  int RS(int s);
  int EM(int colour, int group);    // makes that group of that colour available
  int AcM(int red, int blue);       // powers the available masses of the held colours
  int CM(int colour, int group) const;  // masses of that group still available or powered
  // step.ticks steps of length step.dt, ending after a step that fails or
  // completes the attempt (step.phase); returns the steps that ran.
  int Up(Step& step);
  int Dr() const;
};

}  // namespace zk
