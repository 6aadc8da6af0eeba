#pragma once

#include "core/GameEvents.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

// A stand-in for the screens: it records what the gameplay tells them, with the frame,
// so that a test of the gameplay alone can check what would be shown and when.
class RecordingGameEvents : public GameEvents {
 public:
  struct Call {
    std::string what;  // "ShowPopup TimeUp", "EnableShield", "OnMatch" …
    int frame = 0;
  };
  std::vector<Call> calls;
  int stars = 0;

  // The frame of the first call named `what`, or -1.
  int FrameOf(const std::string& what) const {
    for (const Call& c : calls)
      if (c.what == what) return c.frame;
    return -1;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }

  void OnStartNewLevel() override { Record("OnStartNewLevel"); }
  void OnMatch(engine::Vec3, int) override { Record("OnMatch"); }
  void OnComboIncrease() override { Record("OnComboIncrease"); }
  void OnLevelComplete() override { Record("OnLevelComplete"); }
  void OnBoosterCountChanged() override { Record("OnBoosterCountChanged"); }
  void OnClearStar() override {
    Record("OnClearStar");
    ++stars;
  }
  void OnUsePreboosterTime() override { Record("OnUsePreboosterTime"); }
  int StarCount() const override { return stars; }
  void SetStarCount(int s) override { stars = s; }
  void ShowPopup(const std::string& name) override { Record("ShowPopup " + name); }
  void EnableShield() override { Record("EnableShield"); }
  void ShowAdBreak(std::function<void()> onClosed) override { Record("ShowAdBreak"); }
  void PauseComboBar() override { Record("PauseComboBar"); }
  void ResumeComboBarWithDelay() override { Record("ResumeComboBarWithDelay"); }

 private:
  void Record(std::string what) { calls.push_back({std::move(what), engine::Time::frameCount()}); }
};
