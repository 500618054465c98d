// The one way Quillmark writes a file: the bytes go to a temporary file beside the target, every
// write and the flush are checked, and only a complete file is renamed over the target. On any
// failure the previous file stays as it was and no temporary file is left.
//
// A symbolic link is written through: the link stays and its target (followed to the end of a
// chain) is replaced. A target that exists and is not a regular file (a device such as /dev/null,
// a pipe) is refused, as the rename would put a plain file in its place; a folder is refused too.
// A replaced file keeps its permission bits.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

class AtomicFile {
public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once anything failed; reason() then tells why.
  bool ok() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }
  // The path as given, and the file that is replaced (links followed).
  const std::string& path() const { return path_; }
  const std::string& target() const { return target_; }

  bool write(std::string_view bytes);
  // Flushes to disk and renames over the target; false (the target untouched) on failure.
  bool commit();

private:
  bool fail(const std::string& reason);

  std::string path_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
  std::string reason_;
};

// bytes written whole to path through AtomicFile; false with the reason on failure.
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& reason);

// What a symbolic link at path finally names (relative links resolved against their own
// folder); path itself when it is no link. Empty, with the reason, for a loop of links.
std::string followLinks(const std::string& path, std::string& reason);

}  // namespace quillmark
