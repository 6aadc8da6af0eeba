/*
 * Checks how an asset name becomes a path under the assets folder and how that folder is found.
 * Resolve and Candidates are tested on invented paths, as their expected results do not need the
 * folders to exist. FindRoot and HasModelPacks look at the disk, so their tests build small trees
 * under the build folder and wipe leftovers first. The FindRoot test changes one tree step by
 * step, so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::AssetPaths;
namespace fs = std::filesystem;

TEST(AssetPaths, ResolvesNamesInsideTheAssetsFolder) {
  const AssetPaths paths("/opt/game/assets");
  for (const char* name :
       {"Packs/Pack00", "Sounds/tap 1.wav", "Packs/", "a..b/c", "./UI/icon.png"}) {
    fs::path out;
    std::string error;
    EXPECT_TRUE(paths.Resolve(name, out, error)) << name << ": " << error;
    // Paths compare element by element without normalising, so "./UI/icon.png" must come back with
    // its "." still in place. In "a..b" the dots are part of a name, not a step up.
    EXPECT_EQ(out, fs::path("/opt/game/assets") / name);
  }
}

TEST(AssetPaths, RefusesNamesThatCouldLeaveTheAssetsFolder) {
  const AssetPaths paths("/opt/game/assets");
  // The explicit length 21 keeps the zero byte and the 8 characters after it (12 + 1 + 8); without
  // it the last string would end at "Pack00". "Packs/.." is refused although it would only lead
  // back to the assets folder itself.
  const std::vector<std::string> names = {"",
                                          "..",
                                          "../secrets.txt",
                                          "Packs/../../etc/passwd",
                                          "Packs/..",
                                          "/etc/passwd",
                                          "Packs\\..\\..\\x",
                                          "Packs\\Pack00",
                                          std::string("Packs/Pack00\0/../../x", 21)};
  for (const std::string& name : names) {
    // Preset so that a failed Resolve can be seen to leave its output alone.
    fs::path out = "untouched";
    std::string error;
    EXPECT_FALSE(paths.Resolve(name, out, error)) << name;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out, fs::path("untouched"));
  }
}

TEST(AssetPaths, FindsTheFolderFromTheEnvironmentThenTheExecutableThenTheCurrentFolder) {
  const fs::path root = fs::path(TWINFALL_BINARY_DIR) / "tmp" / "test_engine_assets" / "paths";
  fs::remove_all(root);
  fs::create_directories(root / "repo/assets/Packs");
  fs::create_directories(root / "repo/build/app");
  const fs::path exeDir = root / "repo/build/app";

  EXPECT_EQ(AssetPaths::FindRoot("/custom/assets", exeDir, "/cwd"), fs::path("/custom/assets"));
  // An empty variable counts as unset.
  EXPECT_EQ(AssetPaths::FindRoot("", exeDir, "/cwd"), root / "repo/assets");
  EXPECT_EQ(AssetPaths::FindRoot(nullptr, exeDir, "/cwd"), root / "repo/assets");
  // The nearest folder wins: a copy beside the executable beats the repository's.
  fs::create_directories(exeDir / "assets" / "Packs");
  EXPECT_EQ(AssetPaths::FindRoot(nullptr, exeDir, "/cwd"), exeDir / "assets");
  // A build folder named "assets" without the packs is not the game's.
  fs::remove_all(exeDir / "assets" / "Packs");
  EXPECT_EQ(AssetPaths::FindRoot(nullptr, exeDir, "/cwd"), root / "repo/assets");
  // A file named "assets" is not the folder.
  fs::remove_all(exeDir / "assets");
  fs::create_directories(root / "repo/build");
  { std::ofstream(root / "repo/build/assets") << "not a folder"; }
  // The walk up from build/app meets the file in build, passes over it and goes on to repo.
  EXPECT_EQ(AssetPaths::FindRoot(nullptr, exeDir, "/cwd"), root / "repo/assets");
  // With no executable folder the current one is the last resort, and its path is returned
  // although this test creates nothing there.
  EXPECT_EQ(AssetPaths::FindRoot(nullptr, "", "/cwd"), fs::path("/cwd/assets"));
}

// What a user is told when nothing is found: every place, in the order of the search.
TEST(AssetPaths, CandidatesListThePlacesOfTheSearchInOrder) {
  EXPECT_EQ(AssetPaths::Candidates("/custom/assets", "/opt/game/bin", "/cwd"),
            std::vector<fs::path>{"/custom/assets"});
  EXPECT_EQ(AssetPaths::Candidates(nullptr, "/opt/game", "/cwd"),
            (std::vector<fs::path>{"/opt/game/assets", "/opt/assets", "/assets", "/cwd/assets"}));
  // The current folder is not named twice when it is on the executable's way up.
  EXPECT_EQ(AssetPaths::Candidates(nullptr, "/opt/game", "/opt"),
            (std::vector<fs::path>{"/opt/game/assets", "/opt/assets", "/assets"}));
  EXPECT_EQ(AssetPaths::Candidates(nullptr, "", "/cwd"), std::vector<fs::path>{"/cwd/assets"});
}

TEST(AssetPaths, ModelPacksNeedAPackFolderWithAModelFile) {
  const fs::path root = fs::path(TWINFALL_BINARY_DIR) / "tmp" / "test_engine_assets" / "packs";
  fs::remove_all(root);
  const AssetPaths paths(root);
  EXPECT_FALSE(paths.HasModelPacks());  // no folder at all
  fs::create_directories(root / "Packs" / "Pack00");
  { std::ofstream(root / "Packs" / "readme.glb") << "a file beside the packs"; }
  { std::ofstream(root / "Packs" / "Pack00" / "notes.txt") << "not a model"; }
  EXPECT_FALSE(paths.HasModelPacks());
  { std::ofstream(root / "Packs" / "Pack00" / "apple.glb") << "glTF"; }
  // Four bytes are no complete model, so the answer comes from the file's place and name, not its
  // content.
  EXPECT_TRUE(paths.HasModelPacks());
}

TEST(AssetPaths, DiscoverHonoursTheEnvironmentVariable) {
  const char* old = std::getenv(AssetPaths::ENV_VARIABLE);
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv(AssetPaths::ENV_VARIABLE, "/somewhere/else", 1);
  EXPECT_EQ(AssetPaths::Discover().Root(), fs::path("/somewhere/else"));
  // Put back for tests that run later in this process. Unset and empty are different states, so a
  // variable that was unset is removed, not set to an empty text.
  if (old) {
    setenv(AssetPaths::ENV_VARIABLE, saved.c_str(), 1);
  } else {
    unsetenv(AssetPaths::ENV_VARIABLE);
  }
}
