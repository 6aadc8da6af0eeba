/*
 * Checks the string tables and what depends on them: matching keys and placeholders, the choice of
 * language from the locale, filled-in texts, labels that follow a language change, and game
 * sources free of Chinese literals. The current language is shared by the whole process, so the
 * fixture reloads before each test and puts the default back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Localization.h"
#include "ui/LocalizedText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The committed tables come from the source tree.
const bool kAssetsFromSourceTree = [] {
  // Runs while globals are initialised, before a test can reload the tables, and overwrites a
  // value already in the environment.
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 1);
  return true;
}();

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Localization::Reload(); }
  void TearDown() override { Localization::SetLanguage(Localization::DEFAULT_LANGUAGE); }
};

// Collects argument numbers without their format or how often they occur, so {0} and {0:N2} both
// give 0. Translations may reorder or repeat arguments and still match.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  static const std::regex placeholder(R"(\{(\d+)(:[^}]*)?\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

// Every text exists in every language, with the same placeholders: a key added in one
// language only, or a translation that drops an argument, is caught here.
TEST_F(LocalizationTest, EveryLanguageHasEveryKeyWithTheSamePlaceholders) {
  auto zh = Localization::Table("zh");
  auto en = Localization::Table("en");
  ASSERT_FALSE(zh.empty());
  for (const auto& [key, text] : zh) {
    SCOPED_TRACE(key);
    auto it = en.find(key);
    ASSERT_NE(it, en.end()) << "no English text";
    EXPECT_FALSE(it->second.empty());
    EXPECT_EQ(Placeholders(text), Placeholders(it->second));
  }
  for (const auto& [key, text] : en) EXPECT_TRUE(zh.count(key)) << key << " has no Chinese text";
}

TEST_F(LocalizationTest, LocaleChoosesChineseOrEnglish) {
  // The first locale given decides, in the order all, messages, lang: en_US in all beats zh_CN in
  // lang. zh_TW also selects Chinese, and other languages such as de_DE fall back to English.
  struct Case {
    const char *all, *messages, *lang, *expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "en"},          {"", "", "", "en"},
      {nullptr, nullptr, "zh_CN.UTF-8", "zh"},    {nullptr, nullptr, "zh_TW", "zh"},
      {nullptr, nullptr, "C.UTF-8", "en"},        {nullptr, nullptr, "de_DE.UTF-8", "en"},
      {"en_US.UTF-8", nullptr, "zh_CN.UTF-8", "en"}, {nullptr, "zh_CN", "en_GB", "zh"},
  };
  // Null entries are printed as a dash, because streaming a null char pointer is undefined
  // behaviour.
  for (const Case& c : cases)
    EXPECT_EQ(Localization::FromLocale(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST_F(LocalizationTest, TextsFollowTheLanguageAndFillTheirPlaceholders) {
  EXPECT_EQ(Tr("common.level", 6), "关卡6");
  EXPECT_EQ(Tr("game.combo", 3), "X3 连击");
  // An unknown language is refused and leaves the current one in place.
  EXPECT_FALSE(Localization::SetLanguage("fr"));
  EXPECT_EQ(Localization::Language(), "zh");
  ASSERT_TRUE(Localization::SetLanguage("en"));
  EXPECT_EQ(Tr("common.level", 6), "Level 6");
  EXPECT_EQ(Tr("pause.title"), "Paused");
  // A key nobody wrote shows as itself rather than as nothing.
  testing_support::LogRecorder log;
  EXPECT_EQ(Tr("no.such.key"), "no.such.key");
  EXPECT_EQ(Tr("no.such.key"), "no.such.key");
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << "logged once";
}

TEST_F(LocalizationTest, ALocalizedTextOnScreenSwitchesWithTheLanguage) {
  testing_support::HeadlessWorld world;
  engine::GameObject* go = world.scene().CreateGameObject("Label");
  auto* text = go->AddComponent<engine::Text>();
  // The key and the argument 12 stay tied to the label, so it can be written again in another
  // language without a new call.
  Localize(text, "common.level_title", 12);
  EXPECT_EQ(text->text, "关卡 12");
  Localization::SetLanguage("en");
  world.StepFrames(1);
  EXPECT_EQ(text->text, "Level 12");
  // An inactive text catches up when it shows again.
  go->SetActive(false);
  Localization::SetLanguage("zh");
  world.StepFrames(1);
  go->SetActive(true);
  // Checked without stepping a frame: the label refreshes as part of being activated.
  EXPECT_EQ(text->text, "关卡 12");
}

// Player-visible texts live in the string tables, not in the code: a Chinese string
// literal in a game source file is a text that bypasses them.
TEST_F(LocalizationTest, NoGameSourceHoldsAChineseLiteral) {
  namespace fs = std::filesystem;
  // Matches an opening quote followed, before another quote, by a three-byte UTF-8 sequence with
  // lead byte E4 to E9, which is U+4000 to U+9FFF. For example, 关 is E5 85 B3.
  const std::regex cjkLiteral("\"[^\"\\n]*[\\xe4-\\xe9][\\x80-\\xbf][\\x80-\\xbf]");
  std::vector<std::string> found;
  for (const char* folder : {"app", "core", "data", "foundation", "screens", "services", "ui"}) {
    fs::path root = fs::path(TWINFALL_SOURCE_DIR) / folder;
    // Iterating over a missing folder would throw.
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        // Text from the first // on is dropped, so comments may contain Chinese.
        auto comment = line.find("//");
        std::string code = comment == std::string::npos ? line : line.substr(0, comment);
        if (std::regex_search(code, cjkLiteral))
          found.push_back(fs::relative(entry.path(), TWINFALL_SOURCE_DIR).string() + ":" + std::to_string(n));
      }
    }
  }
  // Asserted after the whole scan, so one run lists each place found.
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
