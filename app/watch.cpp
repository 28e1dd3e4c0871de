// Watching a best run: its frames in place of the keys, the markers of the
// keys held, and the level list's line about it.
#include "app/watch.h"

#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/runs.h"
#include "app/sound.h"
#include "text/draw_helpers.h"
#include "text/font.h"

namespace zk {

int Watch::Start(int i) {
  const BestRun* best = Runs::Best(*Le::Levels[static_cast<std::size_t>(i)]);
  if (!best) return 0;
  frames_ = best->run.frames;
  next_ = 0;
  shown_ = {};
  Le::Start(i);
  active_ = true;
  return 1;
}

int Watch::Frame() {
  // Escape has already sent the screen back to the list.
  const bool over = Phase == kPhaseFailed || Phase == kPhaseCompleted;
  if (HitEsc || (HitEnter && over)) {
    if (!HitEsc) {
      State = Ga::BackState;
      Ga::CurLvl->RS(TB::kIdle);
      Sd::P(kFxBack);
    }
    active_ = false;
    return 0;
  }
  // After the run's end the attempt is over: frames without keys change nothing.
  shown_ = next_ < frames_.size() ? frames_[next_++] : RunFrame{};
  Ga::Run.Frame(shown_.ticks, shown_.red, shown_.blue, shown_.bonus);
  return 0;
}

int Watch::Dr() {
  if (!active_) return 0;
  // The mass icon in each colour and the bonus icon, bright while held,
  // faint while not.
  const struct {
    int icon;
    Rgb colour;
    bool held;
  } marks[] = {{kIconMass, kRedMass[1], shown_.red != 0},
               {kIconMass, kBlueMass[1], shown_.blue != 0},
               {kIconBonus, kInfoColour, shown_.bonus != 0}};
  int x = 20;
  for (const auto& m : marks) {
    SetCol(m.colour, m.held ? 1 : 0.3, 1);
    Font->D(Chr(m.icon), x, 30, 0, 1);
    x += 30;
  }
  SetCol(kInfoColour, 1, 1);
  return 0;
}

int Watch::Hint(int i) {
  if (!Runs::Best(*Le::Levels[static_cast<std::size_t>(i)])) return 0;
  // A band of its own along the bottom, as the header band at the top.
  SetCol(0, 0, 0, 0.2, 1);
  DrawRect(0, kFieldH - 30, kFieldW, 30);
  SetCol(kInfoColour, 1, 1);
  Font->D(u"drücke R, um den besten Lauf anzusehen", 400, kFieldH - 15, 2, 2);
  return 0;
}

void Watch::Reset() {
  active_ = false;
  frames_.clear();
  next_ = 0;
  shown_ = {};
}

}  // namespace zk
