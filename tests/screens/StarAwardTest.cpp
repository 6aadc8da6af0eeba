#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Text.h"
#include "foundation/GPoolManager.h"
#include "tests/screens/ScreensFixture.h"

#include <vector>

namespace screens_test {
namespace {

class StarAwardTest : public ScreensTest {
 protected:
  // Steps frames until no star is in the air; returns the real time of each landing,
  // counted from the moment this is called.
  std::vector<double> Landings(double limit = 3) {
    std::vector<double> at;
    auto now = [this] { return world.scene().time().unscaledTime; };
    double start = now();
    int count = game->StarCount;
    while (now() - start < limit) {
      world.StepFrames(1);
      for (; count < game->StarCount; ++count) at.push_back(now() - start);
      if (game->flyingStars() == 0 && now() - start > 0.6) break;
    }
    return at;
  }
};

TEST_F(StarAwardTest, TheKthMatchOfAChainEarnsKStarsStaggeredAndEachLandsAfterOneSecond) {
  struct Case {
    int comboIndex;  // as the match rules leave it when they call the award
    std::vector<double> starts;
  } cases[] = {
      {1, {0}},               // the combo had lapsed (or the level's last match)
      {2, {0}},               // first match of a chain
      {3, {0, 0.5 / 3}},      // second
      {4, {0, 0.125, 0.25}},  // third
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comboIndex);
    game->StarCount = 0;
    bar->comboIndex = c.comboIndex;
    game->OnMatch({3, 0, 2}, 99);  // neither argument changes the award
    std::vector<double> landed = Landings();
    ASSERT_EQ(landed.size(), c.starts.size());
    // A delayed start waits for the frame that reaches it, and flies from the next one.
    for (size_t i = 0; i < landed.size(); ++i) EXPECT_NEAR(landed[i], c.starts[i] + 1.0, 2.5 / 60);
    EXPECT_EQ(game->StarQuanlity->text, std::to_string(c.starts.size()));
  }
}

TEST_F(StarAwardTest, AStarFliesFromItsStartToTheCounterAndGoesBackToThePool) {
  bar->comboIndex = 2;
  game->OnMatch({}, 0);
  // The flight has begun: one pooled star, at the start point on its first frame.
  GPoolManager::ObjectPool* pool = nullptr;
  for (auto& p : GPoolManager::I()->pools())
    if (p->gameObject() == game->Star.get()) pool = p.get();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->spawnedCount(), 1u);
  std::vector<engine::GameObject*> flying;
  pool->GetSpawned(flying);
  engine::Vec3 start = game->RectStart->transform().position();
  EXPECT_NEAR(flying[0]->transform().position().x, start.x, 0.01f);
  EXPECT_NEAR(flying[0]->transform().position().y, start.y, 0.01f);
  world.AdvanceSeconds(0.95);
  engine::Vec3 to = game->RectTo->transform().position();
  engine::Vec3 near = flying[0]->transform().position();
  EXPECT_LT(engine::Vec3::Distance(near, to), engine::Vec3::Distance(start, to) * 0.15f);
  world.AdvanceSeconds(0.1);
  EXPECT_EQ(game->StarCount, 1);
  EXPECT_EQ(pool->spawnedCount(), 0u);
  EXPECT_EQ(game->flyingStars(), 0);
}

TEST_F(StarAwardTest, AClearBonusStarSoundsAndLandsAfterHalfASecond) {
  auto& audio = world.scene().GetSystem<engine::AudioEngine>();
  audio.ClearRecords();
  game->StarCount = 5;
  game->AddStarOnClear();
  std::vector<double> landed = Landings();
  EXPECT_EQ(audio.RecordsOf("Counter_one_shot").size(), 1u);
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_NEAR(landed[0], 0.5, 1.5 / 60);
  EXPECT_EQ(game->StarCount, 6);
}

TEST_F(StarAwardTest, StarsFlyOnRealTimeWhenTheGameIsStopped) {
  world.scene().time().timeScale = 0;
  bar->comboIndex = 3;
  game->OnMatch({}, 0);
  game->AddStarOnClear();
  std::vector<double> landed = Landings();
  world.scene().time().timeScale = 1;
  EXPECT_EQ(landed.size(), 3u);
  EXPECT_EQ(game->StarCount, 3);
}

}  // namespace
}  // namespace screens_test
