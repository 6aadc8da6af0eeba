#pragma once

#include <string>

// A private copy of a SQLite database file and its write-ahead log, in a temporary folder
// removed with the object. The commands that only look at the player's data read the
// copy: opening a database may recover its log, and that must never touch their files.
class PrivateCopy {
 public:
  PrivateCopy() = default;
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  ~PrivateCopy();

  // Copies the database at `path`; false with the reason in `error`.
  bool Make(const std::string& path, std::string* error);
  // The copy (empty until Make succeeded).
  const std::string& path() const { return path_; }

 private:
  std::string dir_;
  std::string path_;
};
