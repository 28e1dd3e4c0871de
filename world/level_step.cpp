// Starting an attempt, the level step, and drawing a level. The step's order
// (forces, motion, obstacles, masses, goals) is part of the game: recorded
// inputs replay to the same bits only if it never changes.
#include <cstddef>

#include "text/draw_helpers.h"
#include "world/level.h"
#include "world/world_state.h"

namespace zk {

int TL::Re() {
  RS(1);
  EM(0, 0);
  EM(1, 0);
  return 0;
}

int TL::EM(int colour, int group) {
  for (TM& m : ms) {
    if (m.t == colour && m.i == group) m.s = 1;
  }
  return 0;
}

int TL::AcM(int red, int blue) {
  for (TM& m : ms) {
    if (m.s == 2) m.s = 1;
    if (m.s == 1 && ((m.t == 0 && red) || (m.t == 1 && blue))) m.s = 2;
  }
  return 0;
}

int TL::CM(int colour, int group) const {
  int count = 0;
  for (const TM& m : ms) {
    if (m.t == colour && m.i == group && (m.s == 1 || m.s == 2)) ++count;
  }
  return count;
}

int TL::Up() {
  if (!b) return 0;
  // An attempt ends with the tick in which it fails or completes: the ticks
  // left in this call do not run, so the outcome and the time are the same
  // however the timer's ticks fall into frames.
  bool ended = false;
  int ran = 0;
  while (ran < Ticks && !ended) {
    ++ran;
    b->FF(ms);
    b->Up();
    // The explicit drag and pull blow up once the ball is fast enough; a
    // ball that has left the finite numbers is lost like one that crashed.
    if (!b->Finite()) {
      b->s = 3;
      Phase = 2;
      PlayEffect(4);
      ended = true;
    }
    // Every polygon is tested; each one touched plays the wall sound.
    for (const TP& p : ps) {
      if (p.CC(b->px, b->py)) {
        b->s = 3;
        Phase = 2;
        PlayEffect(4);
        ended = true;
      }
    }
    for (TM& m : ms) {
      if (m.s == 2 && m.Co(b->px, b->py, kBallRadius)) {
        m.s = 3;
        PlayEffect(2);
        // The last of its group gone: the next group of that colour comes.
        if (CM(m.t, m.i) == 0) EM(m.t, m.i + 1);
      }
    }
    for (TG& g : gs) {
      if (g.s == 0 && g.Co(b->px, b->py, kBallRadius)) {
        g.s = 1;
        ++gsr;
        PlayEffect(1);
        if (static_cast<std::size_t>(gsr) == gs.size()) {
          Phase = 3;
          ended = true;
        }
      }
    }
  }
  return ran;
}

int TL::Dr() const {
  // The translucent header band the screens write their headings on.
  SetCol(0, 0, 0, 0.2, 1);
  DrawRect(0, 0, 800, 80);
  SetCol(255, 255, 255, 1, 1);
  for (const TP& p : ps) p.Dr();
  for (const TM& m : ms) m.Dr();
  for (const TG& g : gs) g.Dr();
  if (b && b->py > 0) b->Dr();
  return 0;
}

}  // namespace zk
