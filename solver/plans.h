// The simple plans, what a player tries first: one key combination held for
// a while and then another one to the end, or three such segments on a
// coarser grid. Their inputs have few key changes and are easy to play, and
// the best of them gives the beam search a time to beat. Depends on
// solver/sim.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "solver/search.h"
#include "solver/sim.h"

namespace zk::solver {

class Plans {
 public:
  // The three-segment plans start no new branch once the search has run
  // for seconds.
  Plans(const std::shared_ptr<TL>& level, const AttemptState& root, const SolveOptions& options, double seconds,
        SearchControl& control);

  std::optional<Solution> Run();

 private:
  static constexpr int kHorizon = 1500;      // frames a simple plan may take
  static constexpr int kLongestFirst = 400;  // frames of a segment before the last
  static constexpr int kStep = 10;

  // Holds keys from s, reached by plan, for up to frames frames (and never
  // past the best time so far). After every frame in which the attempt goes
  // on, at(frame, state) may branch off; a completion is kept.
  void Hold(const AttemptState& s, const std::vector<std::pair<int, int>>& plan, int keys, int frames,
            const std::function<void(int, const AttemptState&)>& at);

  Sim sim_;
  SearchControl& control_;
  const AttemptState& root_;
  const bool keep_in_view_;
  const std::function<bool(const std::vector<ReplayFrame>&)> accept_;
  int limit_;
  const double seconds_;
  std::optional<Solution> found_;
};

}  // namespace zk::solver
