// Run files in and out, and the one run kept from the last question.
#include "app/runs.h"

#include "app/player_files.h"
#include "base/stream.h"
#include "runs/run_play.h"

namespace zk {

// The answer for one level as it was when asked.
struct Runs::Kept {
  const TL* level;
  int bt;
  LevelSource src;
  std::unique_ptr<BestRun> best;  // none: no usable run

  bool For(const TL& l) const {
    return level == &l && bt == l.bt && src.path == l.src.path && src.crc == l.src.crc && src.size == l.src.size;
  }
};

namespace {

void KeepPosition(void* context, double x, double y) {
  auto& xy = *static_cast<std::vector<float>*>(context);
  xy.push_back(static_cast<float>(x));
  xy.push_back(static_cast<float>(y));
}

// Plays the run on level, its ball's positions into xy: at the start and
// after every tick.
RunResult PlayKeeping(const TL& level, const Recording& run, std::vector<float>& xy) {
  RunPlay play(level, run.frames);
  const TB& ball = *play.attempt().level->b;
  xy.clear();
  KeepPosition(&xy, ball.px, ball.py);
  play.attempt().step.ticked = KeepPosition;
  play.attempt().step.tickContext = &xy;
  return play.PlayOn({.ticks = run.ticks});
}

// A usable run of level made from the run read, or none.
std::unique_ptr<BestRun> Usable(const TL& level, std::optional<Recording> run) {
  if (!run || run->crc != level.src.crc || run->size != level.src.size) return nullptr;
  if (level.bt <= 0 || run->ticks != level.bt) return nullptr;
  auto best = std::make_unique<BestRun>();
  if (!Proves(*run, PlayKeeping(level, *run, best->xy))) return nullptr;
  best->run = std::move(*run);
  return best;
}

// The run file's text, or none when there is none or it is larger than a run.
std::optional<std::string> ReadRunFile(const PlayerFile& file) {
  std::unique_ptr<Stream> in = OpenPlayerFile(file);
  return in ? zk::ReadRunText(*in) : std::nullopt;
}

}  // namespace

const BestRun* Runs::Best(const TL& level) {
  if (last_ && last_->For(level)) return last_->best.get();
  std::unique_ptr<BestRun> best;
  // Only a level read from a file can have a run, and only a best time.
  if (level.src.size >= 0 && level.bt > 0) {
    if (const auto text = ReadRunFile(RunFile(LevelStem(level.src.path)))) best = Usable(level, ParseRun(*text));
  }
  last_ = std::make_shared<Kept>(Kept{&level, level.bt, level.src, std::move(best)});
  return last_->best.get();
}

bool Runs::Save(const TL& level, const std::vector<RunFrame>& frames, int ticks) {
  if (level.src.size < 0 || ticks <= 0 || ticks > kMaxRunTicks || frames.empty()) return false;
  Recording run;
  // The name goes into the header line: a control byte of a file name
  // must not break it into two.
  for (const char c : LevelStem(level.src.path)) run.name += static_cast<unsigned char>(c) < 32 ? '?' : c;
  run.ticks = ticks;
  run.crc = level.src.crc;
  run.size = level.src.size;
  run.frames = frames;
  auto best = std::make_unique<BestRun>();
  if (!Proves(run, PlayKeeping(level, run, best->xy))) return false;
  if (!SavePlayerBytes(RunFile(LevelStem(level.src.path)), FormatRun(run))) return false;
  best->run = std::move(run);
  // The run just saved is the level's usable one once its time is the best.
  if (level.bt == ticks) last_ = std::make_shared<Kept>(Kept{&level, level.bt, level.src, std::move(best)});
  return true;
}

void Runs::Reset() { last_.reset(); }

}  // namespace zk
