#pragma once

#include <string>

// The store page of this application, for rating, and the mark that the player was sent
// there ("rate" = 1). The link is the store link template (a setting; it must be an https
// link with a {0} for the application's identifier, another setting) with the identifier
// filled in; an identifier that is not a plain package name is refused, so a setting can
// never turn the link into something else.
class RatingCotroller {
 public:
  static constexpr const char* KEY_RATE = "rate";
  static constexpr const char* SETTING_STORE_LINK = "store_link_template";
  static constexpr const char* SETTING_APPLICATION_ID = "application_id";
  static constexpr const char* DEFAULT_STORE_LINK = "https://store.twinfall.example/app/{0}";
  static constexpr const char* DEFAULT_APPLICATION_ID = "com.twinfall.game";

  // The store page's link; empty when the settings cannot make a safe one.
  static std::string StoreLink();
  // Opens the store page (nothing when there is no safe link).
  static void RedirectRate();
  // Opens the store page and remembers that the player was sent there.
  static void Rate();
  static bool isRated();
  static bool IsPackageName(const std::string& id);
};
