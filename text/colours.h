// The game's colours by what they show, each in one place: the texts and
// buttons of the screens, and the dim (idle) and bright (in play) variants
// of the level's objects. SetCol (draw_helpers.h) takes them. Depends on
// the platform's Rgb.
#pragma once

#include "platform/platform.h"

namespace zk {

// Texts and buttons.
inline constexpr Rgb kInfoColour{192, 204, 255};        // headings and information
inline constexpr Rgb kUnselectedColour{160, 160, 160};  // a button or row not chosen
inline constexpr Rgb kSelectedColour{255, 255, 128};    // the chosen button or row
inline constexpr Rgb kBeatenColour{64, 255, 64};        // a running time that beats the best

// Corners and walls: idle, and lit while an attempt runs.
inline constexpr Rgb kObstacleIdle{144, 147, 160};
inline constexpr Rgb kObstacleLit = kInfoColour;
// Goals: open, and reached.
inline constexpr Rgb kGoalOpen{120, 144, 120};
inline constexpr Rgb kGoalReached{64, 255, 64};
// The ball: at rest, in play, crashed.
inline constexpr Rgb kBallIdle{160, 160, 160};
inline constexpr Rgb kBallInPlay{255, 255, 255};
inline constexpr Rgb kBallCrashed{204, 0, 0};
// The ghost of the best run, added to the picture as light.
inline constexpr Rgb kGhost{110, 160, 255};
// Masses by state: not yet available (dim), available, powered.
inline constexpr Rgb kRedMass[3] = {{144, 120, 120}, {255, 64, 64}, {255, 255, 128}};
inline constexpr Rgb kBlueMass[3] = {{120, 128, 144}, {64, 128, 255}, {255, 255, 128}};

// The same red and blue as colour codes inside a text (TF::D), and the code
// that goes back to the text's own colour.
inline constexpr char16_t kRedCode[] = u"\\ff4040";
inline constexpr char16_t kBlueCode[] = u"\\4080ff";
inline constexpr char16_t kPlainCode[] = u"\\------";

}  // namespace zk
