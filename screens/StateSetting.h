#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

#include <string>

namespace engine {
class GameObject;
}
class ToggleButton;

// The popup "Setting", opened from the home screen: the sound and vibration switches, the
// language (Chinese or English, kept as the player's choice), feedback by e-mail, the
// store's rating page, the leaderboard, the publisher's other games, and close.
class StateSetting : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/SettingLayout.cpp) and hands it to the state machine.
  static StateSetting* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr const char* PRODUCT_NAME = "Twinfall";
  static constexpr const char* SETTING_SUPPORT_EMAIL = "support_email";
  static constexpr const char* SETTING_MORE_GAMES = "more_games_link";
  static constexpr const char* DEFAULT_SUPPORT_EMAIL = "support@twinfall.example";
  static constexpr const char* DEFAULT_MORE_GAMES = "https://store.twinfall.example/search?q=Twinfall";
  // The application's version for the feedback mail; the app sets it at start.
  static inline std::string AppVersion = "dev";

  engine::Ref<engine::GameObject> ButtonMoreGames;
  engine::Ref<ToggleButton> soundSwitch;
  engine::Ref<ToggleButton> vibrateSwitch;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnCloseClicked();
  void OnMailUsClicked();
  void OnRatingClicked();
  void OnLeaderboardClicked();
  void OnMoreGamesClicked();
  void OnSoundClicked();
  void OnVibrateClicked();
  // Chinese ↔ English, stored as the player's choice.
  void OnLanguageClicked();

  // Percent-encodes every byte but letters, digits and "-_.~" (a space becomes %20).
  static std::string EscapeURL(const std::string& text);
  struct MailDetails {
    std::string version, language, model, system, userId;
    int shownLevel = 1;
  };
  // The feedback mail's mailto: link.
  static std::string MailLink(const std::string& address, const MailDetails& details);
  void SendEmail();
};
