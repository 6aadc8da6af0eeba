#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Canvas;
class GameObject;
}  // namespace engine

// The tracking-consent prompt: asked once, before analytics and attribution may send
// anything that identifies the player. The answer is kept ("ShowATT" = 1 when the
// player allowed, "ATTAnswered" = 1 once they answered either way) and read through
// HasConsent and ConsentAnswered. Shown by ShowIfNeeded, which builds the prompt on its
// own canvas over everything; once answered, the game goes on (`onDone`).
class ATTController : public MonoSingleton<ATTController> {
 public:
  static constexpr const char* ClickedATTSettingKey = "ClickedATTSettingKey";
  static constexpr const char* ShowAskingATTDailyKey = "ShowAskingATTDailyKey";
  static constexpr const char* SHOW_ATT_KEY = "ShowATT";
  static constexpr const char* ANSWERED_KEY = "ATTAnswered";
  static constexpr int SORTING_ORDER = 34000;
  static constexpr float BACKGROUND_DELAY = 0.3f;

  engine::Ref<engine::GameObject> AskingShowNativePart;
  engine::Ref<engine::GameObject> NotAskingShowNativePart;
  engine::Ref<engine::GameObject> PopupAskingShowNative;
  engine::Ref<engine::Button> Background;

  // Whether the player allowed tracking, and whether they answered at all.
  static bool HasConsent();
  static bool ConsentAnswered();

  // Shows the prompt unless it was answered already; `onDone` runs once it is (at once
  // when there is nothing to ask).
  static void ShowIfNeeded(std::function<void()> onDone);
  bool IsShowing() const;

  // ----- buttons of the prompt
  void OnAllowclicked();
  void OnBackgroundClicked();
  void OnAskAppNotToTrackClicked();
  void OnNotNowClicked();
  // Where the buttons are, in screen pixels (to tap them like a player).
  engine::Rect AllowButtonScreenRect() const;
  engine::Rect NotNowButtonScreenRect() const;

  static void SaveShowNativeATT();
  static bool UsedToShowATTNative();
  // After the player came back from the system's tracking settings: report whether
  // tracking is now allowed.
  static void CheckAndTrackEventReaskATT();

  void Awake() override;

 private:
  void Build();
  void Finish();

  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::GameObject> allow_, notNow_;
  std::function<void()> onDone_;
};
