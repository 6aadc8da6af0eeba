/*
 * Connects the settings buttons to sound, vibration, language, rating, leaderboard, web link and
 * feedback mail. The handlers do nothing once the popup is closing. The mail goes through
 * SendEmail, which gathers the details, and MailLink, which builds the escaped link for the shell
 * to open.
 */
#include "screens/StateSetting.h"

#include "data/GameData.h"
#include "engine/platform/InstallId.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Shell.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateManager.h"
#include "services/platform/RatingCotroller.h"
#include "ui/Localization.h"
#include "ui/ToggleButton.h"
#include "services/platform/GooglePlayerServiceMgr.h"

#include <algorithm>
#include <cstdio>

// The switches are refreshed before the popup appears, so they show the current state. The
// caller's flag is ignored: this popup passes true both on entry and on exit.
void StateSetting::OnEnter(bool) {
  if (soundSwitch) soundSwitch->UpdateStatus();
  if (vibrateSwitch) vibrateSwitch->UpdateStatus();
  SimplePopup::OnEnter(true);
}

void StateSetting::OnExit(bool) { SimplePopup::OnExit(true); }

void StateSetting::OnCloseClicked() {
  if (!IsClosing()) StateManager::I()->ExitPopUp();
}

void StateSetting::OnSoundClicked() {
  if (soundSwitch && !IsClosing()) soundSwitch->OnClicked();
}

void StateSetting::OnVibrateClicked() {
  if (vibrateSwitch && !IsClosing()) vibrateSwitch->OnClicked();
}

void StateSetting::OnLanguageClicked() {
  if (IsClosing()) return;
  // Anything other than "zh" switches to "zh", so the button toggles between two languages. The
  // choice is stored only if SetLanguage accepted it.
  std::string next = Localization::Language() == "zh" ? "en" : "zh";
  if (Localization::SetLanguage(next)) engine::PlayerPrefs::SetString(Localization::LANGUAGE_KEY, next);
}

void StateSetting::OnRatingClicked() {
  if (!IsClosing()) RatingCotroller::Rate();
}

void StateSetting::OnLeaderboardClicked() {
  if (!IsClosing()) GooglePlayerServiceMgr::I()->OnLeaderboardClicked();
}

void StateSetting::OnMoreGamesClicked() {
  if (IsClosing()) return;
  std::string link = engine::Settings::Current().GetOr(SETTING_MORE_GAMES, DEFAULT_MORE_GAMES);
  // rfind with position 0 tests only the start of the text. A configured link that is not https or
  // that the shell cannot open is replaced by the default.
  if (link.rfind("https://", 0) != 0 || !engine::Shell::IsOpenableUrl(link)) link = DEFAULT_MORE_GAMES;
  scene().GetSystem<engine::Shell>().OpenURL(link);
}

void StateSetting::OnMailUsClicked() {
  if (!IsClosing()) SendEmail();
}

std::string StateSetting::EscapeURL(const std::string& text) {
  std::string out;
  // Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: C3 A9 turns into
  // "%C3%A9". The unsigned type matters, as a negative char would print more than two hex digits.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the closing zero.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string StateSetting::MailLink(const std::string& address, const MailDetails& d) {
  // The leading line breaks leave space for the player's own text above the details. They are
  // escaped to "%0A" with the rest of the body.
  std::string body = "\n\n\n\n\nApp name: " + std::string(PRODUCT_NAME) + "\nVersion: " + d.version +
                     "\nLanguage: " + d.language + "\nModel: " + d.model + "\nSystem version: " +
                     d.system + "\nUser ID: " + d.userId + "\nAds Status: Enable\nCurrent Level: " +
                     std::to_string(d.shownLevel);
  return "mailto:" + EscapeURL(address) + "?subject=" + EscapeURL(std::string(PRODUCT_NAME) + " - Feedback") +
         "&body=" + EscapeURL(body);
}

void StateSetting::SendEmail() {
  std::string address = engine::Settings::Current().GetOr(SETTING_SUPPORT_EMAIL, DEFAULT_SUPPORT_EMAIL);
  // The address is escaped like the rest, but one with no "@" is not an address at all.
  if (address.find('@') == std::string::npos) address = DEFAULT_SUPPORT_EMAIL;
  MailDetails d;
  d.version = AppVersion;
  d.language = Localization::Language();
  d.model = "Desktop";
  d.system = "Linux";
  // Without a data folder the user ID keeps its default value and the mail is still sent to the
  // shell.
  if (const engine::DataFolder* folder = engine::DataFolder::Current()) d.userId = engine::InstallId::Get(*folder);
  // Levels are counted from 0 but shown from 1: 4 becomes 5, and a negative value becomes 1.
  d.shownLevel = std::max(0, GameData::GetCurrentLevel()) + 1;
  scene().GetSystem<engine::Shell>().OpenURL(MailLink(address, d));
}
