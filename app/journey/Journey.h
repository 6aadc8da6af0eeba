#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/journey/JourneyPolicy.h"

class CommandLine;
namespace engine {
class Scene;
}

// A journey of the bot through the whole game, headless: from the home screen, `count`
// levels through every screen on the way.
struct JourneyOptions {
  uint64_t seed = 1;
  int count = 3;
  float tapsPerSecond = 4;
  float errorRate = 0;
  JourneyPolicy policy;
  std::string device = "phone";
  // Called once the scene is built (tests change remote values or add watchers).
  std::function<void(engine::Scene&)> onSceneBuilt;
};

struct JourneyResult {
  std::vector<std::string> lines;  // one per screen seen
  std::string summary;             // empty after an error
  std::string error;
  int exitCode = 0;
};

// The calendar the journey's daily offers see: a fixed day, moving with simulated time,
// so that the same seed and options give the same run on any day.
inline constexpr int64_t kJourneyStartUnixSeconds = 1740830400;  // 2025-03-01 12:00 UTC

JourneyResult RunJourneyHeadless(const JourneyOptions& options,
                                 const std::function<void(const std::string&)>& print = nullptr);

// `twinfall --headless --autoplay --journey --count N [--seed S] [--skill R]
//  [--error-rate E] [--policy LIST]`. Returns the exit code.
int RunJourney(const CommandLine& cl);
// Reads the journey's options from the command line; false with a message.
bool JourneyOptionsFrom(const CommandLine& cl, JourneyOptions& out, std::string* error);
