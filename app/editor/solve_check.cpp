// "Lösbar?": the solver's background job (solver/solve_job.h) on the
// editor's level, its state in words, watching its solution, and the first run.
#include "app/editor/solve_check.h"

#include <memory>
#include <optional>

#include "app/editor/editor.h"
#include "app/editor/first_run.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/sound.h"
#include "solver/solve_job.h"
#include "world/level.h"

namespace zk {
namespace {

// Search time a frame gives the job where it runs in slices (the browser):
// the editor's own frame stays well inside its 20 ms.
constexpr double kSliceSeconds = 0.008;

struct Check {
  std::unique_ptr<SolveJob> job;
  std::vector<level_file::Record> records;  // the level searched
  SolveStatus last;                         // the job's state when it ended, or now
  std::optional<Solution> found;
  bool ended = false;
  std::string saved_path;  // the file the level of records was saved to ("" not yet)
  std::size_t watched = 0; // the next frame of the solution the game screen plays
};

Check g_check;

bool Current(const std::vector<level_file::Record>& records) {
  return g_check.found && (g_check.job || g_check.ended) && records == g_check.records;
}

// The solution as its first run, once it is found and its level saved.
void SaveRun() {
  if (!g_check.found || g_check.saved_path.empty()) return;
  EdFirstRun::Save(g_check.saved_path, level_file::EncodeLevel(g_check.records), *g_check.found);
}

// The game screen's input while it shows the solution: its frames in turn;
// an attempt started again starts them again.
void Feed(int& ticks, int& red, int& blue, int& bonus) {
  if (Phase == kPhaseWaiting) g_check.watched = 0;
  red = blue = bonus = 0;
  if (!g_check.found || g_check.watched >= g_check.found->frames.size()) return;
  const ReplayFrame& f = g_check.found->frames[g_check.watched++];
  ticks = f.ticks;
  red = f.red;
  blue = f.blue;
  bonus = f.bonus;
}

}  // namespace

void EdSolveCheck::Toggle(const std::vector<level_file::Record>& records) {
  if (g_check.job) {
    g_check.job->Cancel();
    g_check.last = g_check.job->Status();
    g_check.job.reset();
    g_check.ended = true;
    return;
  }
  g_check = Check{};
  g_check.records = records;
  g_check.job = std::make_unique<SolveJob>(records, SolveOptions{.seconds = Seconds});
  g_check.job->Start();
  g_check.last = g_check.job->Status();
  Sd::P(kFxSelect);
}

void EdSolveCheck::Frame() {
  if (!g_check.job) return;
  g_check.job->Work(kSliceSeconds);
  g_check.last = g_check.job->Status();
  if (g_check.last.phase != SolveStatus::kDone) return;
  g_check.found = g_check.job->Result();
  g_check.job.reset();
  g_check.ended = true;
  // Saved while the search ran: the level as searched is the saved one.
  if (!Ed::Model.Dirty() && !Ed::Path.empty() && Ed::Model.Records() == g_check.records) {
    g_check.saved_path = Ed::Path;
  }
  SaveRun();
}

bool EdSolveCheck::Running() { return g_check.job != nullptr; }

int EdSolveCheck::Par(const std::vector<level_file::Record>& records) {
  return Current(records) ? g_check.found->ticks : 0;
}

double EdSolveCheck::Progress() { return g_check.job ? g_check.last.fraction : -1; }

Str EdSolveCheck::Status() {
  const SolveStatus& s = g_check.last;
  if (g_check.job) {
    Str text = u"Lösbar? sucht ... " + IntToStr(static_cast<int>(s.fraction * 100)) + u" %";
    if (s.best_ticks > 0) text += u", bisher " + Ga::TS(s.best_ticks) + u" s";
    return text + u" (L bricht ab)";
  }
  if (!g_check.ended) return u"";
  const Str older = Ed::Model.Records() == g_check.records ? Str() : Str(u" (vor der letzten Änderung)");
  if (g_check.found) return u"Lösbar: Par " + Ga::TS(g_check.found->ticks) + u" s, W zeigt die Lösung" + older;
  if (s.too_big) return u"Zu groß für den Löser (mehr als 64 Massen oder Ziele)." + older;
  if (s.phase == SolveStatus::kCancelled) return u"Suche abgebrochen.";
  return u"Keine Lösung in " + IntToStr(static_cast<int>(Seconds)) + u" s gefunden." + older;
}

void EdSolveCheck::Watch(const std::vector<level_file::Record>& records) {
  if (!Current(records)) {
    Ed::Say(g_check.found ? u"Die Lösung gehört zu einem älteren Stand: L sucht neu."
                          : u"Noch keine Lösung: L lässt den Löser suchen.");
    return;
  }
  Ga::Play(TL::FromRecords(records, Ed::Model.Now().name), -kEditor);
  Ga::Trial = true;
  Ga::Feed = Feed;
  g_check.watched = 0;
  State = kGame;
  Sd::P(kFxAccept);
}

void EdSolveCheck::Saved(const std::string& path, const std::vector<level_file::Record>& records, const Str&) {
  // Another layout saved over the searched one: the solution is no run of
  // that file any more.
  if (records != g_check.records && path == g_check.saved_path) g_check.saved_path.clear();
  if (records != g_check.records || (!g_check.job && !g_check.ended)) return;
  g_check.saved_path = path;
  SaveRun();
}

void EdSolveCheck::Forget() { g_check = Check{}; }

void EdSolveCheck::Reset() {
  Forget();
  Seconds = SolveJob::kDefaultSeconds;
}

}  // namespace zk
