/*
 * Maps plain file names to paths under one root and reads, replaces, removes or lists the files
 * there. Methods that take a name go through PathOf, whose empty result marks an invalid name and
 * stops the operation before it touches the disk. Successful writes and removals are reported to
 * StorageSync. The current folder is a plain pointer that the installer keeps alive.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/BoundedFile.h"
#include "engine/storage/StorageSync.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
DataFolder* g_current = nullptr;

// Loops because write may accept only part of the bytes, and starts again when a signal interrupts
// it.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {}

bool DataFolder::IsValidName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", while '/' fails the character test below.
  if (name.empty() || name.size() > 200 || name.front() == '.' ) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

std::string DataFolder::PathOf(std::string_view name) const {
  if (!IsValidName(name)) return {};
  return (fs::path(root_) / std::string(name)).string();
}

bool DataFolder::Ensure() const {
  std::error_code ec;
  fs::create_directories(root_, ec);
  return fs::is_directory(root_, ec);
}

bool DataFolder::Exists(std::string_view name) const {
  std::string p = PathOf(name);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::string> DataFolder::Read(std::string_view name, size_t maxBytes,
                                            std::string* error) const {
  std::string p = PathOf(name);
  if (p.empty()) {
    if (error) *error = "invalid file name";
    return std::nullopt;
  }
  bool missing = false;
  std::string why;
  auto bytes = BoundedFile::Read(p, maxBytes, &why, &missing);
  if (!bytes) {
    // A missing file is an ordinary case and is not logged; only refusals are.
    if (!missing) Log::Error("Refusing to read " + why);
    if (error) *error = why;
  }
  return bytes;
}

bool DataFolder::WriteAtomic(std::string_view name, std::string_view bytes) const {
  std::string p = PathOf(name);
  if (p.empty()) {
    Log::Error("Refusing to write a file with an invalid name");
    return false;
  }
  if (!Ensure()) return false;
  // The temporary file sits in the same folder, because rename cannot replace a file across file
  // systems.
  std::string tmp = p + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data is flushed before the rename, or a crash could leave the new name on incomplete
  // contents.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even after a failed
  // write.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), p.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  StorageSync::Changed();
  return true;
}

bool DataFolder::Remove(std::string_view name) const {
  std::string p = PathOf(name);
  if (p.empty()) return false;
  std::error_code ec;
  bool removed = fs::remove(p, ec);
  if (removed) StorageSync::Changed();
  return removed;
}

std::vector<std::string> DataFolder::List() const {
  std::vector<std::string> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, as the error code keeps the iterator from
  // throwing here.
  for (auto& e : fs::directory_iterator(root_, ec))
    if (e.is_regular_file()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string DataFolder::DefaultRoot() {
  // An empty variable counts as unset; without HOME either, the path becomes relative to the
  // working directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "twinfall").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "twinfall").string();
}

void DataFolder::SetCurrent(DataFolder* folder) { g_current = folder; }
DataFolder* DataFolder::Current() { return g_current; }

}  // namespace engine
