#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/journey/JourneyPolicy.h"
#include "app/journey/ScreenAnswerer.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class GameState;

// The bot that plays the whole game through its screens. Each frame it looks at the front
// screen; once that screen is fully open it writes one JSON line for it, then asks the
// screen's answerer (JourneyAnswerers) what to do and taps it as a pointer down and up at
// the element's centre — the same path a mouse takes, so a covered or dead button cannot
// be pressed. The level itself is played by the AutoPlayer beside it.
//
// It stops after `count` levels have ended (cleared or failed), at the next home screen or
// booster selection, or with an error: a screen it has no answerer for, a screen it stays
// on too long, or the journey's bound on simulated time.
class JourneyBot : public engine::Component {
 public:
  struct Options {
    JourneyPolicy policy;
    int count = 0;  // levels to play; 0 plays on
    double maxSeconds = 0;  // simulated time bound; 0: 25 min a level
    std::function<void(const std::string&)> print;  // one JSON line per screen seen
  };
  explicit JourneyBot(Options options);
  ~JourneyBot() override;

  void Start() override;
  void Update() override;

  bool finished() const { return finished_; }
  const std::string& error() const { return error_; }
  // The summary: the levels, the count of every screen seen, the player's state.
  std::string SummaryJson() const;
  const std::vector<std::string>& screensSeen() const { return seenOrder_; }
  int taps() const { return taps_; }

  // The screen line the bot writes (also for tests).
  static std::string ScreenLine(const std::string& screen);

 private:
  class View;
  struct LevelRecord {
    int level = 0;
    int pairs = 0;
    int matchesAtStart = 0;
    bool sawComplete = false;
    float timeLeft = 0;
    int timeUps = 0;
  };

  void OnSighting(const std::string& name);
  void BeginLevel();
  void EndLevel(const std::string& result);
  void Fail(const std::string& message);
  bool TapElement(const std::string& name);
  void TapAt(engine::Vec2 point);
  // A full-screen ad or the platform's alert covers the game: the bot answers it (true)
  // and nothing else this frame.
  bool AnswerOverlay(double now);

  Options options_;
  std::unique_ptr<View> view_;
  std::map<std::string, std::unique_ptr<ScreenAnswerer>> answerers_;
  GameState* front_ = nullptr;
  bool sighted_ = false;
  bool begun_ = false;
  double frontSince_ = 0;
  double cooldownUntil_ = 0;
  int pendingUp_ = 0;
  engine::Vec2 downAt_;
  std::unique_ptr<LevelRecord> record_;
  nlohmann::ordered_json levels_ = nlohmann::ordered_json::array();
  int levelsEnded_ = 0;
  nlohmann::ordered_json screens_ = nlohmann::ordered_json::object();
  std::vector<std::string> seenOrder_;
  bool finished_ = false;
  std::string error_;
  int taps_ = 0;
  std::string overlay_;  // "Interstitial", "RewardedVideo", "Alert" while one is up
  double overlaySince_ = 0;

  friend class View;
};
