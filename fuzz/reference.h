// Small reference readers that the loader checks compare against, written
// from the file rules rather than from the game's code. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/str.h"

namespace zk::fuzz {

// Lines as a line reader returns them, one at a time: a line ends at LF or
// a zero byte, CR is dropped anywhere, the end of the bytes ends the last
// line, and there is no empty line after a final line end.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view bytes) : b_(bytes) {}
  // The next line into line; false when the bytes are used up.
  bool Next(std::string& line) {
    if (at_ >= b_.size()) return false;
    line.clear();
    while (at_ < b_.size()) {
      const char c = b_[at_++];
      if (c == '\n' || c == '\0') break;
      if (c != '\r') line += c;
    }
    return true;
  }
  std::size_t offset() const { return at_; }  // bytes consumed so far

 private:
  std::string_view b_;
  std::size_t at_ = 0;
};

// String to int from its rules: white space 9-13 and 32, a sign, "%" binary,
// "$" hex or decimal digits up to the first other code, modulo 2^32.
inline std::int32_t ReferenceInt(const Str& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == 32 || (s[i] >= 9 && s[i] <= 13))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  unsigned base = 10;
  if (i < s.size() && s[i] == u'%') {
    base = 2, ++i;
  } else if (i < s.size() && s[i] == u'$') {
    base = 16, ++i;
  }
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    unsigned d = 99;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d >= base) break;
    value = (value * base + d) % (std::uint64_t{1} << 32);
  }
  if (negative) value = ((std::uint64_t{1} << 32) - value) % (std::uint64_t{1} << 32);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace zk::fuzz
