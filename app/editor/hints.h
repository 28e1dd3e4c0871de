// The editor's words for what the mouse and the keys do now, for the header
// band: the mouse's line (what a click does with the tool, how a polygon is
// closed, ended or shortened, what Entf or a right click would delete) and
// the keys' line. Depends on the editor's session (session.h).
#pragma once

#include "app/editor/model/hit.h"
#include "app/editor/session.h"
#include "base/str.h"

namespace zk {

class EdHints {
 public:
  // What the mouse does: over an object (hover, none for empty space) what
  // deleting takes, else what a click does with the tool.
  static Str Mouse(const EdSession& s, const EdHit& hover);
  // The keys that are not tools.
  static Str Keys(const EdSession& s);
};

}  // namespace zk
