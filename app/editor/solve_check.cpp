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

bool Current(const std::vector<level_file::Record>& records) {
  const EdCheck& c = Ed::Session.Check;
  return c.found && (c.job || c.ended) && records == c.records;
}

// The solution as its first run, once it is found and its level saved.
void SaveRun() {
  EdCheck& c = Ed::Session.Check;
  if (!c.found || c.saved_path.empty()) return;
  EdFirstRun::Save(c.saved_path, level_file::EncodeLevel(c.records), *c.found);
}

// The game screen's input while it shows the solution: its frames in turn;
// an attempt started again starts them again.
void Feed(int& ticks, int& red, int& blue, int& bonus) {
  EdCheck& c = Ed::Session.Check;
  if (Phase == kPhaseWaiting) c.watched = 0;
  red = blue = bonus = 0;
  if (!c.found || c.watched >= c.found->frames.size()) return;
  const ReplayFrame& f = c.found->frames[c.watched++];
  ticks = f.ticks;
  red = f.red;
  blue = f.blue;
  bonus = f.bonus;
}

// A search time in words: "12 s", "unter 1 s".
Str SearchTime(double seconds) {
  return seconds < 1 ? Str(u"unter 1 s") : IntToStr(static_cast<int>(seconds + 0.5)) + u" s";
}

// W without a solution of these records to show: why not, truly.
Str WatchNothing(const EdCheck& c, const std::vector<level_file::Record>& records) {
  if (c.job) return u"Der Löser sucht noch (L bricht ab).";
  if (!c.ended) return u"Noch nicht gesucht: L lässt den Löser suchen.";
  if (c.records != records) {
    return c.found ? u"Die Lösung gehört zu einem älteren Stand: L sucht neu."
                   : u"Für diesen Stand wurde noch nicht gesucht: L sucht.";
  }
  if (c.last.phase == SolveStatus::kCancelled) return u"Die Suche wurde abgebrochen: L sucht neu.";
  return u"Der Löser fand keine Lösung: es gibt nichts zu zeigen.";
}

}  // namespace

void EdSolveCheck::Toggle(const std::vector<level_file::Record>& records) {
  EdCheck& c = Ed::Session.Check;
  if (c.job) {
    c.job->Cancel();
    c.last = c.job->Status();
    c.job.reset();
    c.ended = true;
    return;
  }
  c = EdCheck{};
  c.records = records;
  c.job = std::make_unique<SolveJob>(records, SolveOptions{.seconds = Seconds});
  c.job->Start();
  c.last = c.job->Status();
  Sd::P(kFxSelect);
}

void EdSolveCheck::Frame() {
  EdCheck& c = Ed::Session.Check;
  if (!c.job) return;
  c.job->Work(kSliceSeconds);
  c.last = c.job->Status();
  if (c.last.phase != SolveStatus::kDone) return;
  c.found = c.job->Result();
  c.job.reset();
  c.ended = true;
  if (!c.found) c.doubts = LevelDoubts(c.records);
  // Saved while the search ran: the level as searched is the saved one.
  if (!Ed::Session.Model.Dirty() && !Ed::Session.Path.empty() && Ed::Session.Model.Records() == c.records) {
    c.saved_path = Ed::Session.Path;
  }
  SaveRun();
}

bool EdSolveCheck::Running() { return Ed::Session.Check.job != nullptr; }

int EdSolveCheck::Par(const std::vector<level_file::Record>& records) {
  return Current(records) ? Ed::Session.Check.found->ticks : 0;
}

double EdSolveCheck::Progress() {
  const EdCheck& c = Ed::Session.Check;
  return c.job ? c.last.fraction : -1;
}

Str EdSolveCheck::Status() {
  EdCheck& c = Ed::Session.Check;
  const SolveStatus& s = c.last;
  if (c.job) {
    Str text = u"Lösbar? sucht ... " + IntToStr(static_cast<int>(s.fraction * 100)) + u" %";
    if (s.best_ticks > 0) text += u", bisher " + Ga::TS(s.best_ticks) + u" s";
    return text + u" (L bricht ab)";
  }
  if (!c.ended) return u"";
  const Str older = Ed::Session.Model.Records() == c.records ? Str() : Str(u" (vor der letzten Änderung)");
  if (c.found) return u"Lösbar: Par " + Ga::TS(c.found->ticks) + u" s, W zeigt die Lösung" + older;
  if (s.too_big) return u"Zu groß für den Löser (mehr als 64 Massen oder Ziele)." + older;
  if (s.phase == SolveStatus::kCancelled) return u"Suche abgebrochen.";
  // The search may end before its time is up: it says how long it took.
  Str text = u"Keine Lösung nach " + SearchTime(s.seconds) + u" Suche.";
  if (!c.doubts.empty()) text += u" Vermutlich: " + c.doubts.front().text;
  return text + older;
}

Str EdSolveCheck::Unchecked(const std::vector<level_file::Record>& records) {
  const std::vector<EdDoubt> doubts = LevelDoubts(records);
  if (!doubts.empty()) return doubts.front().text;
  const EdCheck& c = Ed::Session.Check;
  if (c.ended && !c.found && c.records == records && c.last.phase == SolveStatus::kDone && !c.last.too_big) {
    return u"Der Löser fand nach " + SearchTime(c.last.seconds) + u" Suche keine Lösung.";
  }
  return u"L lässt den Löser prüfen, ob es lösbar ist.";
}

void EdSolveCheck::Watch(const std::vector<level_file::Record>& records) {
  EdCheck& c = Ed::Session.Check;
  if (!Current(records)) {
    Ed::Say(WatchNothing(c, records));
    return;
  }
  Ga::Play(TL::FromRecords(records, Ed::Session.Model.Now().name), -kEditor);
  Ga::Trial = true;
  Ga::Feed = Feed;
  c.watched = 0;
  State = kGame;
  Sd::P(kFxAccept);
}

void EdSolveCheck::Saved(const std::string& path, const std::vector<level_file::Record>& records, const Str&) {
  EdCheck& c = Ed::Session.Check;
  // Another layout saved over the searched one: the solution is no run of
  // that file any more.
  if (records != c.records && path == c.saved_path) c.saved_path.clear();
  if (records != c.records || (!c.job && !c.ended)) return;
  c.saved_path = path;
  SaveRun();
}

void EdSolveCheck::Forget() { Ed::Session.Check = EdCheck{}; }

void EdSolveCheck::Reset() {
  Forget();
  Seconds = SolveJob::kDefaultSeconds;
}

}  // namespace zk
