// Tests of whole-file text loading in base/load_text.h: byte-order marks,
// well-formed and malformed UTF-8 and UTF-16, and loading from disk.
#include "base/load_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/support/temp_dir.h"
#include "base/stream.h"

namespace zk {
namespace {

using testing::Codes;
using testing::TempDir;

// Checks DecodeText and LoadText, which turn bytes into UTF-16 text. A byte-order mark at the very
// start selects UTF-8, big-endian UTF-16 or little-endian UTF-16; without one, each byte becomes
// one code of the same value. Bytes builds the input strings and Text the expected strings from
// integer lists, and the table-driven cases go through CheckDecode. LoadText is then run on files
// in a temporary directory, on paths it cannot read, and on a device that reports no size.
std::string Bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

// Each int becomes one UTF-16 code unit as given, so a character beyond U+FFFF has to be listed as
// its two surrogates, as the cases do.
Str Text(std::initializer_list<int> codes) {
  Str out;
  for (int c : codes) out.push_back(static_cast<char16_t>(c));
  return out;
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  Str want;
};

// Both sides go through Codes so that they are reported the same way, and the case name and the
// input bytes are added to the failure message.
void CheckDecode(const DecodeCase& c) {
  EXPECT_EQ(Codes(DecodeText(c.bytes)), Codes(c.want)) << c.what << ": bytes " << Codes(FromBytes(c.bytes));
}

TEST(DecodeText, ByteOrderMarks) {
  const DecodeCase cases[] = {
      {"empty", "", u""},
      {"no mark: one byte a code", Bytes({0xC3, 0xBC}), Text({195, 188})},
      {"half a UTF-8 mark is text", Bytes({0xEF, 0xBB}), Text({239, 187})},
      {"a lone FE is text", Bytes({0xFE}), Text({254})},
      {"a mark after the start is text", Bytes({0x41, 0xFF, 0xFE}), Text({0x41, 0xFF, 0xFE})},
      {"UTF-8 mark", Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xBC}), Text({252})},
      {"UTF-8 mark only", Bytes({0xEF, 0xBB, 0xBF}), u""},
      {"UTF-8 three bytes", Bytes({0xEF, 0xBB, 0xBF, 0xE2, 0x82, 0xAC, 0x21}), Text({0x20AC, 0x21})},
      {"UTF-8 keeps CR LF and NUL", Bytes({0xEF, 0xBB, 0xBF, 'a', 13, 10, 0, 'b'}), Text({'a', 13, 10, 0, 'b'})},
      {"UTF-8 second mark is a character", Bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}), Text({0xFEFF})},
      {"UTF-16 BE", Bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0xFC, 0x20, 0xAC}), Text({0x41, 0xFC, 0x20AC})},
      {"UTF-16 LE", Bytes({0xFF, 0xFE, 0x41, 0x00, 0xFC, 0x00, 0xAC, 0x20}), Text({0x41, 0xFC, 0x20AC})},
      {"UTF-16 mark only", Bytes({0xFF, 0xFE}), u""},
      {"UTF-16 keeps CR LF and NUL", Bytes({0xFF, 0xFE, 13, 0, 10, 0, 0, 0}), Text({13, 10, 0})},
      {"UTF-16 surrogates stay two codes", Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}), Text({0xD83D, 0xDE00})},
      {"no mark keeps CR LF and NUL", Bytes({'a', 13, 10, 0, 'b'}), Text({'a', 13, 10, 0, 'b'})},
  };
  for (const auto& c : cases) CheckDecode(c);
}

// Our choices for input that is not well-formed: bytes that start no complete
// sequence stand for themselves; four-byte sequences become surrogate pairs.
TEST(DecodeText, MalformedInputFallsBackToBytes) {
  // Every malformed UTF-8 case starts with the mark, because without it the bytes would be taken
  // one code each and no UTF-8 decoding would happen.
  auto utf8 = [](std::initializer_list<int> rest) { return Bytes({0xEF, 0xBB, 0xBF}) + Bytes(rest); };
  // For example, with C3 C3 BC the first C3 is not followed by a continuation byte, so it stands
  // for itself; C3 BC then gives (0x03 << 6) | 0x3C = 0xFC. Likewise F0 9F 98 80 is U+1F600, which
  // becomes the pair D83D DE00.
  const DecodeCase cases[] = {
      {"stray continuation byte", utf8({0x80, 'a', 0xBF}), Text({0x80, 'a', 0xBF})},
      {"two-byte lead cut short by the end", utf8({'a', 0xC3}), Text({'a', 0xC3})},
      {"three-byte lead cut short by the end", utf8({0xE2, 0x82}), Text({0xE2, 0x82})},
      {"two-byte lead before ASCII", utf8({0xC3, 'A', 'b'}), Text({0xC3, 'A', 'b'})},
      {"three-byte lead, second byte bad", utf8({0xE2, 'A', 0xAC}), Text({0xE2, 'A', 0xAC})},
      {"three-byte lead, third byte bad", utf8({0xE2, 0x82, 'x'}), Text({0xE2, 0x82, 'x'})},
      {"lead followed by a lead", utf8({0xC3, 0xC3, 0xBC}), Text({0xC3, 0xFC})},
      {"four-byte sequence: surrogate pair", utf8({0xF0, 0x9F, 0x98, 0x80, '!'}), Text({0xD83D, 0xDE00, '!'})},
      {"highest code point", utf8({0xF4, 0x8F, 0xBF, 0xBF}), Text({0xDBFF, 0xDFFF})},
      {"four-byte sequence cut short", utf8({0xF0, 0x9F, 0x98}), Text({0xF0, 0x9F, 0x98})},
      {"four-byte value above U+10FFFF", utf8({0xF4, 0x90, 0x80, 0x80}), Text({0xF4, 0x90, 0x80, 0x80})},
      {"five-byte lead", utf8({0xF8, 0x88, 0x80, 0x80, 0x80}), Text({0xF8, 0x88, 0x80, 0x80, 0x80})},
      {"bytes that never start anything", utf8({0xFE, 0xFF}), Text({0xFE, 0xFF})},
      // Well-formed by shape: the plain formulas apply, no overlong check.
      {"overlong two-byte zero", utf8({0xC0, 0x80}), Text({0})},
      {"encoded surrogate", utf8({0xED, 0xA0, 0x80}), Text({0xD800})},
      {"odd trailing UTF-16 LE byte", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), Text({0x41, 0x42})},
      {"odd trailing UTF-16 BE byte", Bytes({0xFE, 0xFF, 0x00, 0x41, 0xC3}), Text({0x41, 0xC3})},
      {"UTF-16 mark and one byte", Bytes({0xFE, 0xFF, 0x7A}), Text({0x7A})},
  };
  for (const auto& c : cases) CheckDecode(c);
}

class LoadTextTest : public ::testing::Test {
 protected:
  TempDir tmp_;
};

TEST_F(LoadTextTest, LoadsTheWholeFile) {
  EXPECT_EQ(LoadText(tmp_.Write("u8.dat", Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xBC}))), Text({252}));
  EXPECT_EQ(LoadText(tmp_.Write("empty.dat", "")), u"");

  // Bigger than any read buffer, with line ends and zero bytes kept.
  std::string big;
  // The values run 0 to 250 and repeat, so zero bytes, CR and LF all appear many times.
  for (int i = 0; i < 200000; ++i) big.push_back(static_cast<char>(i % 251));
  const Str got = LoadText(tmp_.Write("big.dat", big));
  // There is no mark, so each byte gives exactly one code and the lengths must match.
  EXPECT_EQ(got.size(), big.size());
  // The comparison is a plain boolean, so a failure prints only "content differs" and not two
  // strings of 200000 codes.
  EXPECT_TRUE(got == FromBytes(big)) << "content differs";
}

TEST_F(LoadTextTest, MissingFileThrowsStreamReadError) {
  tmp_.MakeDir("dir");
  // The three paths are a missing file, a directory and an empty path; each one must throw
  // StreamReadError with the same message.
  for (const Str& path : {tmp_.Path("menu.dat"), tmp_.Path("dir"), Str()}) {
    try {
      LoadText(path);
      // This line is reached only if LoadText returned instead of throwing.
      ADD_FAILURE() << "no error for " << ToBytes(path);
    } catch (const StreamReadError& e) {
      EXPECT_STREQ(e.what(), "Error reading from stream");
    }
  }
}

TEST_F(LoadTextTest, DeviceWithoutSizeGivesEmptyText) {
  // /dev/zero yields endless zero bytes when read but reports no size; the expected result is
  // empty text.
  EXPECT_EQ(LoadText(u"/dev/zero"), u"");
}

}  // namespace
}  // namespace zk
