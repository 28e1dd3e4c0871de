// Run files in and out, and the one run kept from the last question.
#include "app/runs.h"

#include "app/player_files.h"
#include "app/run_play.h"
#include "base/stream.h"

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

// A usable run of level made from the run read, or none.
std::unique_ptr<BestRun> Usable(const TL& level, std::optional<Recording> run) {
  if (!run || run->crc != level.src.crc || run->size != level.src.size) return nullptr;
  if (level.bt <= 0 || run->ticks != level.bt) return nullptr;
  auto best = std::make_unique<BestRun>();
  const RunResult result = PlayRun(level, run->frames, run->ticks, &best->xy);
  if (!Proves(*run, result)) return nullptr;
  best->run = std::move(*run);
  return best;
}

// The run file's text, or none when there is none or it is larger than a run.
std::optional<std::string> ReadRunText(const PlayerFile& file) {
  std::unique_ptr<Stream> in = OpenPlayerFile(file);
  if (!in || in->Size() > static_cast<long long>(kMaxRunBytes)) return std::nullopt;
  return in->ReadRest();
}

}  // namespace

const BestRun* Runs::Best(const TL& level) {
  if (last_ && last_->For(level)) return last_->best.get();
  std::unique_ptr<BestRun> best;
  // Only a level read from a file can have a run, and only a best time.
  if (level.src.size >= 0 && level.bt > 0) {
    if (const auto text = ReadRunText(RunFile(LevelStem(level.src.path)))) best = Usable(level, ParseRun(*text));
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
  if (!Proves(run, PlayRun(level, run.frames, ticks, &best->xy))) return false;
  if (!SavePlayerBytes(RunFile(LevelStem(level.src.path)), FormatRun(run))) return false;
  best->run = std::move(run);
  // The run just saved is the level's usable one once its time is the best.
  if (level.bt == ticks) last_ = std::make_shared<Kept>(Kept{&level, level.bt, level.src, std::move(best)});
  return true;
}

void Runs::Reset() { last_.reset(); }

}  // namespace zk
