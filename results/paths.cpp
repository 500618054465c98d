/*
 * Treats paths as text with "/" as the only separator: folder and extension split at the last "/"
 * and ".", and expandPath makes a path absolute and normal. isSystemFolder resolves a folder
 * through expandPath and weakly_canonical, then matches it against fixed top-level prefixes.
 */
#include "paths.h"

#include <cstdlib>
#include <filesystem>

namespace results {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // folderOf("a/b.csv") gives "a/"; "b.csv" has no folder and gives empty.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string extensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot that lies before the last slash, as in "/x.d/file", belongs to a folder, so the name has
  // no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string lowerExtensionOf(const std::string& path) {
  std::string ext = extensionOf(path);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

std::string expandPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::string s = path;
  // Only "~" alone or followed by "/" expands, and only when HOME is set and non-empty; "~user"
  // stays as text.
  if (s == "~" || s.starts_with("~/"))
    if (const char* home = std::getenv("HOME"); home && *home) s = std::string(home) + s.substr(1);
  fs::path p(s);
  if (p.is_relative()) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // When the working folder cannot be read the path stays relative.
    if (!ec) p = cwd / p;
  }
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool isSystemFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // weakly_canonical follows links in the existing part; on error the lexical form is used
  // instead.
  fs::path p = fs::weakly_canonical(expandPath(folder.empty() ? "." : folder), ec);
  if (ec) p = expandPath(folder.empty() ? "." : folder);
  // A trailing "/" makes "/usr" match "/usr/" while "/usrlocal" matches nothing.
  const std::string s = p.string() == "/" ? "/" : p.string() + "/";
  if (s == "/") return true;
  // Places for anyone's temporary files under the system's folders.
  if (s.starts_with("/var/tmp/") || s.starts_with("/run/user/") || s.starts_with("/dev/shm/")) return false;
  for (const char* top : {"/bin/", "/boot/", "/dev/", "/etc/", "/lib/", "/lib32/", "/lib64/", "/libx32/",
                          "/proc/", "/run/", "/sbin/", "/sys/", "/usr/", "/var/"})
    if (s.starts_with(top)) return true;
  return false;
}

}  // namespace results
