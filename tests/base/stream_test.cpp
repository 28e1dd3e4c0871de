// Tests of file streams in base/stream.h: lines, bytes, numbers, writing,
// opening and the stream-read error, on real files in a scratch directory.
#include "base/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zk {
namespace {

using testing::Codes;
using testing::TempDir;

// The reading loop every line reader of the game uses. The limit turns a
// stream that never reaches its end into a failure instead of a hang.
std::vector<Str> ReadLines(Stream& s, size_t limit = 100000) {
  std::vector<Str> lines;
  while (!s.Eof() && lines.size() < limit) lines.push_back(s.ReadLine());
  return lines;
}

std::string Show(const std::vector<Str>& lines) {
  std::string out;
  for (const Str& l : lines) out += Codes(l) + " ";
  return out;
}

class StreamTest : public ::testing::Test {
 protected:
  TempDir tmp_;
};

TEST_F(StreamTest, ReadLineTable) {
  struct Case {
    std::string bytes;
    std::vector<Str> want;
  };
  const Case cases[] = {
      {"a\r\nb", {u"a", u"b"}},
      {"a\n\nb\n", {u"a", u"", u"b"}},
      {"a\rb", {u"ab"}},
      {std::string("0\0" "1", 3), {u"0", u"1"}},
      {std::string("a\0\0b", 4), {u"a", u"", u"b"}},
      {"", {}},
      {"\n", {u""}},
      {"\r", {u""}},
      {"\r\n\r\n", {u"", u""}},
      {"x", {u"x"}},
      {"\r\ra\r\r\n", {u"a"}},
      {"Zur\xFC" "ck\r\n\x80\x83\xFF", {u"Zur\u00FCck", u"\u0080\u0083\u00FF"}},
  };
  for (const Case& c : cases) {
    auto s = Stream::OpenRead(tmp_.Write("lines.txt", c.bytes));
    ASSERT_NE(s, nullptr);
    const auto got = ReadLines(*s);
    EXPECT_EQ(got, c.want) << "file " << Codes(FromBytes(c.bytes)) << " gave " << Show(got);
    EXPECT_EQ(s->Position(), static_cast<long long>(c.bytes.size()));
  }
}

// Lines of every length from 0 up, and one line far longer than any read
// buffer, so that line ends, CR LF pairs and dropped CRs fall on every
// possible buffer boundary.
TEST_F(StreamTest, ReadLineAcrossBufferBoundaries) {
  std::string bytes;
  std::vector<Str> want;
  for (int i = 0; i < 3000; ++i) {
    std::string line(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
    bytes += line + "\r\n";
    want.push_back(FromBytes(line));
  }
  std::string huge;
  for (int i = 0; i < 300000; ++i) huge += (i % 7 == 0) ? '\r' : static_cast<char>('A' + i % 26);
  bytes += huge + "\n" + "end";
  std::erase(huge, '\r');
  want.push_back(FromBytes(huge));
  want.push_back(u"end");

  auto s = Stream::OpenRead(tmp_.Write("big.txt", bytes));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), static_cast<long long>(bytes.size()));
  const auto got = ReadLines(*s);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i;
}

TEST_F(StreamTest, WriteLineWritesLowBytesAndCrLf) {
  const Str path = tmp_.Path("out.txt");
  {
    auto w = Stream::OpenWrite(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WriteLine(u"Zur\u00FCck"), 1);
    EXPECT_EQ(w->WriteLine(u""), 1);
    EXPECT_EQ(w->WriteLine(u"\u0141!"), 1);  // only the low byte 0x41 is written
    EXPECT_EQ(w->Position(), 8 + 2 + 4);
    w->Close();
  }
  const std::string want = "Zur\xFC" "ck\r\n\r\nA!\r\n";
  const std::string got = tmp_.Read("out.txt");
  EXPECT_EQ(got, want) << Codes(FromBytes(got));

  auto r = Stream::OpenRead(path);
  ASSERT_NE(r, nullptr);
  const std::vector<Str> lines = {u"Zur\u00FCck", u"", u"A!"};
  EXPECT_EQ(ReadLines(*r), lines);
}

// A string survives WriteLine + ReadLine exactly when its codes are 1..255
// other than 10 and 13.
TEST_F(StreamTest, WriteThenReadRoundTrip) {
  Str survivor;
  for (int c = 1; c < 256; ++c) {
    if (c != 10 && c != 13) survivor.push_back(static_cast<char16_t>(c));
  }
  const Str breakers[] = {Str(u"a\0b", 3), u"a\nb", u"a\rb", u"\u0100"};
  const Str path = tmp_.Path("rt.txt");
  for (const Str& s : breakers) {
    auto w = Stream::OpenWrite(path);
    ASSERT_NE(w, nullptr);
    w->WriteLine(s);
    w->WriteLine(survivor);
    w->Close();
    auto r = Stream::OpenRead(path);
    ASSERT_NE(r, nullptr);
    const auto lines = ReadLines(*r);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front(), s) << Codes(s) << " came back unchanged";
    EXPECT_EQ(lines.back(), survivor) << Show(lines);
  }
}

TEST_F(StreamTest, WriteLineReportsFailure) {
  if (auto full = Stream::OpenWrite(u"/dev/full")) {
    EXPECT_EQ(full->WriteLine(u"x"), 0) << "a full device accepted the line";
  }
  auto r = Stream::OpenRead(tmp_.Write("r.txt", "abc"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->WriteLine(u"x"), 0) << "a read stream accepted a line";
  auto w = Stream::OpenWrite(tmp_.Path("w.txt"));
  ASSERT_NE(w, nullptr);
  w->Close();
  EXPECT_EQ(w->WriteLine(u"x"), 0) << "a closed stream accepted a line";
  EXPECT_EQ(tmp_.Read("w.txt"), "");
}

TEST_F(StreamTest, ReadsBytesAndLittleEndianNumbers) {
  const std::string bytes = std::string("MVQ2\x34\x12\xFF\xFF\xFF\xFF\xFF\xFF\x00\x01", 14) + "\x80rest";
  auto s = Stream::OpenRead(tmp_.Write("bin", bytes));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 19);
  EXPECT_EQ(s->ReadI32(), 0x3251564D);
  EXPECT_EQ(s->ReadU16(), 0x1234);
  EXPECT_EQ(s->ReadI32(), -1);
  EXPECT_EQ(s->ReadU16(), 65535);  // unsigned, not -1
  EXPECT_EQ(s->ReadByte(), 0);
  EXPECT_EQ(s->ReadByte(), 1);
  EXPECT_EQ(s->ReadByte(), 128);  // unsigned, not -128
  EXPECT_EQ(s->Position(), 15);
  EXPECT_FALSE(s->Eof());
  EXPECT_EQ(s->ReadRest(), "rest");
  EXPECT_EQ(s->Position(), 19);
  EXPECT_TRUE(s->Eof());
}

// Reading past the end raises the stream-read error; the bytes that were
// there are consumed, so the stream is at its end afterwards.
TEST_F(StreamTest, ReadPastEndThrows) {
  enum Op { kByte, kU16, kI32 };
  struct Case {
    std::string bytes;
    Op op;
  };
  const Case cases[] = {{"", kByte}, {"", kU16}, {"\x01", kU16}, {"", kI32}, {"abc", kI32}};
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes " + std::to_string(c.bytes.size()) + ", op " + std::to_string(c.op));
    auto s = Stream::OpenRead(tmp_.Write("short", c.bytes));
    ASSERT_NE(s, nullptr);
    try {
      if (c.op == kByte) s->ReadByte();
      if (c.op == kU16) s->ReadU16();
      if (c.op == kI32) s->ReadI32();
      ADD_FAILURE() << "no StreamReadError";
    } catch (const StreamReadError& e) {
      EXPECT_STREQ(e.what(), "Error reading from stream");
    }
    EXPECT_TRUE(s->Eof());
    EXPECT_EQ(s->Position(), static_cast<long long>(c.bytes.size()));
  }
}

// A file cut short while it is open: the reading loop must still end, and
// a byte read after the new end is the stream-read error.
TEST_F(StreamTest, FileShrunkAfterOpenEndsTheStream) {
  const std::string bytes(200000, 'x');
  auto s = Stream::OpenRead(tmp_.Write("shrinking.txt", bytes + "\n"));
  ASSERT_NE(s, nullptr);
  std::filesystem::resize_file(tmp_.OsPath("shrinking.txt"), 10);
  const auto lines = ReadLines(*s, 5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], FromBytes(std::string(10, 'x')));
  EXPECT_TRUE(s->Eof());
  EXPECT_THROW(s->ReadByte(), StreamReadError);
}

TEST_F(StreamTest, OpenReadGivesNoneForWhatCannotBeRead) {
  tmp_.MakeDir("sub");
  EXPECT_EQ(Stream::OpenRead(tmp_.Path("missing.txt")), nullptr);
  EXPECT_EQ(Stream::OpenRead(tmp_.Path("sub")), nullptr) << "a directory opened as a file";
  EXPECT_EQ(Stream::OpenRead(u""), nullptr);
  // A zero code would cut the OS path short and open "x.txt" instead.
  tmp_.Write("x.txt", "x");
  EXPECT_EQ(Stream::OpenRead(tmp_.Path("x.txt") + Str(1, u'\0') + u"y"), nullptr);
}

TEST_F(StreamTest, BackslashesInPathsAreSlashes) {
  tmp_.MakeDir("sub");
  tmp_.Write("sub/f.txt", "ok");
  auto s = Stream::OpenRead(tmp_.Dir() + u"\\sub\\f.txt");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ReadLine(), u"ok");
}

TEST_F(StreamTest, DeviceWithoutSizeIsAtItsEndAtOnce) {
  auto s = Stream::OpenRead(u"/dev/zero");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 0);
  EXPECT_TRUE(s->Eof());
  EXPECT_EQ(s->ReadLine(), u"");
  EXPECT_EQ(s->ReadRest(), "");
  EXPECT_THROW(s->ReadByte(), StreamReadError);
}

TEST_F(StreamTest, OpenWriteCreatesOrEmpties) {
  tmp_.MakeDir("sub");
  EXPECT_EQ(Stream::OpenWrite(tmp_.Path("no_such_dir/best.dat")), nullptr);
  EXPECT_EQ(Stream::OpenWrite(tmp_.Path("sub")), nullptr);

  const Str path = tmp_.Write("old.dat", "old content that is long\r\n");
  auto w = Stream::OpenWrite(path);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(tmp_.Read("old.dat"), "") << "the file was not emptied";
  EXPECT_EQ(w->WriteLine(u"new"), 1);
  w.reset();  // the destructor closes
  EXPECT_EQ(tmp_.Read("old.dat"), "new\r\n");
}

TEST_F(StreamTest, ClosedStreamIsAtItsEnd) {
  auto s = Stream::OpenRead(tmp_.Write("c.txt", "abc\ndef\n"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ReadLine(), u"abc");
  s->Close();
  EXPECT_TRUE(s->Eof());
  EXPECT_EQ(s->ReadLine(), u"");
  EXPECT_THROW(s->ReadByte(), StreamReadError);
  s->Close();  // a second Close is harmless
}

}  // namespace
}  // namespace zk
