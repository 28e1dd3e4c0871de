// Level names compared without case, the device names, the free name.
#include "app/editor/model/names.h"

#include <algorithm>

#include "app/editor/model/checks.h"

namespace zk {

Str FoldName(const Str& name) {
  Str folded = name;
  for (char16_t& c : folded) {
    const bool ascii = c >= u'A' && c <= u'Z';
    const bool latin1 = c >= 0xC0 && c <= 0xDE && c != 0xD7;
    if (ascii || latin1) c = static_cast<char16_t>(c + 0x20);
  }
  return folded;
}

bool SameName(const Str& a, const Str& b) { return a.size() == b.size() && FoldName(a) == FoldName(b); }

bool DeviceName(const Str& name) {
  // Windows looks at the part before the first dot, without the spaces and
  // dots at its end.
  Str base = FoldName(name.substr(0, std::min(name.find(u'.'), name.size())));
  while (!base.empty() && (base.back() == u' ' || base.back() == u'.')) base.pop_back();
  for (const char16_t* device : {u"con", u"prn", u"aux", u"nul"}) {
    if (base == device) return true;
  }
  if (base.size() != 4 || base[3] < u'1' || base[3] > u'9') return false;
  return base.starts_with(u"com") || base.starts_with(u"lpt");
}

Str FreeName(const Str& stem, const Str& mark, const std::function<bool(const Str&)>& free) {
  for (int n = 1; n <= 9999; ++n) {
    const Str suffix = n == 1 ? mark : mark + u" " + IntToStr(n);
    Str name = stem.substr(0, kMaxNameLength - std::min(kMaxNameLength, suffix.size()));
    while (!name.empty() && name.back() == u' ') name.pop_back();
    name += suffix;
    if (!name.empty() && free(name)) return name;
  }
  return u"";
}

}  // namespace zk
