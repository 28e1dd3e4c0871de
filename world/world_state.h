// Program-wide state that the level step shares with the game screen: the
// ticks to simulate this frame, the step length and the attempt's phase, and
// the hook through which the step plays its sound effects; the names of the
// phases and of the effects; and the reset of the world's state. Depends on
// nothing.
#pragma once

namespace zk {

inline int Ticks = 0;      // timer ticks of the last wait, 0-10 as the screens see it
inline double Dt = 0;      // step length of this frame: 1.0, or 0.25 in slow motion
inline int Phase = 0;      // attempt: one of the phases below

// The phases of an attempt. The game screen sets waiting and running, the
// level step failed and completed.
constexpr int kPhaseWaiting = 0;    // for the first game key; nothing moves
constexpr int kPhaseRunning = 1;
constexpr int kPhaseFailed = 2;     // the ball touched an obstacle
constexpr int kPhaseCompleted = 3;  // every goal reached

// The sound effects by number, as the game's sound player (Sd::P) plays them.
constexpr int kFxAccept = 0;
constexpr int kFxGoal = 1;
constexpr int kFxMass = 2;
constexpr int kFxSelect = 3;
constexpr int kFxWall = 4;
constexpr int kFxBack = kFxWall;  // leaving a screen sounds like the wall
constexpr int kFxCount = 5;

// Effects the level step plays: goal, mass, wall. The game points this at
// its sound player; tests record through it.
inline int (*EffectPlayer)(int index) = nullptr;
inline void PlayEffect(int index) {
  if (EffectPlayer) EffectPlayer(index);
}

// The world's program-wide state back to its start: Ticks, Dt and Phase 0,
// no effect player, and the pictures of ball, mass, corner, wall and goal
// none (world_state.cpp).
void ResetWorldState();

// The ball's radius in every touch test.
constexpr int kBallRadius = 5;

// 1 when (x, y) lies within reach pixels of (px, py), the edge included; the
// touch test of corners, masses and goals, in doubles.
inline int WithinReach(double x, double y, int px, int py, int reach) {
  const double dx = x - px;
  const double dy = y - py;
  const double r = reach;
  return dx * dx + dy * dy <= r * r ? 1 : 0;
}

}  // namespace zk
