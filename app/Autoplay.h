#pragma once

#include <functional>
#include <string>
#include <vector>

class CommandLine;
namespace engine {
class Scene;
}

// One level as the bot played it.
struct AutoplayResult {
  int level = 0;  // level number (index + 1)
  std::string result;  // "cleared", "timeup" or "stuck"
  int pairs = 0;
  int matches = 0;
  float timeLeft = 0;
  int stars = 0;
  int pairsLeft = 0;
};

struct AutoplayOptions {
  uint64_t seed = 1;
  int firstLevel = 1;   // with `fromStoredProgress` false: level numbers first..last
  int lastLevel = 1;
  bool fromStoredProgress = false;
  int count = 0;        // with `fromStoredProgress`: levels to play
  float tapsPerSecond = 4;
  float errorRate = 0;
  std::string device = "phone";
  // Called once the scene is built, before the first level (tests add watchers).
  std::function<void(engine::Scene&)> onSceneBuilt;
  // Called after each level with the scene as the level left it (tests, soaks).
  std::function<void(engine::Scene&, const struct AutoplayResult&)> afterLevel;
};

// Plays levels headless with the bot, printing one line per level (when `print`).
std::vector<AutoplayResult> RunAutoplayLevels(const AutoplayOptions& options, bool print);
std::string AutoplaySummaryJson(const std::vector<AutoplayResult>& results);
std::string AutoplayLine(const AutoplayResult& r);
// Prints on stderr what the player would be told about their saved progress (once each).
void PrintSaveNotices();

// The autoplay options of the command line (--levels A-B or --count N, --seed, --skill,
// --error-rate, --device); false with `error` set when one is wrong.
bool AutoplayOptionsFrom(const CommandLine& cl, AutoplayOptions& options, std::string* error);

// `twinfall --headless --autoplay --levels A-B | --count N [--seed N] [--skill RATE]
//  [--error-rate E]`. Returns the exit code.
int RunAutoplay(const CommandLine& cl);
