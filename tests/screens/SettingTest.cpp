/*
 * Drives the settings popup by taps in a headless game and checks the stored settings, the opened
 * links and the popup stack. The shared constructor opens the popup from Home, so a test body
 * starts with Setting on screen. The link tests read back the addresses the shell recorded or call
 * the link builders directly with odd values. Language and current settings are set through static
 * calls, not on the test's own scene, so the destructor puts them back for the next test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "engine/platform/Shell.h"
#include "engine/ui/Text.h"
#include "screens/StatePause.h"
#include "screens/StateSetting.h"
#include "services/platform/RatingCotroller.h"
#include "tests/screens/LevelEndFixture.h"
#include "ui/Localization.h"

namespace screens_test {
namespace {

class SettingTest : public LevelEndTest {
 protected:
  // The last wait lets the popup finish opening, because the input shield is up until then and
  // would swallow the first tap of a test.
  SettingTest() {
    world.AdvanceSeconds(0.5);
    TapOn("Home", "ButtonSetting");
    world.AdvanceSeconds(0.5);
  }
  ~SettingTest() override {
    Localization::SetLanguage("zh");
    engine::Settings::SetCurrent(nullptr);
  }
  std::vector<std::string> Urls() { return world.scene().GetSystem<engine::Shell>().OpenedUrls(); }
};

TEST_F(SettingTest, TheSoundAndVibrationSwitchesFlipTheStoredSettings) {
  TapOn("Setting", "ButtonSound");
  EXPECT_FALSE(GameData::GetIsSound());
  TapOn("Setting", "ButtonVibrate");
  EXPECT_FALSE(GameData::GetIsVibrate());
  // Tapping the same button again must turn sound back on, which shows a toggle and not a one-way
  // switch.
  TapOn("Setting", "ButtonSound");
  EXPECT_TRUE(GameData::GetIsSound());
}

TEST_F(SettingTest, TheLanguageSwitchFollowsAtOnceAndIsKept) {
  // Fixes the starting language, so the first tap must lead to "en" and the second back to "zh".
  Localization::SetLanguage("zh");
  TapOn("Setting", "ButtonLanguage");
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Localization::LANGUAGE_KEY, ""), "en");
  world.StepFrames(2);
  auto* caption = Child(Child(Screen("Setting"), "ButtonLanguage"), "Caption")->GetComponent<engine::Text>();
  EXPECT_EQ(caption->text, "English");
  TapOn("Setting", "ButtonLanguage");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Localization::LANGUAGE_KEY, ""), "zh");
}

TEST_F(SettingTest, RatingTwiceOpensTheStoreTwiceAndRemembersOnce) {
  TapOn("Setting", "ButtonRate");
  TapOn("Setting", "ButtonRate");
  EXPECT_EQ(Urls(), std::vector<std::string>(2, "https://store.twinfall.example/app/com.twinfall.game"));
  // Both taps open the link, yet the stored value ends at 1, so it is a flag and not a count.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rate", 0), 1);
}

// The feedback mail: a percent-encoded mailto: link that carries the shown level and the
// ads status; settings that would change what the link does are refused.
TEST_F(SettingTest, TheFeedbackMailIsAnEncodedMailtoLink) {
  // Levels are stored from zero and shown from one: index 6 must read 7 in the mail.
  GameData::SetCurrentLevel(6);
  TapOn("Setting", "ButtonMail");
  ASSERT_EQ(Urls().size(), 1u);
  const std::string mail = Urls()[0];
  // rfind from position 0 can match only at the very start, so this is a prefix check.
  EXPECT_EQ(mail.rfind("mailto:support%40twinfall.example?subject=Twinfall%20-%20Feedback&body=", 0), 0u) << mail;
  EXPECT_NE(mail.find("%0A%0A%0A%0A%0AApp%20name%3A%20Twinfall"), std::string::npos);
  EXPECT_NE(mail.find("Ads%20Status%3A%20Enable%0ACurrent%20Level%3A%207"), std::string::npos);
  EXPECT_EQ(mail.find(' '), std::string::npos);

  StateSetting::MailDetails odd;
  odd.version = "1&body=evil";
  odd.userId = "\n?x=1";
  std::string link = StateSetting::MailLink("a@b.c", odd);
  // The second search begins one character past the first "&body=", so it finds only a further
  // one. Encoding turns the & and = of the version into %26 and %3D, which keeps them inside the
  // one body.
  EXPECT_EQ(link.find("&body=", link.find("&body=") + 1), std::string::npos) << "one body only";
  EXPECT_NE(link.find("1%26body%3Devil"), std::string::npos);
}

// Template and id are judged apart, and only the refused one is replaced. A plain http template
// gives the default store address with com.my.game kept, while the id x&y=1 gives the shop's own
// address with the default id.
TEST_F(SettingTest, StoreLinkSettingsThatAreNotSafeFallBackToTheDefaults) {
  struct Case {
    const char* templ;
    const char* id;
    const char* link;
  } cases[] = {
      {"https://shop.example/x?id={0}", "com.my.game", "https://shop.example/x?id=com.my.game"},
      {"http://shop.example/{0}", "com.my.game", "https://store.twinfall.example/app/com.my.game"},
      {"https://shop.example/{0}", "x&y=1", "https://shop.example/com.twinfall.game"},
      {"https://shop.example/ {0}", "a", "https://store.twinfall.example/app/a"},
      {"file:///etc/{0}", "a", "https://store.twinfall.example/app/a"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto settings = engine::Settings::FromJson(
        std::string(R"({"store_link_template": ")") + c.templ + R"(", "application_id": ")" + c.id + "\"}", &error,
        [](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(settings) << error;
    engine::Settings::SetCurrent(&*settings);
    EXPECT_EQ(RatingCotroller::StoreLink(), c.link) << c.templ;
    // SetCurrent was given the address of an object local to this pass, so it is cleared before
    // that object goes away.
    engine::Settings::SetCurrent(nullptr);
  }
  EXPECT_FALSE(engine::Shell::IsOpenableUrl("javascript:alert(1)"));
  EXPECT_FALSE(engine::Shell::IsOpenableUrl("https://a b"));
}

TEST_F(SettingTest, ThePauseRatingAndLeaderboardButtonsLeaveTheLevelPaused) {
  // Setting is still open from the constructor and has to leave before a level starts.
  states->ExitPopUp();
  world.AdvanceSeconds(0.5);
  StartLevel(3);
  TapOn("Game", "ButtonPause");
  world.AdvanceSeconds(0.5);
  TapOn("Pause", "ButtonRating");
  EXPECT_EQ(Urls().size(), 1u);
  TapOn("Pause", "ButtonLeaderboard");
  world.AdvanceSeconds(0.5);
  // The leaderboard stacks on Pause instead of replacing it, so one back press returns to the
  // paused level.
  EXPECT_EQ(states->showingPopups(), (std::vector<std::string>{"Pause", "Leaderboard"}));
  EXPECT_TRUE(gm->DisableTouch());
  PressBack();
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"Pause"});
}

}  // namespace
}  // namespace screens_test
