/*
 * Opens a path without blocking, inspects the open descriptor, and then either reports the verdict
 * or reads the contents under a size limit. Both public calls go through OpenNonBlocking and
 * CheckOpen, so they refuse the same things with the same messages. The inspection uses the
 * descriptor and not the path, so what is checked is what gets read.
 */
#include "engine/storage/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

void SetError(std::string* error, const std::string& path, const std::string& why) {
  if (error) *error = path + ": " + why;
}

// Picks the largest unit that divides evenly: 4194304 gives "4 MB", 65536 gives "64 kB", 1500
// gives "1500 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " kB";
  return std::to_string(bytes) + " bytes";
}

// Checks an open descriptor; false with `error` set when it is not a usable file.
bool CheckOpen(int fd, const std::string& path, size_t maxBytes, std::string* error) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    SetError(error, path, std::string("cannot be read: ") + std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, path, S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file");
    return false;
  }
  // A file of exactly maxBytes passes.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    SetError(error, path, "larger than " + SizeText(maxBytes));
    return false;
  }
  return true;
}

// O_NONBLOCK: opening a named pipe with no writer returns at once instead of waiting.
int OpenNonBlocking(const std::string& path, std::string* error, bool* missing) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since later library calls may overwrite errno.
    int e = errno;
    if (missing) *missing = e == ENOENT;
    SetError(error, path, e == ENOENT ? "no such file" : std::string("cannot be opened: ") + std::strerror(e));
  }
  return fd;
}

}  // namespace

bool BoundedFile::Check(const std::string& path, size_t maxBytes, std::string* error, bool* missing) {
  if (missing) *missing = false;
  int fd = OpenNonBlocking(path, error, missing);
  if (fd < 0) return false;
  bool ok = CheckOpen(fd, path, maxBytes, error);
  ::close(fd);
  return ok;
}

std::optional<std::string> BoundedFile::Read(const std::string& path, size_t maxBytes, std::string* error,
                                             bool* missing) {
  // Cleared first, so it is true only when the open itself fails with ENOENT.
  if (missing) *missing = false;
  int fd = OpenNonBlocking(path, error, missing);
  if (fd < 0) return std::nullopt;
  if (!CheckOpen(fd, path, maxBytes, error)) {
    ::close(fd);
    return std::nullopt;
  }
  // The file may grow while it is read: never take more than the limit.
  std::string out;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, path, std::string("cannot be read: ") + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // Tested before appending, so the result never exceeds the limit: with a limit of 65536, a
    // full buffer fits and one further byte is refused.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      SetError(error, path, "larger than " + SizeText(maxBytes));
      ::close(fd);
      return std::nullopt;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace engine
