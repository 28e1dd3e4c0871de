// Whole-file text loading: reads the bytes through Stream and decodes them by
// their byte-order mark (UTF-16 either way round, UTF-8, or one byte a code).
#include "base/load_text.h"

#include "base/stream.h"

namespace zk {

namespace {

using Bytes = std::string_view;

unsigned At(Bytes b, size_t i) { return static_cast<unsigned char>(b[i]); }

Str DecodeUtf16(Bytes b, bool big_endian) {
  Str out;
  out.reserve(b.size() / 2 + 1);
  size_t i = 0;
  for (; i + 1 < b.size(); i += 2) {
    const unsigned hi = big_endian ? At(b, i) : At(b, i + 1);
    const unsigned lo = big_endian ? At(b, i + 1) : At(b, i);
    out.push_back(static_cast<char16_t>((hi << 8) | lo));
  }
  if (i < b.size()) out.push_back(static_cast<char16_t>(At(b, i)));  // odd byte left over
  return out;
}

}  // namespace

Str DecodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && At(bytes, 0) == 0xFE && At(bytes, 1) == 0xFF) return DecodeUtf16(bytes.substr(2), true);
  if (bytes.size() >= 2 && At(bytes, 0) == 0xFF && At(bytes, 1) == 0xFE) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.size() >= 3 && At(bytes, 0) == 0xEF && At(bytes, 1) == 0xBB && At(bytes, 2) == 0xBF) {
    return FromUtf8(bytes.substr(3), Utf8Rules::kPlain);
  }
  return FromBytes(bytes);
}

Str LoadText(const Str& path) {
  auto stream = Stream::OpenRead(path);
  if (!stream) throw StreamReadError();
  const std::string bytes = stream->ReadRest();
  stream->Close();
  return DecodeText(bytes);
}

}  // namespace zk
