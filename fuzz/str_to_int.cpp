// Fuzz target: the string-to-int conversion, bytes taken as Latin-1 and as 16-bit codes.
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::StrToInt, data, size);
}
