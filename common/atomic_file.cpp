/*
 * Implements write-beside-and-rename. The constructor resolves links, checks the target and
 * creates an exclusive temporary file next to it; write() appends to that file, and commit()
 * flushes, closes and renames it over the target. Every failure goes through fail(), which keeps
 * the first reason and removes the temporary file. From then on ok() stays false and later calls
 * do nothing.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quillmark {

namespace {
std::string errnoText(int err) { return std::strerror(err); }

std::string folderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

std::string followLinks(const std::string& path, std::string& reason) {
  std::string p = path;
  // The kernel's own limit on a chain of links.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    // The buffer is sized from the link's st_size (255 when that is 0) plus one byte. readlink
    // does not end the text with a null, so only n bytes are used.
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(p.c_str(), buffer.data(), buffer.size());
    if (n < 0) return p;  // gone meanwhile: the open tells
    const std::string link(buffer.data(), static_cast<std::size_t>(n));
    // A relative link is resolved against the folder of the link itself, so a/b pointing to c
    // gives a/c.
    p = !link.empty() && link.front() == '/' ? link : folderPart(p) + link;
  }
  reason = errnoText(ELOOP);
  return {};
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  target_ = followLinks(path_, reason_);
  if (!ok()) return;
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    fail(errnoText(EISDIR));
    return;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    fail("not a regular file");
    return;
  }
  static std::atomic<unsigned> counter{0};
  int err = 0;
  // The pid and a process-wide counter keep names distinct across processes and threads. O_EXCL
  // makes a clash fail with EEXIST, and only that error leads to another attempt.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = target_ + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // 0666 so that the umask decides the mode of a new file.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    err = errno;
    if (fd_ < 0 && err != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    fail(errnoText(err));
    return;
  }
  if (exists && ::fchmod(fd_, st.st_mode & 07777) != 0) fail(errnoText(errno));
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool AtomicFile::fail(const std::string& reason) {
  if (reason_.empty()) reason_ = reason;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  return false;
}

bool AtomicFile::write(std::string_view bytes) {
  if (!ok()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errnoText(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() {
  // A second commit after a success returns true without doing anything.
  if (!ok() || committed_) return ok();
  // Some file systems report a full disk only when the data is flushed; it must be known before
  // the rename puts the new file in place of the old one.
  if (::fsync(fd_) != 0 && errno != EINVAL) return fail(errnoText(errno));
  // fd_ is cleared before close so that fail() cannot close the descriptor a second time. A
  // failing close can still report a write error here.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(errnoText(errno));
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errnoText(errno));
  committed_ = true;
  return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& reason) {
  AtomicFile file(path);
  if (file.write(bytes) && file.commit()) return true;
  reason = file.reason();
  return false;
}

}  // namespace quillmark
