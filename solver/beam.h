// One beam search of a fixed width over "held segments" (a key combination
// held for a few frames), layered by the attempt's running time so that only
// attempts of the same age compete. The score of an attempt: goals reached,
// then masses consumed, then the distance around the obstacles to the
// nearest open goal or available mass, minus a little for flying close to an
// obstacle and for every key change, which keeps the found inputs forgiving
// and playable. Attempts with the same goals and masses form a class; each
// class keeps a share of the beam, so an attempt that saves a mass for later
// is not crowded out by those that swallowed it. An attempt without a mass
// left to power is followed to its end at once. Depends on solver/sim.h and
// solver/grid.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "solver/grid.h"
#include "solver/search.h"
#include "solver/sim.h"

namespace zk::solver {

// The furthest attempt seen so far, over all beams.
struct Furthest {
  double score;
  std::string words;                // in words
  std::vector<ReplayFrame> frames;  // and its input
};

class Beam {
 public:
  Beam(const std::shared_ptr<TL>& level, const AttemptState& root, const Grid& grid,
       const std::vector<std::vector<float>>& goal_fields, const std::vector<std::vector<float>>& mass_fields,
       const SolveOptions& options, int width, SearchControl& control);

  // Runs until the layers are used up, a found time cannot be beaten, or
  // the search has run for seconds. best_ticks bounds the search (0: no
  // bound yet). Writes a progress line when the search's time passes
  // next_report, and moves it on.
  std::optional<Solution> Run(double seconds, int best_ticks, std::ostream& progress, double& next_report,
                              Furthest& furthest);

  bool TimedOut() const { return timed_out_; }

 private:
  // A candidate waiting in its time layer: where it came from and how.
  struct Cand {
    AttemptState s;
    double score;
    std::uint64_t key;
    std::int32_t parent;  // index into the history
    std::uint8_t action;
    std::uint8_t frames;
  };

  // A kept candidate, enough to rebuild the input.
  struct Hist {
    std::int32_t parent;
    std::uint8_t action;
    std::uint8_t frames;
  };

  static constexpr int kMaxDur = 20;
  static constexpr int kMaxBonusDur = 5;
  static constexpr double kLook = 25;  // ticks of the velocity look-ahead
  static constexpr std::array<int, 4> kDurations = {2, 5, 10, 20};

  std::string Describe(const AttemptState& s) const;
  double Distance(const AttemptState& s) const;
  double DistanceAt(const AttemptState& s, double px, double py) const;
  double Score(const AttemptState& s) const;
  std::uint64_t Key(const AttemptState& s) const;
  std::uint64_t ClassKey(const AttemptState& s) const;
  void Compact(std::vector<Cand>& layer) const;
  bool InView(double px, double py) const { return !options_.keep_in_view || InField(px, py); }
  void Expand(const AttemptState& s, int id, int last);
  void Coast(const AttemptState& s, int id);
  void Record(int id, int action, int f, int ticks);
  std::vector<ReplayFrame> Input(int id, int action, int f) const;

  Sim sim_;
  SearchControl& control_;
  TL& level_;
  const AttemptState& root_;  // the attempt as it starts
  const Grid& grid_;
  const std::vector<std::vector<float>>& goal_fields_;
  const std::vector<std::vector<float>>& mass_fields_;
  const SolveOptions& options_;
  const int width_;
  std::vector<int> actions_;
  std::vector<std::vector<Cand>> layers_;
  std::vector<Hist> hist_;
  std::optional<Solution> found_;
  int limit_ = 0;
  bool timed_out_ = false;
};

}  // namespace zk::solver
