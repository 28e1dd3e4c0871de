// The beam: expanding kept attempts by every action and duration, scoring,
// compacting each time layer to the width, and rebuilding the input of a
// completion from the history.
#include "solver/beam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "base/str.h"
#include "world/time_text.h"

namespace zk::solver {
namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

Beam::Beam(const std::shared_ptr<TL>& level, const AttemptState& root, const Grid& grid,
           const std::vector<std::vector<float>>& goal_fields, const std::vector<std::vector<float>>& mass_fields,
           const SolveOptions& options, int width, SearchControl& control)
    : sim_(level, control),
      control_(control),
      level_(*level),
      root_(root),
      grid_(grid),
      goal_fields_(goal_fields),
      mass_fields_(mass_fields),
      options_(options),
      width_(width) {
  actions_ = {kRed, kBlue, kRed | kBlue, 0};
  if (options.bonus) actions_.insert(actions_.end(), {kRed | kBonus, kBlue | kBonus, kRed | kBlue | kBonus, kBonus});
}

std::optional<Solution> Beam::Run(double seconds, int best_ticks, std::ostream& progress, double& next_report,
                                  Furthest& furthest) {
  limit_ = best_ticks > 0 ? best_ticks : options_.max_frames + 1;
  layers_.assign(static_cast<std::size_t>(limit_) + kMaxDur + 1, {});
  hist_.clear();
  hist_.push_back({-1, 0, 0});
  Expand(root_, 0, -1);
  for (int t = 1; t < limit_; ++t) {
    auto& layer = layers_[static_cast<std::size_t>(t)];
    Compact(layer);
    for (const Cand& c : layer) {
      if (t >= limit_) break;
      const int id = static_cast<int>(hist_.size());
      hist_.push_back({c.parent, c.action, c.frames});
      Expand(c.s, id, c.action);
    }
    if (!layer.empty() && layer.front().score > furthest.score) {
      const Cand& front = layer.front();
      furthest.score = front.score;
      furthest.words = Describe(front.s);
      furthest.frames = Input(front.parent, front.action, front.frames);
    }
    const double now = control_.Elapsed();
    if (now >= next_report) {
      next_report = now + 2;
      progress << "solve: " << static_cast<int>(now) << " s, width " << width_ << ", at " << ToBytes(TimeText(t))
               << " s of play (" << layer.size() << " attempts)";
      progress << "; furthest: " << furthest.words;
      if (found_) progress << "; best time " << ToBytes(TimeText(found_->ticks));
      progress << '\n';
      progress.flush();
    }
    std::vector<Cand>().swap(layer);
    if (control_.Elapsed() >= seconds) {
      timed_out_ = true;
      break;
    }
  }
  return found_;
}

std::string Beam::Describe(const AttemptState& s) const {
  int consumed = 0;
  for (std::size_t i = 0; i < level_.ms.size(); ++i) consumed += s.ms[i] == TM::kConsumed;
  char text[160];
  std::snprintf(text, sizeof text, "goals %d/%zu, masses %d/%zu, %.0f px to go at %s s", s.gsr, level_.gs.size(),
                consumed, level_.ms.size(), Distance(s), ToBytes(TimeText(s.time)).c_str());
  return text;
}

// Around the obstacles to the nearest open goal or available mass, from the
// ball and from where its velocity would take it in a while: an attempt
// heading for a target counts as nearer than one that is not.
double Beam::Distance(const AttemptState& s) const {
  return 0.5 * DistanceAt(s, s.px, s.py) + 0.5 * DistanceAt(s, s.px + s.vx * kLook, s.py + s.vy * kLook);
}

double Beam::DistanceAt(const AttemptState& s, double px, double py) const {
  float d = Grid::kFar;
  for (std::size_t g = 0; g < goal_fields_.size(); ++g) {
    if (!((s.goals >> g) & 1)) d = std::min(d, Grid::At(goal_fields_[g], px, py));
  }
  for (std::size_t i = 0; i < mass_fields_.size(); ++i) {
    if (s.ms[i] == TM::kAvailable || s.ms[i] == TM::kPowered) d = std::min(d, Grid::At(mass_fields_[i], px, py));
  }
  return d >= Grid::kFar ? 2000.0 : d;
}

double Beam::Score(const AttemptState& s) const {
  int consumed = 0;
  for (std::size_t i = 0; i < level_.ms.size(); ++i) consumed += s.ms[i] == TM::kConsumed;
  double score = 10000.0 * s.gsr + 600.0 * consumed - Distance(s) - 4.0 * s.switches;
  const double clear = grid_.Clearance(s.px, s.py);
  if (clear < 12) score -= (12 - clear) * 4;
  return score + 0.01 * s.bonus;
}

std::uint64_t Beam::Key(const AttemptState& s) const {
  std::uint64_t h = s.goals;
  for (std::size_t i = 0; i < level_.ms.size(); ++i) h = Mix(h, s.ms[i]);
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.px / 6))));
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.py / 6))));
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.vx / 0.25))));
  h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.vy / 0.25))));
  return Mix(h, static_cast<std::uint64_t>(s.bonus / 100));
}

// Goals reached and mass states: attempts of one class differ only in where
// the ball is.
std::uint64_t Beam::ClassKey(const AttemptState& s) const {
  std::uint64_t h = s.goals;
  for (std::size_t i = 0; i < level_.ms.size(); ++i) h = Mix(h, s.ms[i]);
  return h;
}

// Best first, one attempt per key, at most the width. Each class first gets
// its best quarter of the width, so that an attempt that leaves a mass for
// later is not crowded out by those that swallowed it.
void Beam::Compact(std::vector<Cand>& layer) const {
  std::sort(layer.begin(), layer.end(), [](const Cand& a, const Cand& b) { return a.score > b.score; });
  std::unordered_map<std::uint64_t, bool> seen;
  std::unordered_map<std::uint64_t, int> per_class;
  seen.reserve(layer.size() * 2);
  const int quota = std::max(1, width_ / 4);
  std::vector<Cand> kept, rest;
  kept.reserve(static_cast<std::size_t>(width_));
  for (const Cand& c : layer) {
    if (!seen.emplace(c.key, true).second) continue;
    int& n = per_class[ClassKey(c.s)];
    if (n < quota && kept.size() < static_cast<std::size_t>(width_)) {
      ++n;
      kept.push_back(c);
    } else {
      rest.push_back(c);
    }
  }
  for (const Cand& c : rest) {
    if (kept.size() >= static_cast<std::size_t>(width_)) break;
    kept.push_back(c);
  }
  std::sort(kept.begin(), kept.end(), [](const Cand& a, const Cand& b) { return a.score > b.score; });
  layer.swap(kept);
}

// Every action held for every duration from the state s (history id), after
// the action last held (-1 at the start).
void Beam::Expand(const AttemptState& s, int id, int last) {
  bool red = false, blue = false;
  for (std::size_t i = 0; i < level_.ms.size(); ++i) {
    if (s.ms[i] == TM::kAvailable || s.ms[i] == TM::kPowered) (level_.ms[i].t == TM::kRed ? red : blue) = true;
  }
  if (!red && !blue && last >= 0) {
    Coast(s, id);
    return;
  }
  for (int action : actions_) {
    // The attempt starts with a mass key; waiting at rest only costs time.
    if (last < 0 && !(action & (kRed | kBlue))) continue;
    if ((action & kBonus) && s.bonus == 0) continue;
    // A key without an available mass of its colour does nothing.
    if (((action & kRed) && !red) || ((action & kBlue) && !blue)) continue;
    control_.Tried();
    AttemptState c = s;
    if (last >= 0 && action != last) ++c.switches;
    sim_.Load(c);
    std::size_t next = 0;
    // Slow motion is for fine corrections: short segments only.
    const int longest = action & kBonus ? kMaxBonusDur : kMaxDur;
    for (int f = 1; f <= longest; ++f) {
      const int phase = sim_.Frame(c, action);
      if (phase == kPhaseFailed || !InView(sim_.Px(), sim_.Py())) break;
      if (phase == kPhaseCompleted) {
        if (!found_ || c.time < found_->ticks) Record(id, action, f, c.time);
        break;
      }
      if (c.time >= limit_) break;
      if (f == kDurations[next]) {
        ++next;
        sim_.Store(c);
        auto& layer = layers_[static_cast<std::size_t>(c.time)];
        layer.push_back({c, Score(c), Key(c), id, static_cast<std::uint8_t>(action), static_cast<std::uint8_t>(f)});
        if (layer.size() > static_cast<std::size_t>(width_) * 4 + 64) Compact(layer);
      }
    }
  }
}

// No mass left to power: the keys do nothing but slow motion, which only
// costs time, so the ball's flight is settled. Followed to its end once,
// instead of keeping the attempt in the beam.
void Beam::Coast(const AttemptState& s, int id) {
  control_.Tried();
  AttemptState c = s;
  sim_.Load(c);
  for (int f = 1; c.time < limit_ && f < 255; ++f) {
    const int phase = sim_.Frame(c, 0);
    if (phase == kPhaseFailed || !InView(sim_.Px(), sim_.Py())) return;
    if (phase == kPhaseCompleted) {
      Record(id, 0, f, c.time);
      return;
    }
  }
  // Still flying after the longest segment: it goes on from the layer it
  // reached, still without keys.
  if (c.time < limit_) {
    sim_.Store(c);
    layers_[static_cast<std::size_t>(c.time)].push_back({c, Score(c), Key(c), id, 0, 254});
  }
}

// A completion at frame f of an action held from history id.
void Beam::Record(int id, int action, int f, int ticks) {
  std::vector<ReplayFrame> input = Input(id, action, f);
  if (options_.accept && !options_.accept(input)) return;
  found_ = Solution{ticks, std::move(input)};
  limit_ = ticks;
  control_.Completion(ticks);
}

// The input of the attempt that held action for f frames after history id:
// the start frame, then every segment back from the first.
std::vector<ReplayFrame> Beam::Input(int id, int action, int f) const {
  std::vector<std::pair<int, int>> segments = {{action, f}};
  for (int at = id; at > 0; at = hist_[static_cast<std::size_t>(at)].parent) {
    segments.push_back({hist_[static_cast<std::size_t>(at)].action, hist_[static_cast<std::size_t>(at)].frames});
  }
  std::reverse(segments.begin(), segments.end());
  return InputOf(segments);
}

}  // namespace zk::solver
