/*
 * Opens the leaderboard popup against a loopback HTTP server and checks its rows, status line and
 * offline fallback. Each world installs its own settings, which name the server or nothing, before
 * the screens are built. Answers arrive in real time while the game runs on simulated frames, so
 * opening the popup has to wait on both.
 */
#include "tests/screens/ScreensFixture.h"

#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "screens/StateLeaderboard.h"
#include "services/platform/AnonymousId.h"
#include "services/platform/GooglePlayerServiceMgr.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"
#include "ui/Localization.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace screens_test;

// The game's screens with settings that name `url` as the leaderboard (empty: none).
struct LeaderboardWorld {
  explicit LeaderboardWorld(const std::string& url)
      : settings(*engine::Settings::FromJson(
            url.empty() ? "{}" : R"({"leaderboard_url": ")" + url + R"("})", nullptr,
            [](const std::string&) { return std::nullopt; })),
        installed((engine::Settings::SetCurrent(&settings), true)) {}
  // Runs before the members are destroyed, so the global pointer is cleared while settings still
  // exists.
  ~LeaderboardWorld() { engine::Settings::SetCurrent(nullptr); }

  void OpenAndWait(int frames = 120) {
    GooglePlayerServiceMgr::I()->OnLeaderboardClicked();
    // The one-millisecond sleep gives the server's answer real time to arrive; stepping frames
    // alone could finish before it does.
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      screens.world.StepFrames(1);
    }
  }
  StateLeaderboard* popup() { return screens.Popup<StateLeaderboard>("Leaderboard"); }

  engine::Settings settings;
  // Members initialise in declaration order: settings is built, this initialiser makes it current,
  // and only then are the screens constructed. Reordering them would build the screens without the
  // url.
  bool installed;
  ScreensWorld screens;
};

TEST(LeaderboardPopupTest, WithAnEndpointItShowsTheTopEntriesAndMarksThePlayer) {
  testing_support::LoopbackHttpServer server;
  LeaderboardWorld w(server.Url());
  // The player's id is the installation's, known once the world has its data folder.
  server.SetAnswer({200, R"({"entries":[{"player":"x1","name":"Mira","score":40},{"player":")" +
                             AnonymousId::Get() + R"(","score":31},{"player":"x3","score":20}]})"});
  w.OpenAndWait();
  ASSERT_TRUE(w.screens.states->IsPopupShowing("Leaderboard"));
  StateLeaderboard* p = w.popup();
  EXPECT_EQ(p->shownRows(), 3);
  EXPECT_EQ(p->rows[0].name->text, "Mira");
  // The second entry has no name but carries this installation's id, so it reads as the player;
  // the third, also nameless, is labelled with its id.
  EXPECT_EQ(p->rows[1].name->text, Tr("online.you"));
  EXPECT_EQ(p->rows[1].score->text, "31");
  EXPECT_EQ(p->rows[2].name->text, Tr("online.player", "x3"));
  EXPECT_EQ(p->statusText->text, Tr("online.top", 3));
  // The close button closes it.
  w.screens.TapOn("Leaderboard", "ButtonClose");
  w.screens.world.AdvanceSeconds(1);
  EXPECT_FALSE(w.screens.states->IsPopupShowing("Leaderboard"));
}

TEST(LeaderboardPopupTest, WithoutAnEndpointOrAnAnswerItShowsTheOwnBestOffline) {
  {
    LeaderboardWorld w("");
    GameData::SetCurrentLevel(11);
    w.OpenAndWait(30);
    StateLeaderboard* p = w.popup();
    ASSERT_TRUE(w.screens.states->IsPopupShowing("Leaderboard"));
    EXPECT_EQ(p->shownRows(), 0);
    EXPECT_EQ(p->statusText->text, Tr("online.offline"));
    // Index 11 is shown as level 12.
    EXPECT_EQ(p->ownText->text, Tr("online.own_best", 12));
  }
  testing_support::LoopbackHttpServer server;
  // A 200 status with a body that does not parse must end in the same offline look as having no
  // endpoint.
  server.SetAnswer({200, "not json"});
  LeaderboardWorld w(server.Url());
  w.OpenAndWait();
  EXPECT_EQ(w.popup()->shownRows(), 0);
  EXPECT_EQ(w.popup()->statusText->text, Tr("online.offline"));
}

}  // namespace
