// The solver. First the simple plans a player would try (a key combination
// held, then another one, or three such segments), then a beam search over
// "held segments" (a key combination held for a few frames), layered by the
// attempt's running time so that only attempts of the same age compete.
// Every frame runs through the attempt frame the game screen runs
// (Attempt::Frame), so a found input replays to the same bits; the replay
// itself confirms it before it is handed out. The search keeps its own
// attempts and touches no program-wide state, so it can run beside the game.
//
// The score of an attempt: goals reached, then masses consumed, then the
// distance around the obstacles to the nearest open goal or available mass
// (a grid distance field per target), minus a little for flying close to an
// obstacle and for every key change, which keeps the found inputs forgiving
// and playable. Attempts with the same goals and masses form a class; each
// class keeps a share of the beam, so an attempt that saves a mass for later
// is not crowded out by those that swallowed it. An attempt without a mass
// left to power is followed to its end at once.
#include "tools/level_tool/solve.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <sstream>
#include <unordered_map>

#include "app/game_screen.h"
#include "tools/level_tool/leeway.h"
#include "platform/platform.h"
#include "base/paths.h"
#include "world/attempt.h"
#include "world/level_step.h"
#include "world/world_state.h"

namespace zk::lvl {
namespace {

constexpr int kMaxObjects = 64;

// Keys of an action, as bits.
constexpr int kRed = 1, kBlue = 2, kBonus = 4;

// Everything of an attempt that a frame can change. The polygons only change
// their colour, which the step never reads.
struct State {
  double px, py, vx, vy;
  std::uint64_t goals;  // bit g: goal g reached
  int gsr;
  int bonus;  // BonusLeft
  int time;   // RunTime in ticks (one per frame)
  int switches;  // key changes so far: fewer make an input easier to play
  std::array<std::uint8_t, kMaxObjects> ms;
};

// A candidate waiting in its time layer: where it came from and how.
struct Cand {
  State s;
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

// An attempt on the solver's level: loaded from a State into the level and
// the attempt, and stored back.
class Sim {
 public:
  explicit Sim(std::shared_ptr<TL> level) : level_(std::move(level)) { a_.level = level_; }

  // The attempt as the level list starts it, after the frame whose key
  // starts it (that frame moves nothing, whichever key it is).
  void Start() {
    a_.Re();
    a_.Frame(1, 1, 0, 0);
  }

  void Load(const State& s) {
    TB& b = *level_->b;
    b.px = s.px;
    b.py = s.py;
    b.vx = s.vx;
    b.vy = s.vy;
    b.ax = b.ay = 0;
    b.s = TB::kInPlay;
    for (std::size_t i = 0; i < level_->ms.size(); ++i) level_->ms[i].s = s.ms[i];
    for (std::size_t g = 0; g < level_->gs.size(); ++g) level_->gs[g].s = (s.goals >> g) & 1 ? TG::kReached : TG::kOpen;
    level_->gsr = s.gsr;
    a_.bonusLeft = s.bonus;
    a_.runTime = s.time;
    a_.step.phase = kPhaseRunning;  // only running attempts are kept
  }

  void Store(State& s) const {
    const TB& b = *level_->b;
    s.px = b.px;
    s.py = b.py;
    s.vx = b.vx;
    s.vy = b.vy;
    for (std::size_t i = 0; i < level_->ms.size(); ++i) s.ms[i] = static_cast<std::uint8_t>(level_->ms[i].s);
    s.goals = 0;
    for (std::size_t g = 0; g < level_->gs.size(); ++g) {
      if (level_->gs[g].s == TG::kReached) s.goals |= std::uint64_t{1} << g;
    }
    s.gsr = level_->gsr;
    s.bonus = a_.bonusLeft;
    s.time = a_.runTime;
  }

  // One frame of one tick with the keys held; bonus and time are kept in s
  // as well. Returns the phase after it.
  int Frame(State& s, int keys) {
    const int phase = a_.Frame(1, keys & kRed ? 1 : 0, keys & kBlue ? 1 : 0, keys & kBonus ? 1 : 0);
    s.bonus = a_.bonusLeft;
    s.time = a_.runTime;
    return phase;
  }

  double Px() const { return level_->b->px; }
  double Py() const { return level_->b->py; }

 private:
  std::shared_ptr<TL> level_;
  Attempt a_;
};

// Distances on a grid of 4-pixel cells over the drawing area, around the
// obstacles: a cell is free when a ball at its centre touches no polygon.
class Grid {
 public:
  static constexpr int kCell = 4, kW = kFieldW / kCell, kH = kFieldH / kCell;
  static constexpr float kFar = 1e6f;

  explicit Grid(const TL& level) : free_(kW * kH) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double cx = x * kCell + kCell / 2.0, cy = y * kCell + kCell / 2.0;
        bool hit = false;
        for (const TP& p : level.ps) hit = hit || p.CC(cx, cy);
        free_[Index(x, y)] = !hit;
      }
    }
    ComputeClearance();
  }

  // The distance field to a point: 0 in every free cell within reach of it.
  std::vector<float> FieldTo(int tx, int ty, double reach) const {
    std::vector<float> d(kW * kH, kFar);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double dx = x * kCell + kCell / 2.0 - tx, dy = y * kCell + kCell / 2.0 - ty;
        if (free_[Index(x, y)] && dx * dx + dy * dy <= reach * reach) {
          d[Index(x, y)] = 0;
          open.push({0.f, Index(x, y)});
        }
      }
    }
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    const float diag = static_cast<float>(kCell * std::sqrt(2.0));
    while (!open.empty()) {
      const auto [dist, at] = open.top();
      open.pop();
      if (dist > d[at]) continue;
      const int x = at % kW, y = at / kW;
      for (int k = 0; k < 8; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || !free_[Index(nx, ny)]) continue;
        const float nd = dist + (k < 4 ? static_cast<float>(kCell) : diag);
        if (nd < d[Index(nx, ny)]) {
          d[Index(nx, ny)] = nd;
          open.push({nd, Index(nx, ny)});
        }
      }
    }
    return d;
  }

  // A field's value at a ball position; a blocked cell (the ball can be in
  // one without touching) takes its best neighbour's.
  static float At(const std::vector<float>& field, double px, double py) {
    const int x = static_cast<int>(px / kCell), y = static_cast<int>(py / kCell);
    if (x < 0 || y < 0 || x >= kW || y >= kH) return kFar;
    float v = field[Index(x, y)];
    if (v < kFar) return v;
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (nx >= 0 && ny >= 0 && nx < kW && ny < kH) v = std::min(v, field[Index(nx, ny)] + kCell);
      }
    }
    return v;
  }

  // Pixels from a ball position to the nearest cell whose ball would touch.
  float Clearance(double px, double py) const { return At(clearance_, px, py); }

 private:
  static int Index(int x, int y) { return y * kW + x; }

  void ComputeClearance() {
    clearance_.assign(kW * kH, kFar);
    std::queue<int> open;
    for (int i = 0; i < kW * kH; ++i) {
      if (!free_[i]) {
        clearance_[i] = 0;
        open.push(i);
      }
    }
    while (!open.empty()) {
      const int at = open.front();
      open.pop();
      const int x = at % kW, y = at / kW;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
          if (clearance_[Index(nx, ny)] > clearance_[at] + kCell) {
            clearance_[Index(nx, ny)] = clearance_[at] + kCell;
            open.push(Index(nx, ny));
          }
        }
      }
    }
  }

  std::vector<bool> free_;
  std::vector<float> clearance_;
};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A completing input and its time.
struct Found {
  int ticks = 0;
  std::vector<ReplayFrame> frames;
};

// Whether a completing input may be handed out (empty: any may).
using Accept = std::function<bool(const std::vector<ReplayFrame>&)>;

// The frame of an action's keys, one tick long.
ReplayFrame FrameOf(int keys) { return {1, keys & kRed ? 1 : 0, keys & kBlue ? 1 : 0, keys & kBonus ? 1 : 0}; }

// The input of held segments (keys, frames): the start frame, which only
// starts the attempt, with the first segment's colour keys, then the rest.
std::vector<ReplayFrame> InputOf(const std::vector<std::pair<int, int>>& segments) {
  std::vector<ReplayFrame> frames = {FrameOf(segments.front().first & (kRed | kBlue))};
  for (const auto& [keys, count] : segments) frames.insert(frames.end(), count, FrameOf(keys));
  return frames;
}

// Where a kept attempt's ball may be: below the header band (80 pixels) and
// at least 8 pixels above the bottom edge.
bool InField(double px, double py) { return px >= 0 && px <= kFieldW && py >= kHeaderH && py <= kFieldH - 8; }

// Simple plans, what a player tries first: one key combination held for a
// while and then another one to the end, or three such segments on a coarser
// grid. Their inputs have few key changes and are easy to play, and the best
// of them gives the beam a time to beat.
class Plans {
 public:
  Plans(const std::shared_ptr<TL>& level, const State& root, const SolveOptions& options,
        Clock::time_point deadline, const Accept& accept)
      : sim_(level),
        root_(root),
        accept_(accept),
        keep_in_view_(options.keep_in_view),
        limit_(std::min(options.max_frames, kHorizon)),
        deadline_(deadline) {}

  std::optional<Found> Run() {
    static constexpr int kFirst[] = {kRed, kBlue, kRed | kBlue};
    static constexpr int kThen[] = {kRed, kBlue, kRed | kBlue, 0};
    std::vector<std::pair<int, int>> plan;
    // Two segments, the switch at any frame.
    for (int k1 : kFirst) {
      Hold(root_, plan, k1, kLongestFirst, [&](int n, const State& s1) {
        plan.push_back({k1, n});
        for (int k2 : kThen) {
          if (k2 != k1) Hold(s1, plan, k2, limit_, nullptr);
        }
        plan.pop_back();
      });
    }
    // Three segments, the switches every kStep frames.
    for (int k1 : kFirst) {
      Hold(root_, plan, k1, kLongestFirst, [&](int n, const State& s1) {
        if (n % kStep != 0 || Clock::now() >= deadline_) return;
        plan.push_back({k1, n});
        for (int k2 : kThen) {
          if (k2 == k1) continue;
          Hold(s1, plan, k2, kLongestFirst, [&](int m, const State& s2) {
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

 private:
  static constexpr int kHorizon = 1500;      // frames a simple plan may take
  static constexpr int kLongestFirst = 400;  // frames of a segment before the last
  static constexpr int kStep = 10;

  // Holds keys from s, reached by plan, for up to frames frames (and never
  // past the best time so far). After every frame in which the attempt goes
  // on, at(frame, state) may branch off; a completion is kept.
  void Hold(const State& s, const std::vector<std::pair<int, int>>& plan, int keys, int frames,
            const std::function<void(int, const State&)>& at) {
    State c = s;
    sim_.Load(c);
    for (int f = 1; f <= frames && c.time < limit_; ++f) {
      const int phase = sim_.Frame(c, keys);
      if (phase == kPhaseFailed || (keep_in_view_ && !InField(sim_.Px(), sim_.Py()))) return;
      if (phase == kPhaseCompleted) {
        std::vector<std::pair<int, int>> segments = plan;
        segments.push_back({keys, f});
        std::vector<ReplayFrame> input = InputOf(segments);
        if (accept_ && !accept_(input)) return;
        found_ = Found{c.time, std::move(input)};
        limit_ = c.time;
        return;
      }
      if (at) {
        sim_.Store(c);
        at(f, c);
        sim_.Load(c);
      }
    }
  }

  Sim sim_;
  const State& root_;
  const Accept& accept_;
  const bool keep_in_view_;
  int limit_;
  const Clock::time_point deadline_;
  std::optional<Found> found_;
};

// One beam search of a fixed width.
class Beam {
 public:
  Beam(const std::shared_ptr<TL>& level, const State& root, const Grid& grid,
       const std::vector<std::vector<float>>& goal_fields,
       const std::vector<std::vector<float>>& mass_fields, const SolveOptions& options, int width,
       const Accept& accept)
      : sim_(level),
        level_(*level),
        root_(root),
        grid_(grid),
        goal_fields_(goal_fields),
        mass_fields_(mass_fields),
        options_(options),
        width_(width),
        accept_(accept) {
    actions_ = {kRed, kBlue, kRed | kBlue, 0};
    if (options.bonus) actions_.insert(actions_.end(), {kRed | kBonus, kBlue | kBonus, kRed | kBlue | kBonus, kBonus});
  }

  // Runs until the layers are used up, a found time cannot be beaten, or
  // the deadline. best_ticks bounds the search (0: no bound yet).
  std::optional<Found> Run(Clock::time_point start, Clock::time_point deadline, int best_ticks,
                           std::ostream& progress, double& next_report, std::string& best_partial,
                           std::vector<ReplayFrame>& best_partial_frames, double& best_partial_score) {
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
      if (!layer.empty() && layer.front().score > best_partial_score) {
        const Cand& front = layer.front();
        best_partial_score = front.score;
        best_partial = Describe(front.s);
        best_partial_frames = Input(front.parent, front.action, front.frames);
      }
      const double now = Since(start);
      if (now >= next_report) {
        next_report = now + 2;
        progress << "solve: " << static_cast<int>(now) << " s, width " << width_ << ", at "
                 << ToBytes(Ga::TS(t)) << " s of play (" << layer.size() << " attempts)";
        progress << "; furthest: " << best_partial;
        if (found_) progress << "; best time " << ToBytes(Ga::TS(found_->ticks));
        progress << '\n';
        progress.flush();
      }
      std::vector<Cand>().swap(layer);
      if (Clock::now() >= deadline) {
        timed_out_ = true;
        break;
      }
    }
    return found_;
  }

  bool TimedOut() const { return timed_out_; }

 private:
  static constexpr int kMaxDur = 20;
  static constexpr int kMaxBonusDur = 5;
  static constexpr double kLook = 25;  // ticks of the velocity look-ahead
  static constexpr std::array<int, 4> kDurations = {2, 5, 10, 20};

  std::string Describe(const State& s) const {
    int consumed = 0;
    for (std::size_t i = 0; i < level_.ms.size(); ++i) consumed += s.ms[i] == TM::kConsumed;
    char text[160];
    std::snprintf(text, sizeof text, "goals %d/%zu, masses %d/%zu, %.0f px to go at %s s", s.gsr, level_.gs.size(),
                  consumed, level_.ms.size(), Distance(s), ToBytes(Ga::TS(s.time)).c_str());
    return text;
  }

  // Around the obstacles to the nearest open goal or available mass, from
  // the ball and from where its velocity would take it in a while: an
  // attempt heading for a target counts as nearer than one that is not.
  double Distance(const State& s) const {
    return 0.5 * DistanceAt(s, s.px, s.py) + 0.5 * DistanceAt(s, s.px + s.vx * kLook, s.py + s.vy * kLook);
  }

  double DistanceAt(const State& s, double px, double py) const {
    float d = Grid::kFar;
    for (std::size_t g = 0; g < goal_fields_.size(); ++g) {
      if (!((s.goals >> g) & 1)) d = std::min(d, Grid::At(goal_fields_[g], px, py));
    }
    for (std::size_t i = 0; i < mass_fields_.size(); ++i) {
      if (s.ms[i] == TM::kAvailable || s.ms[i] == TM::kPowered) d = std::min(d, Grid::At(mass_fields_[i], px, py));
    }
    return d >= Grid::kFar ? 2000.0 : d;
  }

  double Score(const State& s) const {
    int consumed = 0;
    for (std::size_t i = 0; i < level_.ms.size(); ++i) consumed += s.ms[i] == TM::kConsumed;
    double score = 10000.0 * s.gsr + 600.0 * consumed - Distance(s) - 4.0 * s.switches;
    const double clear = grid_.Clearance(s.px, s.py);
    if (clear < 12) score -= (12 - clear) * 4;
    return score + 0.01 * s.bonus;
  }

  std::uint64_t Key(const State& s) const {
    std::uint64_t h = s.goals;
    for (std::size_t i = 0; i < level_.ms.size(); ++i) h = Mix(h, s.ms[i]);
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.px / 6))));
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.py / 6))));
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.vx / 0.25))));
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(s.vy / 0.25))));
    return Mix(h, static_cast<std::uint64_t>(s.bonus / 100));
  }

  // Goals reached and mass states: attempts of one class differ only in
  // where the ball is.
  std::uint64_t ClassKey(const State& s) const {
    std::uint64_t h = s.goals;
    for (std::size_t i = 0; i < level_.ms.size(); ++i) h = Mix(h, s.ms[i]);
    return h;
  }

  // Best first, one attempt per key, at most the width. Each class first
  // gets its best quarter of the width, so that an attempt that leaves a
  // mass for later is not crowded out by those that swallowed it.
  void Compact(std::vector<Cand>& layer) const {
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

  bool InView(double px, double py) const { return !options_.keep_in_view || InField(px, py); }

  // Every action held for every duration from the state s (history id),
  // after the action last held (-1 at the start).
  void Expand(const State& s, int id, int last) {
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
      State c = s;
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
  void Coast(const State& s, int id) {
    State c = s;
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
  void Record(int id, int action, int f, int ticks) {
    Found found;
    found.ticks = ticks;
    found.frames = Input(id, action, f);
    if (accept_ && !accept_(found.frames)) return;
    found_ = std::move(found);
    limit_ = ticks;
  }

  // The input of the attempt that held action for f frames after history
  // id: the start frame, then every segment back from the first.
  std::vector<ReplayFrame> Input(int id, int action, int f) const {
    std::vector<std::pair<int, int>> segments = {{action, f}};
    for (int at = id; at > 0; at = hist_[static_cast<std::size_t>(at)].parent) {
      segments.push_back({hist_[static_cast<std::size_t>(at)].action, hist_[static_cast<std::size_t>(at)].frames});
    }
    std::reverse(segments.begin(), segments.end());
    return InputOf(segments);
  }

  Sim sim_;
  TL& level_;
  const State& root_;  // the attempt as it starts
  const Grid& grid_;
  const std::vector<std::vector<float>>& goal_fields_;
  const std::vector<std::vector<float>>& mass_fields_;
  const SolveOptions& options_;
  const int width_;
  const Accept& accept_;
  std::vector<int> actions_;
  std::vector<std::vector<Cand>> layers_;
  std::vector<Hist> hist_;
  std::optional<Found> found_;
  int limit_ = 0;
  bool timed_out_ = false;
};

// The replay's verdict on an input: the ticks of a completion, or -1.
int ReplayTicks(const std::string& level_path, const std::vector<ReplayFrame>& frames) {
  std::ostringstream out, err;
  if (RunReplay(level_path, frames, out, err) != 0) return -1;
  const std::string text = out.str();
  const std::size_t at = text.rfind("result: completed ticks=");
  if (at == std::string::npos) return -1;
  return std::atoi(text.c_str() + at + 24);
}

}  // namespace

int Solve(const std::string& level_path, const SolveOptions& options, std::ostream& progress, std::ostream& err,
          SolveResult& result) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(std::max(0.0, options.seconds)));
  result = SolveResult{};
  const std::shared_ptr<TL> level = TL::LdOs(level_path);
  if (!level) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  if (level->ms.size() > kMaxObjects || level->gs.size() > kMaxObjects) {
    err << "zugkraft-lvl: " << level_path << " has more than " << kMaxObjects
        << " masses or goals, more than the solver handles\n";
    return 2;
  }
  if (level->gs.empty()) {
    // The last goal reached completes an attempt: without goals none ends so.
    result.best_partial = "nothing, the level has no goals";
    return 1;
  }
  State root{};
  {
    Sim sim(level);
    sim.Start();
    sim.Store(root);
  }
  const Grid grid(*level);
  std::vector<std::vector<float>> goal_fields, mass_fields;
  for (const TG& g : level->gs) goal_fields.push_back(grid.FieldTo(g.px, g.py, 26));
  for (const TM& m : level->ms) mass_fields.push_back(grid.FieldTo(m.px, m.py, 16));

  // A forgiving input only, when asked: measured on a copy of the level of
  // its own, which the search's attempts never touch.
  Accept accept;
  const std::shared_ptr<TL> check_level = options.leeway > 0 ? TL::LdOs(level_path) : nullptr;
  if (check_level) {
    accept = [&](const std::vector<ReplayFrame>& frames) {
      LeewayResult leeway;
      MeasureLeeway(check_level, frames, options.leeway, leeway);
      return leeway.completes && leeway.Leeway() >= options.leeway;
    };
  }

  // The replay has the last word: only what it completes is handed out.
  auto take = [&](const std::optional<Found>& found) {
    if (!found || (result.found && found->ticks >= result.ticks)) return false;
    const int ticks = ReplayTicks(level_path, found->frames);
    if (ticks != found->ticks) {
      err << "zugkraft-lvl: the replay does not confirm a found input (" << ticks << " against " << found->ticks
          << " ticks); the search and the game disagree\n";
      return false;
    }
    result.found = true;
    result.frames = found->frames;
    result.ticks = found->ticks;
    result.seconds_to_best = Since(start);
    return true;
  };

  // Simple plans first, with at most two fifths of the time.
  if (options.width == 0) {
    Plans plans(level, root, options, start + (deadline - start) * 2 / 5, accept);
    take(plans.Run());
    progress << "solve: " << static_cast<int>(Since(start)) << " s, simple plans: "
             << (result.found ? "best time " + ToBytes(Ga::TS(result.ticks)) : std::string("none completes")) << '\n';
    progress.flush();
  }

  std::vector<int> widths = {250, 1000, 4000};
  if (options.width > 0) widths = {options.width};
  double next_report = Since(start) + 2;
  double best_partial_score = -std::numeric_limits<double>::infinity();
  for (int width : widths) {
    Beam beam(level, root, grid, goal_fields, mass_fields, options, width, accept);
    const auto found = beam.Run(start, deadline, result.found ? result.ticks : 0, progress, next_report,
                                result.best_partial, result.partial_frames, best_partial_score);
    take(found);
    if (beam.TimedOut() || Clock::now() >= deadline) break;
  }
  result.seconds_total = Since(start);
  return result.found ? 0 : 1;
}

std::string FormatSolution(const SolveResult& result, const std::string& level_name) {
  std::string text = "# " + level_name + ": completed in " + std::to_string(result.ticks) + " ticks, time " +
                     ToBytes(Ga::TS(result.ticks)) + "\n# ticks red blue bonus\n";
  for (const ReplayFrame& f : result.frames) {
    text += std::to_string(f.ticks) + ' ' + std::to_string(f.red) + ' ' + std::to_string(f.blue) + ' ' +
            std::to_string(f.bonus) + '\n';
  }
  return text;
}

}  // namespace zk::lvl
