// Key names: the table of 256 entries, one per key code, filled from the
// key-name file (lines of code, tab, name; Latin-1). The game shows a bound
// key by its name from here. Depends on the text and file layer.
#pragma once

#include <array>
#include <memory>

#include "base/str.h"

namespace zk {

class TK {
 public:
  int c = 0;  // key code, 0-255
  Str n;      // the key's name as the player sees it

  // Reads a key-name file into KeyNames; adds and replaces, removes nothing.
  // A file that cannot be opened leaves the table as it is.
  static int Ld(const Str& path);
  // Makes the entry for code (0-255) and stores it, replacing the old one.
  // Codes outside 0-255 are not stored; the result is then none.
  static TK* Cr(int code, const Str& name);
  // The name of code; for a code without a name (or outside 0-255),
  // "Taste " and the code in decimal, so the player always sees something.
  static Str Get(int code);
};

// Indexed by key code; an empty slot has no name yet.
inline std::array<std::unique_ptr<TK>, 256> KeyNames;

// Empties every slot (program start).
void ResetKeyNames();

}  // namespace zk
