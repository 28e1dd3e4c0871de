// String conversions and operations on zk::Str. Numbers go through
// std::to_chars and snprintf; the decimal point of the C locale is mapped
// back to "." so saved and shown numbers never depend on the environment.
#include "text/str.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zk {

Str FromBytes(std::string_view bytes) {
  Str out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  }
  return out;
}

std::string ToBytes(const Str& s) {
  std::string out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(s[i] & 0xFF));
  }
  return out;
}

Str FromAscii(const char* s) { return FromBytes(s ? std::string_view(s) : std::string_view()); }

namespace {

bool IsSpace(char16_t c) { return c == 32 || (c >= 9 && c <= 13); }

// Value of c as a digit of any base up to 16, or 99 for a non-digit.
uint32_t DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 99;
}

}  // namespace

int StrToInt(const Str& s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  uint32_t base = 10;
  if (i < n && s[i] == u'%') {
    base = 2;
    ++i;
  } else if (i < n && s[i] == u'$') {
    base = 16;
    ++i;
  }
  // Unsigned arithmetic wraps modulo 2^32: over-long numbers wrap around as
  // in 32-bit two's complement, without undefined behaviour.
  uint32_t value = 0;
  for (; i < n; ++i) {
    const uint32_t d = DigitValue(s[i]);
    if (d >= base) break;
    value = value * base + d;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);  // modular since C++20
}

Str IntToStr(int v) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return FromBytes(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

Str FloatToStr(float v) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
  if (n < 0) return Str();
  std::string out(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
  // Someone may have called setlocale() (a library, a test harness); the
  // game's texts always use ".". Grouping never appears without the ' flag.
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && *point != '\0' && std::strcmp(point, ".") != 0) {
    const size_t at = out.find(point);
    if (at != std::string::npos) out = out.substr(0, at) + '.' + out.substr(at + std::strlen(point));
  }
  return FromBytes(out);
}

int Find(const Str& text, const Str& part, int start) {
  if (start < 0) start = 0;
  const size_t from = static_cast<size_t>(start);
  if (from > text.size()) return -1;
  const size_t at = text.find(part, from);
  return at == Str::npos ? -1 : static_cast<int>(at);
}

Str Replace(const Str& text, const Str& old_part, const Str& new_part) {
  if (old_part.empty()) return text;
  size_t at = text.find(old_part);
  if (at == Str::npos) return text;
  Str out;
  out.reserve(text.size());
  size_t from = 0;
  while (at != Str::npos) {
    out.append(text, from, at - from);
    out.append(new_part);
    from = at + old_part.size();
    at = text.find(old_part, from);
  }
  out.append(text, from, Str::npos);
  return out;
}

Str Slice(const Str& text, int start, int end) {
  if (end <= start) return Str();
  // 64-bit so that extreme arguments cannot overflow the length.
  const long long len = static_cast<long long>(end) - start;
  Str out(static_cast<size_t>(len), u' ');
  const long long size = static_cast<long long>(text.size());
  const long long from = std::max<long long>(start, 0);
  const long long to = std::min<long long>(end, size);
  for (long long i = from; i < to; ++i) out[static_cast<size_t>(i - start)] = text[static_cast<size_t>(i)];
  return out;
}

Str Chr(int code) { return Str(1, static_cast<char16_t>(static_cast<unsigned>(code) & 0xFFFFu)); }

int Compare(const Str& a, const Str& b) {
  // char_traits<char16_t> compares codes as unsigned values.
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

}  // namespace zk
