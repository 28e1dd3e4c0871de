// The file system is the storage unless a backend says otherwise (the web
// backend, whose files live in the browser's storage).
#include "platform/stored_files.h"

namespace zk {
namespace {

StoredFileRefresh g_refresh = nullptr;

}  // namespace

void RefreshStoredFile(const std::string& os_path) {
  if (g_refresh) g_refresh(os_path);
}

void SetStoredFileRefresh(StoredFileRefresh refresh) { g_refresh = refresh; }

}  // namespace zk
