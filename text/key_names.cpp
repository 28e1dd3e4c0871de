// Key-name file reading and lookup.
#include "text/key_names.h"

#include "base/file.h"

namespace zk {

int TK::Ld(const Str& path) {
  std::unique_ptr<Stream> file = Stream::OpenRead(path);
  if (!file) return 0;
  while (!file->Eof()) {
    const Str line = file->ReadLine();
    const int tab = Find(line, u"\t", 0);
    // No tab, or nothing before it: the line names no key.
    if (tab <= 0) continue;
    Cr(StrToInt(Slice(line, 0, tab)), Slice(line, tab + 1, static_cast<int>(line.size())));
  }
  file->Close();
  return 0;
}

TK* TK::Cr(int code, const Str& name) {
  if (code < 0 || code > 255) return nullptr;
  auto entry = std::make_unique<TK>();
  entry->c = code;
  entry->n = name;
  KeyNames[code] = std::move(entry);
  return KeyNames[code].get();
}

Str TK::Get(int code) {
  if (code >= 0 && code <= 255 && KeyNames[code]) return KeyNames[code]->n;
  return u"Taste " + IntToStr(code);
}

void ResetKeyNames() {
  for (auto& entry : KeyNames) entry.reset();
}

}  // namespace zk
