#include <cstdio>
#include <memory>
#include <string>

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"

namespace {

const char* kUsage =
    "Usage: twinfall [options]\n"
    "\n"
    "  --help               show this help\n"
    "  --version            print the version\n"
    "  --headless           run without a window (simulated time, no sound)\n"
    "  --data-dir DIR       keep the player's data in DIR\n"
    "                       (default: $XDG_DATA_HOME/twinfall or ~/.local/share/twinfall)\n"
    "  --seed N             seed of the game's random generator\n"
    "  --frames N           headless: number of frames to run (default 180)\n";

// The player's data folder and preference store, installed for the whole run.
struct PlayerStorage {
  std::unique_ptr<engine::DataFolder> folder;
  std::unique_ptr<engine::PrefStore> prefs;

  bool Open(const std::string& root, std::string* error) {
    folder = std::make_unique<engine::DataFolder>(root);
    if (!folder->Ensure()) {
      *error = "cannot create the data folder " + root;
      return false;
    }
    prefs = engine::PrefStore::Open(folder->root() + "/prefs.db", error);
    if (!prefs) return false;
    engine::DataFolder::SetCurrent(folder.get());
    engine::PlayerPrefs::SetStore(prefs.get());
    return true;
  }
  ~PlayerStorage() {
    engine::PlayerPrefs::SetStore(nullptr);
    engine::DataFolder::SetCurrent(nullptr);
  }
};

int RunHeadless(const CommandLine& cl, uint64_t seed) {
  std::string error;
  long long frames = cl.Integer("--frames", &error).value_or(180);
  if (!error.empty() || frames < 0) {
    std::fprintf(stderr, "twinfall: %s\n", error.empty() ? "--frames must not be negative" : error.c_str());
    return 2;
  }
  engine::Scene scene(engine::SceneOptions{seed});
  engine::HeadlessClock clock;
  engine::FrameLoop loop(scene, clock);
  std::printf("twinfall: running headless (no window yet), %lld frames at 60 Hz\n", frames);
  loop.StepFrames(static_cast<int>(frames));
  std::printf("twinfall: simulated %.2f s in %d frames\n", scene.time().time, scene.time().frameCount);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl = CommandLine::Parse(argc, argv);
  if (!cl.error().empty()) {
    std::fprintf(stderr, "twinfall: %s\n\n%s", cl.error().c_str(), kUsage);
    return 2;
  }
  if (cl.Has("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cl.Has("--version")) {
    std::printf("twinfall %s\n", TwinfallVersion());
    return 0;
  }
  std::string error;
  uint64_t seed = static_cast<uint64_t>(cl.Integer("--seed", &error).value_or(1));
  if (!error.empty()) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  PlayerStorage storage;
  if (!storage.Open(cl.ValueOr("--data-dir", engine::DataFolder::DefaultRoot()), &error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 1;
  }
  return RunHeadless(cl, seed);
}
