// Strings of 16-bit character codes and the conversions on them: bytes,
// numbers, search, replace, slicing, comparison. Depends on nothing but the
// standard library; every function returns a new string.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// An immutable sequence of 16-bit codes. The game's texts use 0..255 as
// Latin-1, so a u"Zurück" literal holds the code 252 for the umlaut.
using Str = std::u16string;

// Each byte becomes one code 0..255.
Str FromBytes(std::string_view bytes);
// Each code becomes one byte, its low 8 bits.
std::string ToBytes(const Str& s);
// Same as FromBytes, for literals.
Str FromAscii(const char* s);

// Which UTF-8 sequences FromUtf8 takes.
enum class Utf8Rules {
  kValid,  // shortest form only, no surrogate codes: file names
  kPlain,  // two- and three-byte sequences by the plain formulas: menu.dat
};
// UTF-8 to codes. A sequence for U+10000..U+10FFFF becomes a surrogate pair.
// A byte that starts no complete sequence under the rules is its own code
// 0..255 (Latin-1), and decoding goes on with the next byte, so any bytes
// decode and Latin-1 names still read as they did.
Str FromUtf8(std::string_view bytes, Utf8Rules rules = Utf8Rules::kValid);
// Codes to UTF-8: a surrogate pair becomes one four-byte sequence, a lone
// surrogate three bytes. FromUtf8 gives back any string without lone
// surrogates, and ToUtf8 gives back any valid UTF-8.
std::string ToUtf8(const Str& s);

// Leading white space (9..13, 32), an optional sign, then "%" binary, "$" hex
// or decimal digits up to the first non-digit. Accumulates in 32-bit
// two's complement without overflow checks, so long numbers wrap around.
int StrToInt(const Str& s);
// Decimal, "-" for negative values, no leading zeros.
Str IntToStr(int v);
// printf "%#.9g" of the value widened to double, always with "." as the
// decimal point whatever the C locale says.
Str FloatToStr(float v);

// Index of the first occurrence of part at or after start (negative start
// counts as 0), or -1. An empty part is found at start if start <= length.
int Find(const Str& text, const Str& part, int start);
// Replaces every non-overlapping occurrence of old_part from the left in one
// pass; inserted text is not searched again. Empty old_part changes nothing.
Str Replace(const Str& text, const Str& old_part, const Str& new_part);
// Codes [start, end); positions outside the text become spaces, so the
// result has exactly end - start codes (empty when end <= start).
Str Slice(const Str& text, int start, int end);
// One code: the low 16 bits of code.
Str Chr(int code);
// Code by code, the first difference decides, else the shorter comes first.
// Returns -1, 0 or 1.
int Compare(const Str& a, const Str& b);

}  // namespace zk
