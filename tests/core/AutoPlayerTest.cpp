#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/AutoPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "tests/core/GameFixture.h"

namespace {

class AutoPlayerTest : public GameTest, public ::testing::WithParamInterface<float> {
 protected:
  // What the choice rule names on the pile as it lies now: the first two tappable objects
  // of the lowest model number that has two, and the first tappable object of the lowest
  // other model (where a miss goes).
  struct Expected {
    DragableObject* first = nullptr;
    DragableObject* second = nullptr;
    DragableObject* miss = nullptr;
  };
  Expected ByTheRule() {
    auto* ui = world.scene().FindSystem<engine::UiSystem>();
    std::map<int, std::vector<DragableObject*>> tappable;
    for (DragableObject* d : Live()) {
      if (d->WillDestroy()) continue;
      auto p = ScreenOf(d);
      if (p && !(ui && ui->IsPointerOverUi(*p))) tappable[d->Index()].push_back(d);
    }
    Expected e;
    for (auto& [model, list] : tappable)
      if (list.size() >= 2) {
        e.first = list[0];
        e.second = list[1];
        for (auto& [other, olist] : tappable)
          if (other != model) {
            e.miss = olist[0];
            break;
          }
        break;
      }
    return e;
  }
  bool InField(DragableObject* d) { return std::find(Live().begin(), Live().end(), d) != Live().end(); }
};

// The bot's first pair is the one the rule names, and with every second tap a miss, the
// second tap holds the rule's other object instead.
TEST_P(AutoPlayerTest, TheFirstChoiceIsTheRulesPair) {
  const float errorRate = GetParam();
  StartLevel(5);  // 60 pairs: many models, several of them half hidden
  WaitSpawned(3);
  Expected e = ByTheRule();
  ASSERT_NE(e.second, nullptr);
  ASSERT_NE(e.miss, nullptr);
  world.scene().CreateGameObject("Bot")->AddComponent<AutoPlayer>(AutoPlayer::Skill{20, errorRate}, 3);

  const int matchesBefore = logic->totalMatches;
  const size_t objectsBefore = Live().size();
  int frames = 0;
  while (logic->CurrentDragableObject() == nullptr && ++frames < 30) world.StepFrames(1);
  ASSERT_EQ(logic->CurrentDragableObject(), e.first);
  if (errorRate == 0) {
    while (logic->totalMatches == matchesBefore && ++frames < 90) world.StepFrames(1);
    EXPECT_EQ(logic->totalMatches, matchesBefore + 1);
    EXPECT_EQ(Live().size(), objectsBefore - 2);
    EXPECT_FALSE(InField(e.first));
    EXPECT_FALSE(InField(e.second));
  } else {
    while (logic->CurrentDragableObject() == e.first && ++frames < 90) world.StepFrames(1);
    EXPECT_EQ(logic->CurrentDragableObject(), e.miss);
    EXPECT_EQ(logic->totalMatches, matchesBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(ErrorRates, AutoPlayerTest, ::testing::Values(0.0f, 1.0f));

}  // namespace
