// The simple plans: two segments with the switch at any frame, then three
// with the switches every kStep frames, each branch from the frame where the
// segment before it stands.
#include "solver/plans.h"

#include <algorithm>

namespace zk::solver {

// limit_ is the smaller of max_frames and kHorizon (1500). It drops to the time of each
// completion, so later holds stop once the running time reaches the best time found so far.
Plans::Plans(const std::shared_ptr<TL>& level, const AttemptState& root, const SolveOptions& options, double seconds,
             SearchControl& control)
    : sim_(level, control),
      control_(control),
      root_(root),
      keep_in_view_(options.keep_in_view),
      accept_(options.accept),
      limit_(std::min(options.max_frames, kHorizon)),
      seconds_(seconds) {}

std::optional<Solution> Plans::Run() {
  // The first segment always presses a mass key. A later segment may also press none (0).
  static constexpr int kFirst[] = {kRed, kBlue, kRed | kBlue};
  static constexpr int kThen[] = {kRed, kBlue, kRed | kBlue, 0};
  std::vector<std::pair<int, int>> plan;
  // Two segments, the switch at any frame.
  for (int k1 : kFirst) {
    // Hold calls the lambda with the frame count n and the state s1 after every frame the attempt
    // survives. plan is pushed before the nested holds and popped after them, so a completion
    // always sees the whole prefix.
    Hold(root_, plan, k1, kLongestFirst, [&](int n, const AttemptState& s1) {
      plan.push_back({k1, n});
      for (int k2 : kThen) {
        // Holding the same keys again would only lengthen the first segment, which the outer hold
        // already tries.
        if (k2 != k1) Hold(s1, plan, k2, limit_, nullptr);
      }
      plan.pop_back();
    });
  }
  // Three segments, the switches every kStep frames.
  for (int k1 : kFirst) {
    Hold(root_, plan, k1, kLongestFirst, [&](int n, const AttemptState& s1) {
      // With kStep 10, branching happens only at frames 10, 20, … up to 400. After seconds_, the
      // elapsed-time check starts no new branch.
      if (n % kStep != 0 || control_.Elapsed() >= seconds_) return;
      plan.push_back({k1, n});
      for (int k2 : kThen) {
        if (k2 == k1) continue;
        Hold(s1, plan, k2, kLongestFirst, [&](int m, const AttemptState& s2) {
          if (m % kStep != 0) return;
          plan.push_back({k2, m});
          for (int k3 : kThen) {
            if (k3 != k2) Hold(s2, plan, k3, limit_, nullptr);
          }
          plan.pop_back();
        });
      }
      plan.pop_back();
    });
  }
  return found_;
}

void Plans::Hold(const AttemptState& s, const std::vector<std::pair<int, int>>& plan, int keys, int frames,
                 const std::function<void(int, const AttemptState&)>& at) {
  control_.Tried();
  AttemptState c = s;
  sim_.Load(c);
  for (int f = 1; f <= frames && c.time < limit_; ++f) {
    const int phase = sim_.Frame(c, keys);
    // A failure, or leaving the field when keep_in_view is set, ends this hold without branching.
    if (phase == kPhaseFailed || (keep_in_view_ && !InField(sim_.Px(), sim_.Py()))) return;
    if (phase == kPhaseCompleted) {
      std::vector<std::pair<int, int>> segments = plan;
      segments.push_back({keys, f});
      std::vector<ReplayFrame> input = InputOf(segments);
      // When accept rejects an input, the hold ends and nothing is recorded. limit_ stays as it
      // was.
      if (accept_ && !accept_(input)) return;
      found_ = Solution{c.time, std::move(input)};
      limit_ = c.time;
      control_.Completion(c.time);
      return;
    }
    if (at) {
      // The callback's nested holds reuse sim_. Storing into c before the call and loading after
      // it lets this hold go on from its own state.
      sim_.Store(c);
      at(f, c);
      sim_.Load(c);
    }
  }
}

}  // namespace zk::solver
