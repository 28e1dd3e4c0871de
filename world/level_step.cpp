// Starting an attempt and the level step. The step's order (forces, motion,
// obstacles, masses, goals) is part of the game: recorded inputs replay to
// the same bits only if it never changes.
#include "world/level_step.h"

#include <cstddef>

#include "world/attempt.h"
#include "world/world_state.h"

namespace zk {

int TL::Re() {
  RS(TB::kInPlay);
  EM(TM::kRed, 0);
  EM(TM::kBlue, 0);
  return 0;
}

int TL::EM(int colour, int group) {
  for (TM& m : ms) {
    if (m.t == colour && m.i == group) m.s = TM::kAvailable;
  }
  return 0;
}

int TL::AcM(int red, int blue) {
  for (TM& m : ms) {
    if (m.s == TM::kPowered) m.s = TM::kAvailable;
    if (m.s == TM::kAvailable && ((m.t == TM::kRed && red) || (m.t == TM::kBlue && blue))) m.s = TM::kPowered;
  }
  return 0;
}

int TL::CM(int colour, int group) const {
  int count = 0;
  for (const TM& m : ms) {
    if (m.t == colour && m.i == group && (m.s == TM::kAvailable || m.s == TM::kPowered)) ++count;
  }
  return count;
}

int TL::Up(Step& step) {
  if (!b) return 0;
  // An attempt ends with the tick in which it fails or completes: the ticks
  // left in this call do not run, so the outcome and the time are the same
  // however the timer's ticks fall into frames.
  bool ended = false;
  int ran = 0;
  while (ran < step.ticks && !ended) {
    ++ran;
    b->FF(ms);
    b->Up(step.dt);
    // The explicit drag and pull blow up once the ball is fast enough; a
    // ball that has left the finite numbers is lost like one that crashed.
    if (!b->Finite()) {
      b->s = TB::kCrashed;
      step.phase = kPhaseFailed;
      step.Play(kFxWall);
      ended = true;
    }
    // Every polygon is tested; each one touched plays the wall sound.
    for (const TP& p : ps) {
      if (p.CC(b->px, b->py)) {
        b->s = TB::kCrashed;
        step.phase = kPhaseFailed;
        step.Play(kFxWall);
        ended = true;
      }
    }
    for (TM& m : ms) {
      if (m.s == TM::kPowered && m.Co(b->px, b->py, kBallRadius)) {
        m.s = TM::kConsumed;
        step.Play(kFxMass);
        // The last of its group gone: the next group of that colour comes.
        if (CM(m.t, m.i) == 0) EM(m.t, m.i + 1);
      }
    }
    for (TG& g : gs) {
      if (g.s == TG::kOpen && g.Co(b->px, b->py, kBallRadius)) {
        g.s = TG::kReached;
        ++gsr;
        step.Play(kFxGoal);
        if (static_cast<std::size_t>(gsr) == gs.size()) {
          step.phase = kPhaseCompleted;
          ended = true;
        }
      }
    }
    if (step.ticked) step.ticked(step.tickContext, b->px, b->py);
  }
  return ran;
}

}  // namespace zk
