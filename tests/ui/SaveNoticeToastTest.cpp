#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/SaveHealth.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/StorageFaults.h"
#include "engine/ui/Canvas.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Localization.h"
#include "ui/SaveNoticeToast.h"

namespace {

// A refused write shows one notice, in the player's language, for a few seconds of
// real time; it takes no touch and does not come back for the same reason.
TEST(SaveNoticeToast, ShowsARefusedSaveOnceThenFades) {
  testing_support::HeadlessWorld world;
  SaveHealth::Reset();
  Localization::SetLanguage("zh");
  testing_support::TempDir dir;
  auto store = engine::PrefStore::Open(dir.path() + "/prefs.db");
  engine::PlayerPrefs::SetStore(store.get());
  auto* toast = world.scene().CreateGameObject("Toast")->AddComponent<SaveNoticeToast>();
  world.StepFrames(2);
  EXPECT_FALSE(toast->IsShowing());

  engine::StorageFaults::Arm(engine::StorageFaults::Fault::DiskFull);
  GameData::IncreaseLevel();
  world.StepFrames(1);
  EXPECT_TRUE(toast->IsShowing());
  EXPECT_EQ(toast->Text(), Localization::Table("zh")["storage.cannot_save.disk_full"]);
  EXPECT_FALSE(toast->Text().empty());
  world.AdvanceSeconds(1);
  EXPECT_FLOAT_EQ(toast->Alpha(), 1);
  world.AdvanceSeconds(SaveNoticeToast::HOLD_SECONDS);
  EXPECT_FALSE(toast->IsShowing());
  GameData::IncreaseLevel();  // the same reason again: already told
  world.StepFrames(2);
  EXPECT_FALSE(toast->IsShowing());

  engine::StorageFaults::Disarm();
  EXPECT_TRUE(GameData::SavePoint());
  engine::PlayerPrefs::SetStore(&world.prefs());
  SaveHealth::Reset();
}

}  // namespace
