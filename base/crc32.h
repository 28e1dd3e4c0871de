// CRC-32 of a byte string, the checksum zlib's crc32() and PNG and gzip
// compute (reflected polynomial 0xEDB88320, start and end inverted). Written
// out here so that every build has it, the browser's included, without zlib.
// Depends on nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace zk {

// The CRC-32 of bytes; crc continues an earlier one (0 for a fresh start),
// so Crc32(b, Crc32(a)) == Crc32(a + b), as with zlib.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace zk
