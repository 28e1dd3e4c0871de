// The solver's background job built for the web and run under node: in
// slices on Emscripten fibers, as the browser runs it, it must hand out the
// same input as the same search run at once, without slices, with an
// Asyncify sleep between its slices as the page's frames have. A second job
// is cancelled between two slices and must end cancelled. The input goes to
// standard output in the replay's form; on standard error, the slices and
// their wall time.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/paths.h"
#include "base/stream.h"
#include "solver/solve_job.h"
#include "tools/level_tool/solve.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zugkraft-solve-node LEVEL WIDTH\n";
    return 2;
  }
  const std::string path = argv[1];
  const auto file = zk::Stream::OpenReadOs(path);
  const auto records = file ? zk::level_file::DecodeLevel(file->ReadRest()).records : std::nullopt;
  if (!records) {
    std::cerr << "zugkraft-solve-node: " << path << " is not a level file\n";
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  constexpr double kBudget = 0.005;
  zk::SolveJob job(*records, {.seconds = 600, .width = std::atoi(argv[2])});
  job.Start();
  int slices = 0;
  double longest = 0, total = 0;
  while (job.Status().phase == zk::SolveStatus::kRunning) {
    const Clock::time_point start = Clock::now();
    job.Work(kBudget);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    longest = std::max(longest, ms);
    total += ms;
    ++slices;
    // The page's frame ends in the timer's wait, an Asyncify sleep: the
    // slices' fiber must live with it.
    emscripten_sleep(0);
  }
  std::cerr << "solve_node: " << slices << " slices of " << kBudget * 1000 << " ms, mean " << total / slices
            << " ms, longest " << longest << " ms; " << job.Status().seconds << " s searched\n";
  const auto found = job.Result();
  if (job.mode() != zk::SolveJob::Mode::kSlices || !found) {
    std::cerr << "zugkraft-solve-node: no input found\n";
    return 1;
  }
  zk::SearchControl control;
  zk::SolveResult result;
  std::ostream quiet(nullptr);
  if (zk::Search(*records, {.seconds = 600, .width = std::atoi(argv[2])}, control, quiet, result) != 0 ||
      result.ticks != found->ticks || result.frames != found->frames) {
    std::cerr << "zugkraft-solve-node: the job in slices found " << found->ticks << " ticks, the search at once "
              << result.ticks << "\n";
    return 4;
  }
  std::cout << zk::lvl::FormatSolution(result, zk::ToUtf8(zk::StripAllOs(path)));

  zk::SolveJob cancelled(*records, {.seconds = 600});
  cancelled.Start();
  cancelled.Work(kBudget);
  cancelled.Work(kBudget);
  cancelled.Cancel();
  const zk::SolveStatus status = cancelled.Status();
  if (status.phase != zk::SolveStatus::kCancelled || status.seconds <= 0) {
    std::cerr << "zugkraft-solve-node: a job cancelled between slices did not end cancelled (phase " << status.phase
              << ", " << status.seconds << " s searched)\n";
    return 3;
  }
  return 0;
}
