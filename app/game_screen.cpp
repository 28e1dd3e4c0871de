// Game screen: attempt phases, the bonus, times, and the header texts.
#include "app/game_screen.h"

#include <utility>

#include "app/ball_arrow.h"
#include "app/ghost.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/restart_keys.h"
#include "app/runs.h"
#include "app/sound.h"
#include "app/watch.h"
#include "text/draw_helpers.h"
#include "text/font.h"
#include "world/time_text.h"

namespace zk {
namespace {

void Input() {
  if (HitGhost) Ghost::Toggle();
  if (HitEsc) {
    State = Ga::BackState;
    Ga::CurLvl->RS(TB::kIdle);
    Sd::P(kFxBack);
  }
  // A watched run plays its own frames; nothing of it is stored.
  if (Watch::Active()) {
    Watch::Frame();
    return;
  }
  // Enter answers the phase the frame began in: an attempt that ends in
  // this frame's step waits for the next press.
  const int phase = Phase;
  int ticks = Ticks, red = DownRed, blue = DownBlue, bonus = DownBonus;
  if (Ga::Feed) Ga::Feed(ticks, red, blue, bonus);
  Ga::Frame(ticks, red, blue, bonus);
  if (HitEnter && phase == kPhaseFailed) {
    Ga::Re();
  } else if (HitEnter && phase == kPhaseCompleted) {
    Ga::CurLvl->RS(TB::kIdle);
    if (Ga::Trial) {
      State = Ga::BackState;
      return;
    }
    // The run follows best.dat, and only when its time is the one kept.
    if (Le::Record(Ga::RunTime) && !Ga::Recorder.full()) Runs::Save(*Ga::CurLvl, Ga::Recorder.frames(), Ga::RunTime);
    // After the last level: back to the list, which shows the first level.
    if (!Le::Next()) State = -kLevelList;
  }
  // A restart key drops the attempt from any phase, storing nothing. A
  // completion that this frame's step made stands: the press came before
  // the player could see it.
  const bool completed_now = phase == kPhaseRunning && Phase == kPhaseCompleted;
  if (RestartHit() && State == kGame && !completed_now) Ga::Re();
}

void Draw() {
  const TL& level = *Ga::CurLvl;
  Ghost::Dr(level, Ga::RunTime);  // under everything the level draws
  level.Dr();
  if (level.b) Ar::Dr(*level.b);
  if (Phase == kPhaseFailed) Panel(u"Enter drücken, um Level neu zu starten", u"");
  if (Phase == kPhaseCompleted) Panel(u"Geschafft!", u"drücke Enter, um fortzufahren");
  SetCol(kInfoColour, 1, 1);
  Font->D(level.n, 400, 30, 2, 1);
  Font->D(u"Bestzeit: " + Ga::TS(level.bt), 400, 70, 2, 1);
  Font->D(Chr(kIconBonus), 780, 70, 1, 1);
  DrawRect(750, 70, static_cast<float>(-(Ga::BonusLeft / 4)), -20);
  // Green only when an existing best time is beaten.
  if (Phase == kPhaseCompleted && Ga::RunTime < level.bt) SetCol(kBeatenColour, 1, 1);
  Font->D(u"Zeit: " + Ga::TS(Ga::RunTime), 20, 70, 0, 1);
  Watch::Dr();
}

}  // namespace

int Ga::Re() {
  Run.Re();
  Recorder.Start();
  Ghost::Prepare(*CurLvl);
  return 0;
}

int Ga::Play(std::shared_ptr<TL> level, int back) {
  CurLvl = std::move(level);
  Re();
  BackState = back;
  Trial = false;
  Feed = nullptr;
  return 0;
}

int Ga::Do() {
  if (State != kGame) return 0;
  if (!CurLvl) return 0;  // never entered without a level
  Input();
  Draw();
  return 0;
}

int Ga::Frame(int ticks, int red, int blue, int bonus) {
  const int before = Phase;
  Run.Frame(ticks, red, blue, bonus);
  Recorder.Frame(before, Phase, ticks, red, blue, bonus);
  return Phase;
}

Str Ga::TS(int ticks) { return TimeText(ticks); }

void Ga::Reset() {
  // The sound hook goes too: A::Start points it at the sound player.
  Run = Attempt{};
  BackState = 0;
  Trial = false;
  Feed = nullptr;
  Recorder = RunRecorder{};
  Ar::Reset();
}

}  // namespace zk
