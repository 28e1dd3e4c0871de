// Fuzz target: a WAV sound (ParseWav).
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::Wav, data, size);
}
