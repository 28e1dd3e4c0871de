// The level step: how an attempt starts and how one frame's ticks advance it.
// The functions are TL's (declared in level.h, defined in level_step.cpp);
// this header is where the rules of the step are written down, and what the
// callers that run attempts include.
//
// TL::Re starts an attempt: RS(TB::kInPlay), then EM(red, 0) and EM(blue, 0).
// Once a frame, before the step, TL::AcM(red, blue) powers exactly the
// available masses of the held colours; a mass made available during the
// step is therefore powered from the next frame on.
//
// TL::Up runs up to step.ticks ticks of length step.dt (world/attempt.h). Each tick, in
// this order (the order is part of the game: replays depend on it):
//   1. TB::FF: drag and the pull of the powered masses;
//   2. TB::Up: velocity, then position;
//      a ball whose position or velocity is no longer finite crashes;
//   3. obstacles: every polygon the ball touches crashes it (ball kCrashed,
//      phase kPhaseFailed, the wall sound once per polygon);
//   4. masses: a powered mass the ball touches is consumed (the mass sound);
//      when the last of its group goes, EM makes the next group available;
//   5. goals: an open goal the ball touches is reached (the goal sound); the
//      last one completes the attempt (phase kPhaseCompleted).
// The tick that fails or completes the attempt is the last of the call, so
// the outcome and the time do not depend on how ticks fall into frames. Up
// returns the ticks that ran; the attempt's clock counts them.
#pragma once

#include "world/level.h"
