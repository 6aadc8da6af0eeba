#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole files in the player's data folder. Names are plain file names (letters,
// digits, '.', '_', '-', ' '; no separators, no leading dot), so no name can
// reach outside the folder. Writes go to a temporary file that is flushed and
// renamed over the old one: a crash leaves the old file or the new one, never a mix.
class DataFolder {
 public:
  explicit DataFolder(std::string root);

  const std::string& root() const { return root_; }
  static bool IsValidName(std::string_view name);
  // Full path of a valid name; empty for an invalid one.
  std::string PathOf(std::string_view name) const;

  bool Exists(std::string_view name) const;
  // Files of the folder are small; anything larger is refused (as is anything but
  // a regular file), with the reason in `error` and in the log.
  static constexpr size_t DEFAULT_MAX_READ_BYTES = 4 * 1024 * 1024;
  // None when the file is missing or refused.
  std::optional<std::string> Read(std::string_view name, size_t maxBytes = DEFAULT_MAX_READ_BYTES,
                                  std::string* error = nullptr) const;
  // False (and nothing changed) when the name is invalid or the write fails.
  bool WriteAtomic(std::string_view name, std::string_view bytes) const;
  bool Remove(std::string_view name) const;
  std::vector<std::string> List() const;

  // Creates the folder (and parents). False when it cannot.
  bool Ensure() const;

  // $XDG_DATA_HOME/twinfall, else ~/.local/share/twinfall.
  static std::string DefaultRoot();

  // The player's data folder for game code; installed by the app or a test.
  static void SetCurrent(DataFolder* folder);
  static DataFolder* Current();

 private:
  std::string root_;
};

}  // namespace engine
