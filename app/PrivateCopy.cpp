/*
 * Copies a database and its log into a temporary folder that is made on the first call, reused by
 * later ones and removed by the destructor.
 */
#include "app/PrivateCopy.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

PrivateCopy::~PrivateCopy() {
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool PrivateCopy::Make(const std::string& path, std::string* error) {
  std::error_code ec;
  if (dir_.empty()) {
    std::string tmpl = (fs::temp_directory_path(ec) / "twinfall-copy-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) {
      if (error) *error = "cannot create a temporary folder";
      return false;
    }
    dir_ = tmpl;
  }
  fs::path copy = fs::path(dir_) / fs::path(path).filename();
  // SQLite finds the log by the database's name plus "-wal", so both copies keep matching names. A
  // missing log is skipped; a missing database is an error.
  for (const char* suffix : {"", "-wal"}) {
    fs::path from = path + suffix;
    if (*suffix && !fs::is_regular_file(from, ec)) continue;
    fs::copy_file(from, copy.string() + suffix, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      if (error) *error = "cannot read " + from.string() + ": " + ec.message();
      return false;
    }
  }
  // Set only after both copies succeeded.
  path_ = copy.string();
  return true;
}
