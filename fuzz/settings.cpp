// Fuzz target: settings.dat (Se::Ld, which then reads the key-name file it names).
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::Settings, data, size);
}
