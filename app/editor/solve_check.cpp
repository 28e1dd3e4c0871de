// "Lösbar?": waits for the solver's background job.
#include "app/editor/solve_check.h"

#include "app/editor/editor.h"

namespace zk {

void EdSolveCheck::Toggle(const std::vector<level_file::Record>&) { Ed::Say(u"Der Löser ist noch nicht dabei."); }
void EdSolveCheck::Frame() {}
Str EdSolveCheck::Status() { return u""; }
bool EdSolveCheck::Running() { return false; }
void EdSolveCheck::Watch(const std::vector<level_file::Record>&) {}
void EdSolveCheck::Saved(const std::string&, const std::vector<level_file::Record>&, const Str&) {}
void EdSolveCheck::Reset() {}

}  // namespace zk
