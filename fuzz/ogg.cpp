// Fuzz target: an Ogg Vorbis sound (DecodeOggFile).
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::Ogg, data, size);
}
