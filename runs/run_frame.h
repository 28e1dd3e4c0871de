// One frame of an attempt's input as the attempt frame takes it
// (Attempt::Frame): the timer ticks of the frame and the three game keys
// held. Runs, the level tool's replays, the solver's answers and watching a
// recording all keep their frames as this one type. Depends on nothing.
#pragma once

#include <cstdint>

namespace zk {

struct RunFrame {
  std::uint8_t ticks = 0;  // timer ticks of the frame, 0-10
  std::uint8_t red = 0;    // keys held, 0 or 1
  std::uint8_t blue = 0;
  std::uint8_t bonus = 0;

  constexpr RunFrame() = default;
  // From the game's ints; a caller keeps them in range (ticks 0-10, keys 0/1).
  constexpr RunFrame(int t, int r, int b, int x)
      : ticks(static_cast<std::uint8_t>(t)),
        red(static_cast<std::uint8_t>(r)),
        blue(static_cast<std::uint8_t>(b)),
        bonus(static_cast<std::uint8_t>(x)) {}
  bool operator==(const RunFrame&) const = default;
};

}  // namespace zk
