// Whole-file text loading: reads the bytes through Stream and decodes them by
// their byte-order mark (UTF-16 either way round, UTF-8, or one byte a code).
#include "text/load_text.h"

#include "text/stream.h"

namespace zk {

namespace {

using Bytes = std::string_view;

// Reads the byte as 0-255, so a high byte never sign-extends through char into a negative value.
unsigned At(Bytes b, size_t i) { return static_cast<unsigned char>(b[i]); }

// False past the end, so a sequence cut short by the end of the text falls through to the one-byte
// branch.
bool IsContinuation(Bytes b, size_t i) { return i < b.size() && (At(b, i) & 0xC0u) == 0x80u; }

Str DecodeUtf16(Bytes b, bool big_endian) {
  Str out;
  out.reserve(b.size() / 2 + 1);
  size_t i = 0;
  // Takes bytes two at a time; an odd trailing byte is kept as its own code by the line after the
  // loop.
  for (; i + 1 < b.size(); i += 2) {
    const unsigned hi = big_endian ? At(b, i) : At(b, i + 1);
    const unsigned lo = big_endian ? At(b, i + 1) : At(b, i);
    out.push_back(static_cast<char16_t>((hi << 8) | lo));
  }
  if (i < b.size()) out.push_back(static_cast<char16_t>(At(b, i)));  // odd byte left over
  return out;
}

Str DecodeUtf8(Bytes b) {
  Str out;
  out.reserve(b.size());
  size_t i = 0;
  while (i < b.size()) {
    const unsigned b0 = At(b, i);
    if (b0 >= 192 && b0 <= 223 && IsContinuation(b, i + 1)) {
      // Example: C3 A9 gives (195 - 192) * 64 + (169 - 128) = 233.
      out.push_back(static_cast<char16_t>((b0 - 192) * 64 + (At(b, i + 1) - 128)));
      i += 2;
    } else if (b0 >= 224 && b0 <= 239 && IsContinuation(b, i + 1) && IsContinuation(b, i + 2)) {
      out.push_back(static_cast<char16_t>((b0 - 224) * 4096 + (At(b, i + 1) - 128) * 64 + (At(b, i + 2) - 128)));
      i += 3;
    } else if (b0 >= 240 && b0 <= 244 && IsContinuation(b, i + 1) && IsContinuation(b, i + 2) &&
               IsContinuation(b, i + 3)) {
      const unsigned cp = (b0 - 240) * 262144 + (At(b, i + 1) - 128) * 4096 + (At(b, i + 2) - 128) * 64 +
                          (At(b, i + 3) - 128);
      // A four-byte value outside this range keeps only its lead byte; the following continuation
      // bytes then come out one by one as their own codes.
      if (cp >= 0x10000 && cp <= 0x10FFFF) {
        // Example: U+1F600 minus 0x10000 is 0xF600, giving the pair D83D (0xF600 >> 10 = 0x3D) and
        // DE00 (low ten bits 0x200).
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        i += 4;
      } else {
        out.push_back(static_cast<char16_t>(b0));
        i += 1;
      }
    } else {
      // ASCII, or a byte that starts no complete sequence: its own code.
      out.push_back(static_cast<char16_t>(b0));
      i += 1;
    }
  }
  return out;
}

}  // namespace

Str DecodeText(std::string_view bytes) {
  // Each byte-order mark is stripped before decoding.
  if (bytes.size() >= 2 && At(bytes, 0) == 0xFE && At(bytes, 1) == 0xFF) return DecodeUtf16(bytes.substr(2), true);
  if (bytes.size() >= 2 && At(bytes, 0) == 0xFF && At(bytes, 1) == 0xFE) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.size() >= 3 && At(bytes, 0) == 0xEF && At(bytes, 1) == 0xBB && At(bytes, 2) == 0xBF) {
    return DecodeUtf8(bytes.substr(3));
  }
  // Without a mark, each byte becomes one code of the same value.
  return FromBytes(bytes);
}

Str LoadText(const Str& path) {
  auto stream = Stream::OpenRead(path);
  // A path that cannot be opened throws instead of giving an empty text.
  if (!stream) throw StreamReadError();
  const std::string bytes = stream->ReadRest();
  stream->Close();
  return DecodeText(bytes);
}

}  // namespace zk
