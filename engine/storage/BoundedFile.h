#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Reads files that come from outside the program (the player's data folder, a
// designer's document, the asset folders) without trusting what is there: only a
// regular file is opened (a named pipe, a device or a folder is refused at once,
// never waited on), and only up to a stated size. Refusals name the file and the
// reason, ready to be shown.
class BoundedFile {
 public:
  // Sizes the game states for its files.
  static constexpr size_t SETTINGS_MAX_BYTES = 64 * 1024;
  static constexpr size_t SAVE_CONTAINER_MAX_BYTES = 4 * 1024 * 1024;
  static constexpr size_t REMOTE_CONFIG_MAX_BYTES = 4 * 1024 * 1024;
  static constexpr size_t PREFERENCES_MAX_BYTES = 256 * 1024 * 1024;

  // The whole file, or none with `error` set ("<path>: not a regular file",
  // "<path>: larger than N bytes", "<path>: no such file", ...).
  // `missing` (when given) tells a missing file from a refused one.
  static std::optional<std::string> Read(const std::string& path, size_t maxBytes,
                                         std::string* error = nullptr, bool* missing = nullptr);
  // The same checks without reading: true when `path` is a regular file of at most
  // `maxBytes`.
  static bool Check(const std::string& path, size_t maxBytes, std::string* error = nullptr,
                    bool* missing = nullptr);
};

}  // namespace engine
