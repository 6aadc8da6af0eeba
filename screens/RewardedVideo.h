#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
}

// A rewarded video asked for by a screen, with the three ways it can end told apart:
// rewarded; shown but closed before the end (the player declined); or never shown (none
// was ready, or the show failed). The ads facade answers only "rewarded or not"; whether
// the video was on screen comes from the facade's record of the request. The answer
// comes exactly once.
class RewardedVideo {
 public:
  enum class Outcome { Rewarded, Declined, NotShown };
  static void Show(const std::string& reason, std::function<void(Outcome)> done);
  // A video could be shown now (the buttons that ask for one wake with it).
  static bool IsReady();
  // A button that asks for a video: interactable and fully drawn when `ready`, faded
  // (and dead) otherwise.
  static void ShowButton(engine::Button* button, bool ready);

  // Stands in for the ad network while it lives (tests): every request goes to `answer`,
  // which may answer at once or keep `done` for later, and a video is ready whenever
  // `ready` says so.
  using Answer = std::function<void(const std::string& reason, std::function<void(Outcome)> done)>;
  class ScopedStandIn {
   public:
    explicit ScopedStandIn(Answer answer, std::function<bool()> ready = [] { return true; });
    ~ScopedStandIn();
    ScopedStandIn(const ScopedStandIn&) = delete;
    ScopedStandIn& operator=(const ScopedStandIn&) = delete;

   private:
    Answer previousAnswer_;
    std::function<bool()> previousReady_;
  };
};
