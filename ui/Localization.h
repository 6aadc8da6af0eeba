#pragma once

#include "engine/ui/TextFormat.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The string tables: every text a player reads, by key, in each language the game speaks.
// The tables are JSON objects of key → text under assets/Strings/<language>/, one file per
// area of the game (home.json, pause.json …), all files of a language read together the
// first time a text is asked for. Texts may hold {0}-style placeholders (see TextFormat).
//
// The language is process-wide, like the art: Chinese until someone chooses; the app
// picks it at start (the --lang option, else the player's choice on the settings screen,
// else the system locale) and the settings screen switches it. Texts on screen that were
// placed with LocalizedText follow a switch at once.
class Localization {
 public:
  // The player's choice, stored by the settings screen ("zh" or "en").
  static constexpr const char* LANGUAGE_KEY = "language";
  static constexpr const char* DEFAULT_LANGUAGE = "zh";

  // The languages the game speaks, in the order the settings screen offers them.
  static const std::vector<std::string>& Languages();
  static bool IsLanguage(std::string_view language);

  // Switches the language (unknown names are ignored and return false).
  static bool SetLanguage(std::string_view language);
  static const std::string& Language();
  // Counts every switch, so that texts on screen can tell when to redraw.
  static int Version();

  // The language a locale asks for: "zh…" locales are Chinese, every other one English.
  // Takes the values of LC_ALL, LC_MESSAGES and LANG (any may be null or empty; the first
  // one set decides).
  static std::string FromLocale(const char* lcAll, const char* lcMessages, const char* lang);

  // The text of `key` in the current language; a key missing there comes from the other
  // language, and a key missing everywhere is shown as itself (and logged once).
  static const std::string& Get(std::string_view key);

  // A language's whole table as read from the assets (for tests and tools).
  static std::map<std::string, std::string> Table(std::string_view language);
  // Forgets the tables read so far; the next Get reads them again.
  static void Reload();
};

namespace localization_detail {
template <class T>
engine::TextFormat::Arg ToArg(const T& v) {
  if constexpr (std::is_integral_v<T>)
    return static_cast<long long>(v);
  else if constexpr (std::is_floating_point_v<T>)
    return static_cast<double>(v);
  else
    return std::string(v);
}
}  // namespace localization_detail

// The text of `key` in the player's language.
inline const std::string& Tr(std::string_view key) { return Localization::Get(key); }

// The text of `key` with its placeholders filled: Tr("game.level", 6) → "关卡6".
template <class Arg0, class... Args>
std::string Tr(std::string_view key, const Arg0& arg0, const Args&... args) {
  std::vector<engine::TextFormat::Arg> list{localization_detail::ToArg(arg0),
                                            localization_detail::ToArg(args)...};
  return engine::TextFormat::FormatList(Localization::Get(key), list);
}
