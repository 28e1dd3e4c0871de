// SaveFile on Windows: the bytes go to a new file beside the old one, are
// flushed to disk and moved over the old file in one step (MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), so the file holds the
// old bytes or all of the new ones. Paths are UTF-8 and go to Windows wide.
// A read-only file stays; where the folder takes no new file, a writable file
// is rewritten in place; a device (NUL, CON) gets the bytes written to it.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/os.h"
#include "base/save_file.h"

namespace zk {
namespace {

// Notes the failed step with the errno closest to Windows' last error; always false.
bool Fail(SaveFailure* why, const char* step, DWORD error) {
  errno = ErrnoFromWindows(error);
  if (why) *why = {step, errno};
  return false;
}

void Step(int step) {
  if (SaveStepHook) SaveStepHook(step);
}

bool WriteAllTo(HANDLE file, std::string_view bytes) {
  std::size_t put = 0;
  while (put < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - put, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + put, chunk, &done, nullptr) || done == 0) return false;
    put += done;
  }
  return true;
}

// Rewrites the file through the file itself (a folder that takes no new
// file): a failed write puts the old bytes back.
bool SaveInPlace(const std::wstring& target, std::string_view bytes, SaveFailure* why) {
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(why, "open", GetLastError());
  LARGE_INTEGER size{};
  std::string old;
  bool ok = GetFileSizeEx(file, &size) != 0;
  if (ok) {
    old.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    ok = old.empty() || (ReadFile(file, old.data(), static_cast<DWORD>(old.size()), &got, nullptr) && got == old.size());
  }
  if (!ok) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    return Fail(why, "read", error);
  }
  const auto rewrite = [file](std::string_view b) {
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 && WriteAllTo(file, b) && SetEndOfFile(file) &&
           FlushFileBuffers(file);
  };
  ok = rewrite(bytes);
  const DWORD error = GetLastError();
  if (!ok) rewrite(old);
  CloseHandle(file);
  return ok || Fail(why, "write", error);
}

}  // namespace

bool SaveFile(const std::string& os_path, std::string_view bytes, mode_t /*new_mode*/, SaveFailure* why) {
  const std::wstring target = WideFromUtf8(os_path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return Fail(why, "not writable", ERROR_ACCESS_DENIED);
  if (exists) {
    // Asked as opening it would; a device is written to as it is.
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(why, "not writable", GetLastError());
    if (GetFileType(file) != FILE_TYPE_DISK) {
      const bool written = WriteAllTo(file, bytes);
      const DWORD error = GetLastError();
      CloseHandle(file);
      return written || Fail(why, "write", error);
    }
    CloseHandle(file);
  }

  std::wstring temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount() + attempt);
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    if (exists) return SaveInPlace(target, bytes, why);
    return Fail(why, "temporary file", error);
  }
  bool written = WriteAllTo(file, bytes);
  Step(1);
  written = written && FlushFileBuffers(file);
  Step(2);
  error = GetLastError();
  const bool closed = CloseHandle(file) != 0;
  Step(3);
  if (!written || !closed) {
    if (written) error = GetLastError();
    DeleteFileW(temp.c_str());
    return Fail(why, "write", error);
  }
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
    DeleteFileW(temp.c_str());
    if (error == ERROR_ACCESS_DENIED && exists) return SaveInPlace(target, bytes, why);
    return Fail(why, "rename", error);
  }
  Step(4);
  return true;
}

}  // namespace zk
