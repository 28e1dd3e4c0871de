// The text layer's program-wide state: the game font (font.h) and the
// key-name table (key_names.h), and the one call that puts both back to
// their start.
#pragma once

#include "text/font.h"
#include "text/key_names.h"

namespace zk {

// No font loaded, every key-name slot empty.
inline void ResetTextState() {
  Font = nullptr;
  ResetKeyNames();
}

}  // namespace zk
