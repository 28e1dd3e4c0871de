// Level file reading, adding objects, the reset, and drawing a level.
#include "world/level.h"

#include <cstdio>

#include "platform/platform.h"
#include "text/draw_helpers.h"
#include "base/crc32.h"
#include "base/file.h"
#include "world/level_file.h"

namespace zk {
namespace {

using namespace level_file;

// Reads the records after the magic. A record cut short by the end of the
// file throws StreamReadError.
void ReadRecords(Stream& file, TL& level) {
  int polygon = -1;
  while (!file.Eof()) {
    switch (file.ReadByte()) {
      case kPolygon:
        ++polygon;
        break;
      case kCorner: {
        const int x = file.ReadU16();
        const int y = file.ReadU16();
        // A corner before any polygon start opens polygon 0, as if the start
        // record had come first.
        if (polygon < 0) polygon = 0;
        level.AC(x, y, polygon);
        break;
      }
      case kMass: {
        const int x = file.ReadU16();
        const int y = file.ReadU16();
        const int colour = file.ReadByte();
        const int group = file.ReadByte();
        level.AM(x, y, colour, group);
        break;
      }
      case kGoal: {
        const int x = file.ReadU16();
        const int y = file.ReadU16();
        level.AG(x, y);
        break;
      }
      case kStart: {
        level.sx = file.ReadU16();
        level.sy = file.ReadU16();
        level.b = TB::Cr(level.sx, level.sy);
        break;
      }
      default:
        break;  // unknown opcodes are one byte long
    }
  }
}

// The level in an opened file, named name; shown names the file in the
// message about a file cut short.
std::unique_ptr<TL> Read(std::unique_ptr<Stream> file, const Str& name, const std::string& shown) {
  if (!file) return nullptr;
  try {
    if (file->ReadI32() != kMagicI32) return nullptr;
    auto level = std::make_unique<TL>();
    level->n = name;
    ReadRecords(*file, *level);
    return level;
  } catch (const StreamReadError&) {
    std::fprintf(stderr, "Zugkraft: %s is cut short and is not a level\n", shown.c_str());
    return nullptr;
  }
}

// The file's path, CRC-32 and size, from its bytes read once more as a
// whole (a level file is a few hundred bytes).
LevelSource Source(std::unique_ptr<Stream> file, const std::string& os_path) {
  if (!file) return {os_path, 0, -1};
  const std::string bytes = file->ReadRest();
  return {os_path, Crc32(bytes), static_cast<long long>(bytes.size())};
}

}  // namespace

std::unique_ptr<TL> TL::Ld(const Str& path) {
  std::unique_ptr<TL> level = Read(Stream::OpenRead(path), StripAll(path), NativePath(path));
  if (level) level->src = Source(Stream::OpenRead(path), NativePath(path));
  return level;
}

std::unique_ptr<TL> TL::LdOs(const std::string& os_path) {
  std::unique_ptr<TL> level = Read(Stream::OpenReadOs(os_path), StripAllOs(os_path), os_path);
  if (level) level->src = Source(Stream::OpenReadOs(os_path), os_path);
  return level;
}

int TL::AC(int x, int y, int index) {
  if (index < 0) return 0;  // no such polygon; the reader never passes one
  if (static_cast<std::size_t>(index) >= ps.size()) {
    ps.emplace_back();
    ps.back().AC(x, y);
  } else {
    ps[static_cast<std::size_t>(index)].AC(x, y);
  }
  return 0;
}

int TL::AM(int x, int y, int colour, int group) {
  ms.push_back(TM::Cr(x, y, colour, group));
  return 0;
}

int TL::AG(int x, int y) {
  gs.push_back(TG::Cr(x, y));
  return 0;
}

int TL::RS(int s) {
  b = TB::Cr(sx, sy);
  b->s = s;
  for (TP& p : ps) {
    for (auto& c : p.cs) c->s = s;
  }
  for (TG& g : gs) g.s = TG::kOpen;
  for (TM& m : ms) m.s = TM::kUnavailable;
  gsr = 0;
  return 0;
}

int TL::Dr() const {
  // The translucent header band the screens write their headings on.
  SetCol(0, 0, 0, 0.2, 1);
  DrawRect(0, 0, kFieldW, kHeaderH);
  SetCol(255, 255, 255, 1, 1);
  for (const TP& p : ps) p.Dr();
  for (const TM& m : ms) m.Dr();
  for (const TG& g : gs) g.Dr();
  if (b && b->py > 0) b->Dr();
  return 0;
}

}  // namespace zk
