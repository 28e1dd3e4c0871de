// The solver as a background job, for the level editor: it searches the
// level of a set of records while the game goes on, tells how far it got,
// and hands out the confirmed input it found. On the desktop the search runs
// on a thread of its own; in the browser (no threads) it runs in slices,
// Work() once per frame. Both stop at the search's checkpoints
// (solver/search_control.h). No text: the editor words what it shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "solver/input.h"
#include "solver/search.h"
#include "solver/search_control.h"
#include "solver/slices.h"
#include "world/level_file.h"

namespace zk {

// What a job has done so far, as one consistent snapshot.
struct SolveStatus {
  enum Phase { kWaiting, kRunning, kDone, kCancelled };
  Phase phase = kWaiting;     // kWaiting until Start
  double seconds = 0;         // search time so far (in slices: the slices' time only)
  double fraction = 0;        // 0-1 for a progress bar: seconds of the job's time limit; 1 when done
  std::int64_t attempts = 0;  // candidate attempts tried
  int best_ticks = 0;         // the fastest completion found so far (once done: the confirmed one); 0 none
  bool found = false;         // a completion was found (once done: Result() holds it)
  bool too_big = false;       // done without a search: more than kSolverMaxObjects masses or goals
};

class SolveJob {
 public:
  // kThread: the search runs on a thread of its own, Work does nothing.
  // kSlices: the search runs only inside Work, on the desktop on a thread
  // that takes turns with the caller, in the browser on a fiber.
  enum class Mode { kThread, kSlices };
#ifdef __EMSCRIPTEN__
  static constexpr Mode kDefaultMode = Mode::kSlices;  // the browser has no threads here; kThread runs as this too
#else
  static constexpr Mode kDefaultMode = Mode::kThread;
#endif
  static constexpr double kDefaultSeconds = 30;

  // The job for the level of records (copied), searched for options.seconds
  // of search time. Nothing runs before Start.
  explicit SolveJob(std::vector<level_file::Record> records, SolveOptions options = {.seconds = kDefaultSeconds},
                    Mode mode = kDefaultMode);
  ~SolveJob();  // cancels, and waits until the search has let go of everything
  SolveJob(const SolveJob&) = delete;
  SolveJob& operator=(const SolveJob&) = delete;

  void Start();
  // Slices: runs the search for about budget seconds (a few milliseconds a
  // frame), or until it ends. Does nothing in thread mode or once done.
  void Work(double budget);
  // Ends the search: on return it has stopped and freed what it held. A
  // result found before stays unused; the phase becomes kCancelled unless
  // the job was already done.
  void Cancel();

  SolveStatus Status() const;  // from any thread
  // Once done: the input found and its ticks, confirmed by the replay, or
  // none (none found within the time, or the level is too big).
  std::optional<Solution> Result() const;
  Mode mode() const { return mode_; }

 private:
  void Run();  // the search, on its thread or in its slices

  const std::vector<level_file::Record> records_;
  const SolveOptions options_;
  Mode mode_;
  bool started_ = false;
  SearchControl control_;
  std::thread thread_;
  std::unique_ptr<Slices> slices_;
  std::atomic<SolveStatus::Phase> phase_{SolveStatus::kWaiting};
  mutable std::mutex m_;  // guards what the search leaves behind
  std::optional<Solution> solution_;
  bool too_big_ = false;
};

}  // namespace zk
