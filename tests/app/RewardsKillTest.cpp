#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/journey/Journey.h"
#include "data/ChestReward.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "data/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/HeadlessWorld.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

using engine::PrefStore;

namespace {

const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

// What the child reports, one byte per screen it has seen.
enum Seen : char { SeenOther = 'o', SeenChest = 'c', SeenStarMultiple = 's' };

// The child: the journey bot plays on from the stored progress (short levels of six
// pairs, no coins spent and none earned but from chests) until it is killed, telling the
// parent every screen it sees.
[[noreturn]] void PlayForever(const std::string& root, uint64_t seed, int fd) {
  setenv("TMPDIR", (root + "/tmp").c_str(), 1);
  engine::Log::SetEnabled(false);
  engine::DataFolder folder(root);
  engine::DataFolder::SetCurrent(&folder);
  auto store = PrefStore::Open(root + "/prefs.db");
  if (!store) _exit(3);
  engine::PlayerPrefs::SetStore(store.get());
  JourneyOptions o;
  o.seed = seed;
  o.count = 100000;
  JourneyPolicy::Parse("continue=no,skip=no,boosters=none", o.policy, nullptr);
  o.onSceneBuilt = [](engine::Scene&) {
    FirebaseRemoteConfigMgr::customLevel = R"({"level": {"count": [6], "time": [900]}})";
    FirebaseRemoteConfigMgr::LoadLevelData();
  };
  RunJourneyHeadless(o, [fd](const std::string& line) {
    std::string screen = nlohmann::json::parse(line).value("screen", "");
    char c = screen == "OpenChest" ? SeenChest : screen == "StarMultiple" ? SeenStarMultiple : SeenOther;
    if (write(fd, &c, 1) != 1) _exit(4);
  });
  _exit(5);  // the journey ended by itself
}

// Waits until the child reports `wanted` (or anything, for SeenOther), for at most `limit`.
bool AwaitSeen(int fd, char wanted, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char c = 0;
    if (read(fd, &c, 1) != 1) return false;
    if (wanted == SeenOther || c == wanted) return true;
  }
}

// What the parent reads back after a kill.
struct Stored {
  int coins = 0, opened = 0;
  std::optional<ChestReward> pending;
  std::string pendingText;
};

// Kills a child playing the journey at random moments — often inside "OpenChest" and
// "StarMultiple" — 100 times. After every kill the data loads and every counter is sane;
// a chest reward that was drawn is either still pending (the same one) or was granted
// once: the coins (which only chests give here) grew by 6 to 19 for each reward gone from
// the store, never by more, never by less.
TEST(RewardsKill, AKilledJourneyNeverLosesNorDoublesAChestReward) {
  testing_support::TempDir dir;
  const std::string root = dir.path();
  std::filesystem::create_directories(root + "/tmp");
  { ASSERT_TRUE(PrefStore::Open(root + "/prefs.db")); }
  const int kills = std::getenv("TWINFALL_SOAK") ? 1000 : 100;
  std::mt19937 random(13);
  Stored last;
  int pendingAfterKill = 0, granted = 0, killedInChest = 0, killedInStars = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const int mode = kill % 4;
    if (mode == 0) {
      // A full star chest waits at home: the child opens it first.
      auto store = PrefStore::Open(root + "/prefs.db");
      if (store->GetString(GameData::KEY_PENDING_CHEST_REWARD, "").empty())
        store->SetInt(GameData::KEY_STAR_CHEST_PROGRESS, GameData::STAR_CHEST_MAX);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayForever(root, static_cast<uint64_t>(kill + 1), fds[1]);
    }
    close(fds[1]);
    bool seen = false;
    if (mode == 0 || last.pending) seen = AwaitSeen(fds[0], SeenChest, std::chrono::seconds(3));
    else if (mode == 1) seen = AwaitSeen(fds[0], SeenStarMultiple, std::chrono::seconds(5));
    else if (mode == 2) seen = AwaitSeen(fds[0], SeenOther, std::chrono::seconds(3));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (mode == 3 ? 150000 : 25000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_FALSE(WIFEXITED(status)) << "the child stopped by itself with code " << WEXITSTATUS(status);
    killedInChest += seen && (mode == 0 || last.pending);
    killedInStars += seen && mode == 1;

    auto store = PrefStore::Open(root + "/prefs.db");
    ASSERT_TRUE(store) << "the data does not load after kill " << kill;
    for (const char* key : {GameData::KEY_DIAMOND, GameData::KEY_HINT, GameData::KEY_FREEZE, GameData::KEY_MAGNET,
                            GameData::KEY_TIME_BOOSTER, GameData::KEY_LEVEL, GameData::KEY_STAR_CHEST_PROGRESS,
                            GameData::KEY_CLAIM_STAR_CHEST_TIME, GameData::KEY_CLAIM_LEVEL_CHEST_TIME,
                            NewPackController::totalPackUnlockKey, NewPackController::levelProgressUnlockPackKey})
      ASSERT_GE(store->GetInt(key, 0), 0) << key << " after kill " << kill;
    ASSERT_LE(store->GetInt(GameData::KEY_STAR_CHEST_PROGRESS, 0), GameData::STAR_CHEST_MAX);
    ASSERT_GE(store->GetInt(GameData::KEY_LEVEL_CHEST_REWARD, 1), 1);
    Stored now;
    now.coins = store->GetInt(GameData::KEY_DIAMOND, 0);
    now.opened = store->GetInt(GameData::KEY_CLAIM_STAR_CHEST_TIME, 0) + store->GetInt(GameData::KEY_CLAIM_LEVEL_CHEST_TIME, 0);
    now.pendingText = store->GetString(GameData::KEY_PENDING_CHEST_REWARD, "");
    if (!now.pendingText.empty()) {
      now.pending = ChestReward::FromText(now.pendingText);
      ASSERT_TRUE(now.pending.has_value()) << "unreadable pending reward: " << now.pendingText;
      ASSERT_EQ(*now.pending, now.pending->Sane()) << now.pendingText;
    }
    store.reset();

    // The rewards that left the store since the last kill were granted.
    int openedSince = now.opened - last.opened;
    int grantedSince = (last.pending ? 1 : 0) + openedSince - (now.pending ? 1 : 0);
    ASSERT_GE(openedSince, 0);
    ASSERT_GE(grantedSince, 0) << "a reward appeared without a chest opened, kill " << kill;
    int gained = now.coins - last.coins;
    if (openedSince == 0 && last.pending && now.pending)
      ASSERT_EQ(now.pendingText, last.pendingText) << "the pending reward was drawn again";
    if (openedSince == 0 && last.pending && !now.pending)
      ASSERT_EQ(gained, last.pending->coins) << "the pending reward was not granted exactly once";
    ASSERT_GE(gained, ChestReward::MIN_COINS * grantedSince) << "a reward went missing, kill " << kill;
    ASSERT_LE(gained, ChestReward::MAX_COINS * grantedSince) << "a reward was granted twice, kill " << kill;
    pendingAfterKill += now.pending.has_value();
    granted += grantedSince;
    last = now;
  }
  RecordProperty("killedInChest", killedInChest);
  RecordProperty("killedInStarMultiple", killedInStars);
  RecordProperty("pendingAfterKill", pendingAfterKill);
  RecordProperty("rewardsGranted", granted);
  // The test proves something only if the kills landed where rewards are at stake.
  EXPECT_GT(killedInChest, kills / 5);
  EXPECT_GT(killedInStars, kills / 8);
  EXPECT_GT(pendingAfterKill, kills / 20) << "no kill caught a reward pending";
  EXPECT_GT(granted, kills / 10) << "hardly any reward was claimed";
}

}  // namespace
