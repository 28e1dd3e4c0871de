// Tests of the string operations and number conversions in base/str.h.
#include "base/str.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "tests/support/temp_dir.h"

namespace zk {
namespace {

using testing::Codes;

TEST(Bytes, EveryByteMapsToItsOwnCodeAndBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const Str s = FromBytes(all);
  ASSERT_EQ(s.size(), 256u);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(s[b], b) << "byte " << b;  // no sign extension of 128..255
  EXPECT_EQ(ToBytes(s), all);
}

TEST(Bytes, ToBytesKeepsLowEightBits) {
  EXPECT_EQ(ToBytes(u"\u0141\u01FC\uFF0A"), std::string("\x41\xFC\x0A"));
  EXPECT_EQ(ToBytes(u"Zur\u00FCck"), std::string("Zur\xFC" "ck"));
}

// File names: UTF-8 where it is valid, single Latin-1 codes for every other
// byte. Each case: bytes, codes under the strict rules, codes under the
// plain formulas of menu.dat (same as strict unless given).
TEST(Utf8, DecodeTable) {
  struct Case {
    const char* what;
    std::string bytes;
    Str valid;
    Str plain = u"-";  // "-": the same as valid
  };
  const Case cases[] = {
      {"two bytes", "26 K\xC3\xA4" "fig", u"26 K\u00E4fig"},
      {"Latin-1 byte stays its code", "26 K\xE4" "fig", u"26 K\u00E4fig"},
      {"above 255", "\xC5\x81\xC3\xB3" "d\xC5\xBA", u"\u0141\u00F3d\u017A"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes: a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"cut short by the end", "a\xC3", u"a\u00C3"},
      {"three cut to two", "\xE2\x82", u"\u00E2\u0082"},
      {"stray continuation", "\x80" "a", u"\u0080a"},
      {"lead without continuation", "\xC3" "a", u"\u00C3a"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
      {"no lead byte", "\xF5\xFF", u"\u00F5\u00FF"},
      {"overlong zero", std::string("\xC0\x80", 2), u"\u00C0\u0080", Str(1, u'\0')},
      {"overlong three bytes", "\xE0\x9F\xBF", u"\u00E0\u009F\u00BF", u"\u07FF"},
      {"encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080", u"\xD800"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Codes(FromUtf8(c.bytes)), Codes(c.valid)) << c.what;
    const Str plain = c.plain == u"-" ? c.valid : c.plain;
    EXPECT_EQ(Codes(FromUtf8(c.bytes, Utf8Rules::kPlain)), Codes(plain)) << c.what << " (plain)";
  }
}

TEST(Utf8, EncodeTable) {
  struct Case {
    Str codes;
    std::string bytes;
  };
  const Case cases[] = {
      {u"K\u00E4fig", "K\xC3\xA4" "fig"},
      {u"\u0141", "\xC5\x81"},
      {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
      {u"\xD800" "a", "\xED\xA0\x80" "a"},  // a lone surrogate: three bytes
      {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},  // the wrong way round: two lone ones
      {Str(1, u'\0'), std::string(1, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.codes), c.bytes) << Codes(c.codes);
}

TEST(Utf8, EveryCodeRoundTrips) {
  for (unsigned c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const Str one(1, static_cast<char16_t>(c));
    ASSERT_EQ(FromUtf8(ToUtf8(one)), one) << "code " << c;
  }
  for (unsigned b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    ASSERT_EQ(FromUtf8(one), Str(1, static_cast<char16_t>(b))) << "a lone byte " << b << " is its own code";
  }
}

TEST(StrToInt, Table) {
  struct Case {
    Str in;
    int want;
  };
  const Case cases[] = {
      // The documented forms.
      {u"42", 42}, {u"  -17", -17}, {u"$ff", 255}, {u"$FF", 255}, {u"-$10", -16}, {u"%101", 5},
      {u"12abc", 12}, {u"3.9", 3}, {u"", 0}, {u"-", 0}, {u"- 5", 0}, {u"+7", 7}, {u"abc", 0},
      // White space is 9..13 and 32 only; it is not skipped after the sign.
      {u"\t\n\v\f\r 9", 9}, {u"\u00A09", 0}, {u"+ 1", 0}, {u"+-5", 0}, {u"   ", 0},
      // Digits stop at the first character outside the base.
      {u"%102", 2}, {u"%2", 0}, {u"$", 0}, {u"%", 0}, {u"$1g", 1}, {u"0x10", 0}, {u"12 34", 12},
      {u"-0", 0}, {u"$-1", 0}, {u"007", 7},
      // Codes above 255 whose low byte is a digit or a blank are neither.
      {u"\u0131", 0}, {u"\u01205", 0}, {u"4\u0132", 4},
      // 32-bit wrap-around without overflow checks.
      {u"2147483647", INT_MAX}, {u"2147483648", INT_MIN}, {u"-2147483648", INT_MIN},
      {u"4294967295", -1}, {u"4294967296", 0}, {u"4294967297", 1}, {u"$FFFFFFFF", -1},
      {u"$80000000", INT_MIN}, {u"$100000005", 5}, {u"-$FFFFFFFF", 1},
      {u"%11111111111111111111111111111111", -1}, {u"99999999999", 1215752191},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt(c.in), c.want) << "input " << ToBytes(c.in) << " " << Codes(c.in);
}

TEST(IntToStr, TableAndRoundTrip) {
  struct Case {
    int in;
    Str want;
  };
  const Case cases[] = {
      {0, u"0"}, {7, u"7"}, {-17, u"-17"}, {1000000, u"1000000"}, {INT_MAX, u"2147483647"}, {INT_MIN, u"-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntToStr(c.in), c.want) << "value " << c.in;
    EXPECT_EQ(StrToInt(IntToStr(c.in)), c.in) << "value " << c.in;
  }
}

TEST(FloatToStr, Table) {
  struct Case {
    float in;
    const char* want;
  };
  const Case cases[] = {
      {0.0f, "0.00000000"}, {1.5f, "1.50000000"}, {0.5f, "0.500000000"}, {12.34f, "12.3400002"},
      {0.02f, "0.0199999996"}, {120.0f, "120.000000"},
      // Times as the game shows them: ticks / 50 in single precision.
      {1234 / 50.0f, "24.6800003"}, {-2.5f, "-2.50000000"}, {-0.0f, "-0.00000000"},
      // Nine digits before the point: the point stays, with nothing after it.
      {123456789.0f, "123456792."},
      // Exponent form exactly where %g switches to it.
      {1e9f, "1.00000000e+09"}, {0.00015f, "0.000150000007"}, {0.0001f, "9.99999975e-05"},
      {std::numeric_limits<float>::max(), "3.40282347e+38"},
      {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToBytes(FloatToStr(c.in)), c.want) << "value " << c.in;
}

TEST(Find, Table) {
  struct Case {
    Str text, part;
    int start, want;
  };
  const Case cases[] = {
      {u"12.3400002", u".", 0, 2}, {u"12.3400002", u"x", 0, -1}, {u"abc", u"", 3, 3}, {u"abc", u"", 4, -1},
      {u"abc", u"c", -5, 2}, {u"abc", u"", -1, 0}, {u"", u"", 0, 0}, {u"", u"a", 0, -1},
      // First occurrence at or after start, including one beginning exactly at start.
      {u"abab", u"ab", 1, 2}, {u"abab", u"ab", 2, 2}, {u"abab", u"ab", 3, -1}, {u"abc", u"c", 3, -1},
      {u"abc", u"abcd", 0, -1}, {u"abc", u"a", 100, -1},
      // Codes compare in full 16 bits: 0x141 is not "A".
      {u"x\u0141A", u"A", 0, 2}, {Str(u"a\0b", 3), Str(1, u'\0'), 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.text, c.part, c.start), c.want)
        << "find " << Codes(c.part) << " in " << Codes(c.text) << " from " << c.start;
  }
}

TEST(Replace, Table) {
  struct Case {
    Str text, old_part, new_part, want;
  };
  const Case cases[] = {
      // The menu's icon tokens become single codes.
      {u"#b#b", u"#b", u"\u0080", u"\u0080\u0080"}, {u"x#by #bz", u"#b", u"\u0080", u"x\u0080y \u0080z"},
      // Non-overlapping from the left, replaced text is not searched again.
      {u"aaaa", u"aa", u"a", u"aa"}, {u"aaa", u"aa", u"b", u"ba"}, {u"aa", u"a", u"aa", u"aaaa"},
      {u"#b", u"#b", u"#b#b", u"#b#b"},
      // Nothing to do.
      {u"abc", u"", u"x", u"abc"}, {u"abc", u"d", u"x", u"abc"}, {u"", u"a", u"x", u""},
      // Deleting, whole text, occurrence at the very end.
      {u"a-b-c", u"-", u"", u"abc"}, {u"abc", u"abc", u"", u""}, {u"xyab", u"ab", u"Z", u"xyZ"},
      // Case-sensitive.
      {u"#B#b", u"#b", u"!", u"#B!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Replace(c.text, c.old_part, c.new_part), c.want)
        << "replace " << Codes(c.old_part) << " by " << Codes(c.new_part) << " in " << Codes(c.text);
  }
}

TEST(Slice, Table) {
  struct Case {
    Str text;
    int start, end;
    Str want;
  };
  const Case cases[] = {
      {u"abc", 1, 2, u"b"}, {u"abc", 0, 5, u"abc  "}, {u"abc", -2, 1, u"  a"}, {u"abc", 2, 2, u""},
      {u"abc", 0, -1, u""}, {u"abc", 0, 3, u"abc"}, {u"abc", 5, 7, u"  "}, {u"abc", -3, -1, u"  "},
      {u"abc", -1, 4, u" abc "}, {u"", 0, 2, u"  "}, {u"abc", 3, 1, u""},
      // The time display: up to two places after the point.
      {u"24.6800003", 0, 5, u"24.68"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Slice(c.text, c.start, c.end), c.want) << "slice " << Codes(c.text) << " [" << c.start << ", " << c.end << ")";
  }
}

TEST(Slice, ExtremeBoundsDoNotOverflow) {
  EXPECT_EQ(Slice(u"abc", INT_MAX, INT_MIN), u"");
  EXPECT_EQ(Slice(u"abc", INT_MAX - 1, INT_MAX), u" ");
  EXPECT_EQ(Slice(u"abc", INT_MIN, INT_MIN + 2), u"  ");
}

TEST(Chr, KeepsLowSixteenBits) {
  struct Case {
    int code;
    char16_t want;
  };
  const Case cases[] = {{65, u'A'}, {0, u'\0'}, {252, u'\u00FC'}, {0xFFFF, u'\uFFFF'}, {0x1FFFF, u'\uFFFF'},
                        {0x10041, u'A'}, {-1, u'\uFFFF'}};
  for (const Case& c : cases) EXPECT_EQ(Chr(c.code), Str(1, c.want)) << "code " << c.code;
}

TEST(Compare, Table) {
  struct Case {
    Str a, b;
    int want;  // sign of the result
  };
  const Case cases[] = {
      {u"", u"", 0}, {u"abc", u"abc", 0}, {u"a", u"b", -1}, {u"b", u"a", 1}, {u"a", u"ab", -1}, {u"ab", u"a", 1},
      {u"", u"a", -1}, {u"A", u"a", -1}, {u"abd", u"abc", 1},
      // Codes are unsigned: 252 and 0x8000 sort after ASCII.
      {u"\u00FC", u"z", 1}, {u"\u8000", u"a", 1}, {u"z", u"\uFFFF", -1},
      // An embedded zero is a code like any other.
      {Str(u"a\0b", 3), Str(u"a\0c", 3), -1}, {Str(u"a\0", 2), u"a", 1},
  };
  for (const Case& c : cases) {
    const int got = Compare(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.want) << "compare " << Codes(c.a) << " with " << Codes(c.b) << " gave " << got;
  }
}

}  // namespace
}  // namespace zk
