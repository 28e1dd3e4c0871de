// Path conversion and stripping, file type and directory listing over POSIX
// stat/opendir (FindFirstFileW on Windows), and finding the data folder.
// Paths go to the OS as UTF-8; names from the OS are decoded from UTF-8, with
// single Latin-1 codes for bytes that are no valid UTF-8.
#include "base/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/os.h"

// The data folder of an installed copy, relative to the program's folder;
// the build works it out from its install layout.
#ifndef ZK_INSTALLED_DATA
#define ZK_INSTALLED_DATA "../share/zugkraft"
#endif

namespace zk {

std::string NativePath(const Str& path) {
  std::string out = ToUtf8(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<std::string> OsPath(const Str& path) {
  std::string out = NativePath(path);
  if (out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

namespace {

// Index of the last "/" or "\", or npos.
size_t LastSeparator(const Str& path) { return path.find_last_of(u"/\\"); }

}  // namespace

Str StripExt(const Str& path) {
  const size_t dot = path.rfind(u'.');
  if (dot == Str::npos) return path;
  const size_t sep = LastSeparator(path);
  if (sep != Str::npos && sep > dot) return path;
  return path.substr(0, dot);
}

Str StripDir(const Str& path) {
  const size_t sep = LastSeparator(path);
  if (sep == Str::npos) return path;
  return path.substr(sep + 1);
}

Str StripAll(const Str& path) { return StripDir(StripExt(path)); }

Str StripAllOs(std::string_view os_path) {
  const size_t slash = os_path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? os_path : os_path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  // "." never occurs inside a multi-byte sequence, so cutting before
  // decoding cuts the same name.
  return FromUtf8(name);
}

int FileType(const Str& path) {
  const auto os = OsPath(path);
  return os ? FileTypeOs(*os) : 0;
}

std::vector<std::string> ListDirOs(const Str& path) {
  const auto os = OsPath(path);
  return os ? ListDirOsPath(*os) : std::vector<std::string>();
}

std::vector<std::string> ListDirOsPath(const std::string& os_path) {
  std::vector<std::string> names;
#ifdef _WIN32
  // Windows names its entries in UTF-16; they come back in UTF-8.
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW(WideFromUtf8(os_path + (os_path.empty() ? "*" : "/*")).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(Utf8FromWide(name));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
#else
  DIR* dir = ::opendir(os_path.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
#endif
  // std::string compares its chars as unsigned, so this is byte order (0xFC
  // sorts after 'z'), which for UTF-8 is the order of the codes.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Str> ListDir(const Str& path) {
  std::vector<Str> names;
  for (const std::string& name : ListDirOs(path)) names.push_back(FromUtf8(name));
  return names;
}

DataFolder FindDataFolder(const std::string& program_folder, std::string_view installed_relative) {
  DataFolder data;
  if (program_folder.empty()) return data;
  // The paths are UTF-8 also where the system's narrow strings are not
  // (Windows), so they go through char8_t.
  const auto u8 = [](std::string_view s) { return std::u8string(s.begin(), s.end()); };
  const std::filesystem::path own(u8(program_folder));
  for (const std::filesystem::path& folder : {own, (own / u8(installed_relative)).lexically_normal()}) {
    const std::u8string name = folder.generic_u8string();
    std::string candidate(name.begin(), name.end());
    // lexically_normal keeps a trailing "/" of ".." steps; the messages read better without.
    if (candidate.size() > RootLength(candidate) && candidate.back() == '/') candidate.pop_back();
    data.looked.push_back(candidate);
    if (FileTypeOs(candidate + "/gfx") == 2) {
      data.path = candidate;
      data.installed = data.looked.size() > 1;
      break;
    }
  }
  return data;
}

std::string ProgramFolder() { return ProgramFileFolder(); }

DataFolder EnterDataFolder() {
  DataFolder data = FindDataFolder(ProgramFolder(), ZK_INSTALLED_DATA);
  if (!data.path.empty()) data.error = EnterFolderOs(data.path);
  return data;
}

std::string LookedIn(const DataFolder& data) {
  if (data.looked.empty()) return "(the program's own folder is unknown)";
  std::string out;
  for (const std::string& folder : data.looked) out += (out.empty() ? "" : " or ") + folder;
  return out;
}

}  // namespace zk
