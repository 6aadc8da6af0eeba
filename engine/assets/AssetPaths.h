#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game's resources live, and the only way to turn a resource name into a path.
//
// The assets folder is found at start: the TWINFALL_ASSETS environment variable when set,
// else an "assets" folder beside the executable or in one of its parent folders (so the
// game runs from the build folder and from the repository), else "assets" in the current
// folder. Resource names ("Packs/Pack00", "Sounds/tap.wav") are relative, '/'-separated and
// may not climb out of the assets folder: names with a ".." part, absolute names,
// backslashes or NUL characters are refused, since names can come from remote settings.
class AssetPaths {
 public:
  static constexpr const char* ENV_VARIABLE = "TWINFALL_ASSETS";

  explicit AssetPaths(std::filesystem::path root) : root_(std::move(root)) {}

  // Looks up the assets folder for this process (environment, executable, current folder).
  static AssetPaths Discover();
  // The search itself, with its inputs given: `envValue` may be null or empty, `exeDir`
  // may be empty when the executable's folder is unknown.
  static std::filesystem::path FindRoot(const char* envValue, const std::filesystem::path& exeDir,
                                        const std::filesystem::path& currentDir);
  // The folders that search looks at, in order (for telling a user where it looked).
  static std::vector<std::filesystem::path> Candidates(const char* envValue,
                                                       const std::filesystem::path& exeDir,
                                                       const std::filesystem::path& currentDir);
  // The same for this process.
  static std::vector<std::filesystem::path> DiscoveryCandidates();
  // Folder of the running executable, empty if it cannot be told.
  static std::filesystem::path ExecutableDir();

  static bool IsSafeName(std::string_view name);

  const std::filesystem::path& Root() const { return root_; }
  // True when "Packs" under the root holds at least one pack folder with a model file
  // (".glb"): without one the game has nothing to play.
  bool HasModelPacks() const;
  // Path of a resource under the root; false (with the reason in `error`) for unsafe names.
  bool Resolve(std::string_view name, std::filesystem::path& out, std::string& error) const;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
