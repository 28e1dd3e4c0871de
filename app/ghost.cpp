// The ghost's switch, its file, and its drawing from the best run's
// positions.
#include "app/ghost.h"

#include <algorithm>
#include <memory>

#include "app/player_files.h"
#include "app/runs.h"
#include "app/settings.h"
#include "app/watch.h"
#include "platform/platform.h"
#include "text/draw_helpers.h"
#include "world/ball.h"

namespace zk {

int Ghost::Ld() {
  std::unique_ptr<Stream> file = OpenPlayerFile(GhostFile());
  On = file && file->ReadLine() == u"0" ? 0 : 1;
  return 0;
}

int Ghost::Toggle() {
  // As F11: a key bound to the game stays the game's.
  if (kKeyG == Se::KeyRed || kKeyG == Se::KeyBlue || kKeyG == Se::KeyBonus) return 0;
  On = On ? 0 : 1;
  SavePlayerFile(GhostFile(), {On ? u"1" : u"0"});
  return 0;
}

int Ghost::Prepare(const TL& level) {
  Runs::Best(level);
  return 0;
}

int Ghost::Dr(const TL& level, int run_time) {
  if (!On || Watch::Active()) return 0;
  const BestRun* best = Runs::Best(level);
  if (!best) return 0;
  const std::size_t last = best->xy.size() / 2 - 1;
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(run_time, 0)), last);
  // Added as blue light: clearly not the ball, and seen on the dark field
  // and through the ball alike. The frame draws with alpha blending again.
  SetBlend(kBlendLight);
  SetCol(kGhost, 0.8, 1);
  DrawImageAt(TB::img, best->xy[2 * at], best->xy[2 * at + 1], 0);
  SetBlend(kBlendAlpha);
  SetCol(kBallInPlay, 1, 1);
  return 0;
}

void Ghost::Reset() { On = 1; }

}  // namespace zk
