#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "tests/support/HeadlessWorld.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs `program` with `args` in the folder `dir` (outside the repository), the assets
// variable set to `assets` (or unset when empty).
Outcome Spawn(const fs::path& program, const std::vector<std::string>& args, const std::string& assets,
          const fs::path& dir) {
  std::vector<std::string> env;
  const std::string prefix = std::string(engine::AssetPaths::ENV_VARIABLE) + "=";
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  if (!assets.empty()) env.push_back(prefix + assets);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = program.string();
  std::vector<std::string> argCopy = args;
  std::vector<char*> argv{exe.data()};
  for (auto& a : argCopy) argv.push_back(a.data());
  argv.push_back(nullptr);

  const std::string outPath = (dir / "out.txt").string(), errPath = (dir / "err.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  Outcome run;
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::string& path) {
    std::stringstream ss;
    ss << std::ifstream(path).rdbuf();
    return ss.str();
  };
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

// A copy of the game run where no model packs can be found (outside the repository, or
// pointed at an empty folder) says where it looked and fails, instead of "playing" empty
// levels.
TEST(AssetLookup, WithoutModelPacksTheGameSaysWhereItLookedAndFails) {
  testing_support::TempDir dir;
  const fs::path copy = fs::path(dir.path()) / "bin" / "twinfall";
  fs::create_directories(copy.parent_path());
  fs::copy_file(fs::path(TWINFALL_BINARY_DIR) / "app" / "twinfall", copy);
  const fs::path empty = fs::path(dir.path()) / "empty-assets";
  fs::create_directories(empty / "Packs" / "Pack00");  // a pack folder, but no model in it

  struct Case {
    std::string assets;    // the variable, empty: unset
    fs::path expectedIn;   // a place the message must name
  };
  const Case cases[] = {{"", copy.parent_path() / "assets"}, {empty.string(), empty}};
  const std::vector<std::string> args{"--headless", "--autoplay", "--levels", "1-2",
                                      "--data-dir", dir.path() + "/data"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assets.empty() ? "variable unset" : c.assets);
    Outcome run = Spawn(copy, args, c.assets, dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("no model packs found"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expectedIn.string()), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("level 1"), std::string::npos) << run.out;
  }
}

}  // namespace
