// The run file driven from bytes: the game's reader (ParseRun), then the
// game's own road to a ghost and a watched run (Runs::Best), reading the
// bytes from runs/ in the scratch folder for a small level whose file they
// name. A run read must write back to a text that reads the same; a run
// used must prove its claim with a position for every tick.
#include "app/app.h"
#include "app/runs.h"
#include "fuzz/loaders.h"
#include "fuzz/scratch.h"
#include "runs/run_play.h"
#include "runs/run_text.h"
#include "world/level.h"
#include "world/level_file.h"
#include "world/world_state.h"

namespace zk::fuzz {
namespace {

// A level the runs play: red pulls the ball to the goal, blue into a wall.
const std::string& LevelBytes() {
  static const std::string bytes = [] {
    using namespace level_file;
    std::string b(kMagic);
    AppendRecord(b, kStart, 100, 300);
    AppendRecord(b, kMass, 400, 300, 0, 0);
    AppendRecord(b, kMass, 100, 500, 1, 0);
    AppendRecord(b, kGoal, 250, 300);
    AppendRecord(b, kPolygon);
    AppendRecord(b, kCorner, 50, 450);
    AppendRecord(b, kCorner, 150, 450);
    return b;
  }();
  return bytes;
}

bool SameRun(const Recording& a, const Recording& b) {
  return a.name == b.name && a.ticks == b.ticks && a.crc == b.crc && a.size == b.size && a.frames == b.frames;
}

}  // namespace

std::string Run(std::string_view bytes) {
  ResetProgramState();
  WriteScratch("runs/fuzz.run", bytes);
  const std::string level_path = WriteScratch("lvl/fuzz.mvq", LevelBytes());
  std::string why;
  const std::optional<Recording> run = ParseRun(bytes, &why);
  if (!run && why.empty()) return "a run rejected without a reason";
  if (run) {
    if (run->frames.empty() || run->frames.size() > kMaxRunFrames) return "a run with no frame, or too many";
    if (run->ticks <= 0 || run->ticks > kMaxRunTicks) return "a run claiming a time out of range";
    for (const RunFrame& f : run->frames) {
      if (f.ticks > 10 || f.red > 1 || f.blue > 1 || f.bonus > 1) return "a frame out of range";
    }
    const std::optional<Recording> again = ParseRun(FormatRun(*run));
    if (!again || !SameRun(*run, *again)) return "a run written back reads differently";
  }
  // The game's road, with the level claimed to be the one the run names
  // and its best time the run's.
  std::unique_ptr<TL> level = TL::LdOs(level_path);
  if (!level) return "the fixed level did not load";
  if (run) {
    level->src.crc = run->crc;
    level->src.size = run->size;
    level->bt = run->ticks;
  }
  const BestRun* best = nullptr;
  {
    InScratchDir here;
    best = Runs::Best(*level);
  }
  if (best) {
    if (!run) return "a run that does not read was used";
    if (best->xy.size() != 2 * (static_cast<std::size_t>(run->ticks) + 1)) return "not one ghost position a tick";
    if (!Proves(*run, PlayRun(*level, run->frames))) return "a run used that does not prove its time";
  }
  ResetProgramState();
  return {};
}

}  // namespace zk::fuzz
