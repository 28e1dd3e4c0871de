// Loading a whole text file (menu.dat) with byte-order-mark handling.
// Depends on base/str.h and base/stream.h.
#pragma once

#include <string_view>

#include "base/str.h"

namespace zk {

// Decodes a file's bytes. FE FF: UTF-16 big-endian; FF FE: UTF-16
// little-endian; EF BB BF: UTF-8; the mark is dropped. Without a mark every
// byte is one code. CR, LF and zero bytes are kept as they are.
//
// Malformed input never fails:
// - UTF-8: a byte that does not start a complete sequence with the right
//   number of continuation bytes (10xxxxxx) is its own code 0..255, and
//   decoding goes on with the next byte. This covers stray continuation
//   bytes, sequences cut short by the end, and the bytes 245..255.
// - UTF-8 four-byte sequences (lead 240..244) for U+10000..U+10FFFF become a
//   surrogate pair, the same two codes the UTF-16 form of that text gives.
//   Other four-byte leads fall back as above.
// - Two- and three-byte sequences use the plain formulas (no overlong or
//   surrogate checks): C0 80 gives 0, ED A0 80 gives 0xD800.
// - UTF-16: an odd trailing byte becomes one code with that byte's value.
//   Surrogate pairs are kept as two codes.
Str DecodeText(std::string_view bytes);

// The whole file at path, decoded by DecodeText. Throws StreamReadError when
// the file cannot be opened.
Str LoadText(const Str& path);

}  // namespace zk
