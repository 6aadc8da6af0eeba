/*
 * Finds the assets folder and turns resource names into paths below it. The search builds an
 * ordered list of places, either the environment value alone or the folders from the executable
 * upwards and then the current one, and takes the first that holds packs. The last place is
 * returned unchecked, so a root always comes back even when nothing was found. Names are checked
 * as text only, without touching the disk.
 */
#include "engine/assets/AssetPaths.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// Uses the non-throwing form, so a path that is missing or cannot be examined counts as no
// directory.
bool IsDirectory(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path AssetPaths::ExecutableDir() {
  std::error_code ec;
  // This link exists on Linux; where it cannot be read the result is empty and Candidates skips
  // the upward walk.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

// A folder named "assets" is the game's only if it holds the model packs: build trees
// have folders of that name too (the asset tests' own).
static bool IsAssetsFolder(const std::filesystem::path& dir) { return IsDirectory(dir / "Packs"); }

std::vector<std::filesystem::path> AssetPaths::Candidates(const char* envValue,
                                                         const std::filesystem::path& exeDir,
                                                         const std::filesystem::path& currentDir) {
  if (envValue != nullptr && envValue[0] != '\0') return {std::filesystem::path(envValue)};
  std::vector<std::filesystem::path> out;
  if (!exeDir.empty()) {
    // From /g/bin this gives /g/bin/assets, /g/assets and /assets. The file system root is its own
    // parent, and a relative path runs out to an empty parent; either ends the walk.
    for (std::filesystem::path dir = exeDir;; dir = dir.parent_path()) {
      out.push_back(dir / "assets");
      if (dir == dir.parent_path() || dir.parent_path().empty()) break;
    }
  }
  std::filesystem::path last = currentDir / "assets";
  if (std::find(out.begin(), out.end(), last) == out.end()) out.push_back(last);
  return out;
}

std::filesystem::path AssetPaths::FindRoot(const char* envValue,
                                           const std::filesystem::path& exeDir,
                                           const std::filesystem::path& currentDir) {
  std::vector<std::filesystem::path> candidates = Candidates(envValue, exeDir, currentDir);
  // The variable is taken as given; the last place, the current folder, is the fallback.
  if (envValue != nullptr && envValue[0] != '\0') return candidates.front();
  // Stops one short of the end because the last candidate is returned whether or not it passes.
  for (size_t i = 0; i + 1 < candidates.size(); ++i)
    if (IsAssetsFolder(candidates[i])) return candidates[i];
  return candidates.back();
}

std::vector<std::filesystem::path> AssetPaths::DiscoveryCandidates() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return Candidates(std::getenv(ENV_VARIABLE), ExecutableDir(), ec ? "." : cwd);
}

AssetPaths AssetPaths::Discover() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return AssetPaths(FindRoot(std::getenv(ENV_VARIABLE), ExecutableDir(), ec ? "." : cwd));
}

bool AssetPaths::HasModelPacks() const {
  std::error_code ec;
  // A "Packs" folder that cannot be opened gives an empty loop, and so false.
  for (const auto& pack : std::filesystem::directory_iterator(root_ / "Packs", ec)) {
    if (!IsDirectory(pack.path())) continue;
    std::error_code inner;
    for (const auto& file : std::filesystem::directory_iterator(pack.path(), inner))
      if (file.path().extension() == ".glb" && file.is_regular_file(inner)) return true;
  }
  return false;
}

bool AssetPaths::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // Whole parts are compared, so "a/../b" is refused but "a/..b" passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool AssetPaths::Resolve(std::string_view name, std::filesystem::path& out,
                         std::string& error) const {
  if (!IsSafeName(name)) {
    error = "refused resource name \"" + std::string(name) + "\"";
    return false;
  }
  // Whether the file exists is left to the caller.
  out = root_ / std::filesystem::path(std::string(name));
  return true;
}

}  // namespace engine
