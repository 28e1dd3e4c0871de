// The world's shared names: the phases of an attempt, the sound effects by
// number, the ball's radius and the touch test; and the reset of the world's
// program-wide state (the object kinds' pictures). The step's own state is
// a value (world/attempt.h), and the field a level's objects lie in.
// Depends on the platform's drawing-area size.
#pragma once

#include "platform/platform.h"

namespace zk {

// The phases of an attempt. The attempt's frame sets waiting and running,
// the level step failed and completed.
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
// Their files in snd/, by number.
inline constexpr const char* kFxFiles[kFxCount] = {"fx-accept.wav", "fx-goal.wav", "fx-mass.wav", "fx-select.wav",
                                                   "fx-wall.wav"};

// The timer's ticks per second, and the most ticks one frame simulates: a
// frame after a longer wait simulates none (the game does not make up for
// a stall).
constexpr int kTickRate = 50;
constexpr int kMaxFrameTicks = 10;

// The world's program-wide state back to its start: the pictures of ball,
// mass, corner, wall and goal none (world_state.cpp).
void ResetWorldState();

// The field a level's start, masses, goals and corners lie in: the drawing
// area below the header band, edges included, pixels. The editor places
// nothing outside it and saves no level that has something outside.
constexpr int kFieldLeft = 0, kFieldTop = kHeaderH, kFieldRight = kFieldW, kFieldBottom = kFieldH;

// The ball's radius in every touch test, and each object's margin on top
// of it: the ball touches a corner or wall within 8 pixels of it, a mass
// within 16 pixels of its centre and a goal within 26.
constexpr int kBallRadius = 5;
constexpr int kObstacleMargin = 3;
constexpr int kMassMargin = 11;
constexpr int kGoalMargin = 21;
constexpr int kObstacleReach = kBallRadius + kObstacleMargin;
constexpr int kMassReach = kBallRadius + kMassMargin;
constexpr int kGoalReach = kBallRadius + kGoalMargin;

// 1 when (x, y) lies within reach pixels of (px, py), the edge included; the
// touch test of corners, masses and goals, in doubles.
inline int WithinReach(double x, double y, int px, int py, int reach) {
  const double dx = x - px;
  const double dy = y - py;
  const double r = reach;
  return dx * dx + dy * dy <= r * r ? 1 : 0;
}

}  // namespace zk
