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

// The level in an opened file, named name; shown names the file in the
// message about a file cut short, and is the level's source path with the
// CRC-32 and size of the bytes read.
std::unique_ptr<TL> Read(std::unique_ptr<Stream> file, const Str& name, const std::string& shown) {
  if (!file) return nullptr;
  const std::string bytes = file->ReadRest();
  file->Close();
  Decoded decoded = DecodeLevel(bytes);
  if (!decoded.records) {
    if (decoded.fault != Fault::kMagic) std::fprintf(stderr, "Zugkraft: %s is cut short and is not a level\n", shown.c_str());
    return nullptr;
  }
  std::unique_ptr<TL> level = TL::FromRecords(*decoded.records, name);
  level->src = {shown, Crc32(bytes), static_cast<long long>(bytes.size())};
  return level;
}

}  // namespace

std::unique_ptr<TL> TL::Ld(const Str& path) { return Read(Stream::OpenRead(path), StripAll(path), NativePath(path)); }

std::unique_ptr<TL> TL::LdOs(const std::string& os_path) {
  return Read(Stream::OpenReadOs(os_path), StripAllOs(os_path), os_path);
}

std::unique_ptr<TL> TL::FromRecords(const std::vector<level_file::Record>& records, const Str& name) {
  auto level = std::make_unique<TL>();
  level->n = name;
  PolygonNumbering polygons;
  for (const Record& r : records) {
    switch (r.op) {
      case kPolygon:
        polygons.Start();
        break;
      case kCorner:
        level->AC(r.x, r.y, polygons.Corner());
        break;
      case kMass:
        level->AM(r.x, r.y, r.colour, r.group);
        break;
      case kGoal:
        level->AG(r.x, r.y);
        break;
      case kStart:
        level->sx = r.x;
        level->sy = r.y;
        level->b = TB::Cr(level->sx, level->sy);
        break;
      default:
        break;  // unknown opcodes are one byte long
    }
  }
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
