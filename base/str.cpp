// String conversions and operations on zk::Str. Numbers go through
// std::to_chars and snprintf; the decimal point of the C locale is mapped
// back to "." so saved and shown numbers never depend on the environment.
#include "base/str.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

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

unsigned ByteAt(std::string_view b, size_t i) { return static_cast<unsigned char>(b[i]); }

// Length of the UTF-8 sequence that b0 leads: 1 for ASCII and for bytes that
// lead none (continuation bytes, 0xF5..0xFF).
size_t SequenceLength(unsigned b0) {
  if (b0 >= 0xC0 && b0 <= 0xDF) return 2;
  if (b0 >= 0xE0 && b0 <= 0xEF) return 3;
  if (b0 >= 0xF0 && b0 <= 0xF4) return 4;
  return 1;
}

// The code of the sequence of length len at b[i], or nothing when it is cut
// short, lacks a continuation byte or is not allowed under the rules.
std::optional<uint32_t> Sequence(std::string_view b, size_t i, size_t len, Utf8Rules rules) {
  if (len > b.size() - i) return std::nullopt;
  uint32_t cp = ByteAt(b, i) & (0x7Fu >> len);
  for (size_t k = 1; k < len; ++k) {
    const unsigned c = ByteAt(b, i + k);
    if ((c & 0xC0u) != 0x80u) return std::nullopt;
    cp = cp << 6 | (c & 0x3Fu);
  }
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return std::nullopt;
  if (rules == Utf8Rules::kValid) {
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  }
  return cp;
}

void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  const int len = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  static constexpr unsigned kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[len] | (cp >> (6 * (len - 1))));
  for (int k = len - 2; k >= 0; --k) out += static_cast<char>(0x80u | ((cp >> (6 * k)) & 0x3Fu));
}

}  // namespace

Str FromUtf8(std::string_view bytes, Utf8Rules rules) {
  Str out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned b0 = ByteAt(bytes, i);
    const size_t len = SequenceLength(b0);
    const std::optional<uint32_t> cp = len > 1 ? Sequence(bytes, i, len, rules) : std::nullopt;
    if (!cp) {
      out.push_back(static_cast<char16_t>(b0));
      ++i;
    } else if (*cp > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF)));
      i += len;
    } else {
      out.push_back(static_cast<char16_t>(*cp));
      i += len;
    }
  }
  return out;
}

std::string ToUtf8(const Str& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const uint32_t c = s[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
    if (pair) {
      PutUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u));
      ++i;
    } else {
      PutUtf8(out, c);
    }
  }
  return out;
}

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
