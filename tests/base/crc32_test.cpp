// CRC-32 against zlib's crc32 (the checksum a run file names its level by),
// for inputs of every length up to a few blocks and for a checksum carried
// on from a first part.
#include "base/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace zk {
namespace {

std::uint32_t Zlib(const std::string& bytes, std::uint32_t crc = 0) {
  return static_cast<std::uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

TEST(Crc32, EqualsZlib) {
  // The check value every CRC-32 table lists.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  std::string bytes;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(Crc32(bytes), Zlib(bytes)) << "length " << i;
    bytes.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  }
  for (std::size_t cut : {0u, 1u, 4u, 500u, 1000u}) {
    const std::string a = bytes.substr(0, cut), b = bytes.substr(cut);
    EXPECT_EQ(Crc32(b, Crc32(a)), Zlib(bytes)) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace zk
