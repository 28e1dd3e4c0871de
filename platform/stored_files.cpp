// The file system is the storage: nothing to bring in (the web backend has
// its own RefreshStoredFile in platform/web/web_files.cpp).
#include "platform/stored_files.h"

namespace zk {

void RefreshStoredFile(const std::string&) {}

}  // namespace zk
