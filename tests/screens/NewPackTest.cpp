#include <gtest/gtest.h>

#include "core/DragableObject.h"
#include "core/ObjectLoader.h"
#include "data/NewPackController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/PrefStore.h"
#include "engine/templates/ModelTemplates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/Localization.h"

#include <set>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using engine::PlayerPrefs;

class NewPackTest : public ScreensTest {
 protected:
  StateNewPackProgress* progress() { return Popup<StateNewPackProgress>("NewPackProgress"); }
  StateNewPack* pack() { return Popup<StateNewPack>("NewPack"); }
  const engine::RenderFrame& frame() { return world.scene().GetSystem<engine::RenderWorld>().lastFrame(); }
  const engine::RenderStats& stats() { return world.scene().GetSystem<engine::RenderWorld>().lastStats(); }
  // The model names of a pack, from its folder.
  std::set<std::string> PackModels(const std::string& pack) {
    std::set<std::string> names;
    for (engine::GameObject* t : engine::ModelTemplates::Load(world.scene(), "Packs/" + pack)) names.insert(t->name());
    return names;
  }
  // A level was just cleared: the clear flow counts it and opens the popup that is due.
  void ClearLevel(int levelIndex) {
    GameData::SetCurrentLevel(levelIndex);
    gm->StartNewLevel(false);
    world.AdvanceSeconds(0.1);
    gm->ChooseWhereToGo();
    world.AdvanceSeconds(0.5);
  }
};

// The strip fills from the progress before the clear to 100 %, the pack is unlocked at
// once, and "NewPack" follows at 2.2 s.
TEST_F(NewPackTest, TheProgressPopupUnlocksAtOnceFillsAndGivesWayToTheNewPack) {
  PlayerPrefs::SetInt("totalPack", 2);  // the third pack needs 5 cleared levels
  PlayerPrefs::SetInt("levelProgressUnlockPack", 4);
  GameData::SetCurrentLevel(9);
  gm->StartNewLevel(false);
  world.AdvanceSeconds(0.1);
  gm->ChooseWhereToGo();
  world.StepFrames(1);
  ASSERT_EQ(states->TopPopup(), "NewPackProgress");
  EXPECT_NEAR(progress()->ProgressImage->fillAmount(), 0.8f, 1e-5);
  EXPECT_EQ(progress()->ProgressText->text, Tr("new_pack_progress.percent", 80));
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 3);
  EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("NearestLevelUnlockPack"), 9);
  EXPECT_EQ(progress()->unlockedPack(), "Pack03");
  world.AdvanceSeconds(0.9);
  EXPECT_NEAR(progress()->ProgressImage->fillAmount(), 0.8f, 1e-5);
  world.AdvanceSeconds(0.6);
  float mid = progress()->ProgressImage->fillAmount();
  EXPECT_GT(mid, 0.8f);
  EXPECT_LT(mid, 1.0f);
  world.AdvanceSeconds(0.55);
  EXPECT_NEAR(progress()->ProgressImage->fillAmount(), 1.0f, 1e-5);
  EXPECT_EQ(progress()->ProgressText->text, Tr("new_pack_progress.percent", 100));
  EXPECT_FALSE(states->IsPopupShowing("NewPack"));
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(states->IsPopupShowing("NewPack"));
}

// The new pack's first eight models stand on the stands, seen by the preview camera over
// the 2D layer (and by it only), unshadowed; OK removes them and leads to the clear
// popup. The next levels start with the new models.
TEST_F(NewPackTest, TheFirstEightModelsTurnOnTheStandsAndTheNextLevelsServeThem) {
  PlayerPrefs::SetInt("levelProgressUnlockPack", 1);
  ClearLevel(1);
  ASSERT_EQ(states->TopPopup(), "NewPackProgress");
  world.AdvanceSeconds(2.6);
  ASSERT_EQ(states->TopPopup(), "NewPack");
  ASSERT_EQ(pack()->ShowingObjects.size(), 8u);
  std::set<std::string> models = PackModels("Pack01");
  ASSERT_EQ(models.size(), 12u);
  auto templates = engine::ModelTemplates::Load(world.scene(), "Packs/Pack01");
  for (size_t i = 0; i < 8; ++i) {
    engine::GameObject* m = pack()->ShowingObjects[i].get();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), templates[i]->name());
    EXPECT_EQ(m->layer(), StateNewPack::PREVIEW_LAYER);
    auto* r = m->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(r->receiveShadows);
    EXPECT_FALSE(r->castShadows);
    EXPECT_EQ(m->transform().parent(), &pack()->NewObjectsParent[i]->transform());
  }
  engine::Camera* preview = pack()->CameraPreview->GetComponent<engine::Camera>();
  EXPECT_TRUE(preview->isActiveAndEnabled());
  world.StepFrames(1);
  ASSERT_EQ(frame().overViews.size(), 1u);
  EXPECT_EQ(stats().overViewRenderers, 8);
  // The play field's camera draws every other renderer (or culls it), and no preview model.
  int others = 0;
  for (engine::MeshRenderer* r : world.scene().FindObjectsOfType<engine::MeshRenderer>())
    others += r->gameObject().layer() != StateNewPack::PREVIEW_LAYER;
  EXPECT_EQ(stats().renderers + stats().culled, others);
  // The preview draws inside the window, not over the whole screen.
  engine::Rect area = pack()->PreviewArea->worldRect();
  EXPECT_NEAR(frame().overViews[0].viewport.width, area.width, 1);
  EXPECT_LT(frame().overViews[0].viewport.width, world.scene().display().width());
  // Each model stands over its stand picture.
  for (size_t i = 0; i < 8; ++i) {
    engine::Vec3 s = preview->WorldToScreenPoint(pack()->NewObjectsParent[i]->transform().position());
    engine::Rect stand = pack()->StandPictures[i]->worldRect();
    EXPECT_NEAR(s.x, stand.center().x, 1) << i;
    EXPECT_GT(s.y, stand.center().y) << i;
    EXPECT_LT(s.y, stand.yMax()) << i;
  }
  // The models turn.
  engine::Quat before = pack()->ShowingObjects[0]->transform().localRotation();
  world.AdvanceSeconds(0.5);
  EXPECT_NE(pack()->ShowingObjects[0]->transform().localRotation(), before);

  TapOn("NewPack", "ButtonOK");
  TapOn("NewPack", "ButtonOK");
  world.AdvanceSeconds(1);
  EXPECT_EQ(states->TopPopup(), "Clear");
  EXPECT_EQ(Opened("Clear"), 1);
  EXPECT_TRUE(pack()->ShowingObjects.empty());
  EXPECT_FALSE(pack()->CameraPreview->activeSelf());
  EXPECT_TRUE(frame().overViews.empty());
  states->ExitPopUpAll();
  world.AdvanceSeconds(1);

  // The next level starts with the new pack's models.
  EXPECT_EQ(ObjectLoader::I()->GetTempPrefabs().size(), 12u);
  StartLevel(2, 6);
  std::set<std::string> spawned;
  for (DragableObject* o : logic()->DragableObjects()) spawned.insert(o->gameObject().name());
  for (const std::string& name : spawned) EXPECT_TRUE(models.count(name)) << name << " is not of Pack01";
  EXPECT_EQ(spawned.size(), 6u);
}

// The tenth unlock shows the last pack, after which the clear popup has the look of every
// pack unlocked; the progress popup opened with nothing left unlocks nothing, reads past
// no list and gives way to the clear popup.
TEST_F(NewPackTest, PastTheLastPackNothingUnlocksAndTheClearShowsEveryPackUnlocked) {
  PlayerPrefs::SetInt("totalPack", 9);
  PlayerPrefs::SetInt("levelProgressUnlockPack", 9);
  ClearLevel(70);
  ASSERT_EQ(states->TopPopup(), "NewPackProgress");
  world.AdvanceSeconds(2.6);
  ASSERT_EQ(states->TopPopup(), "NewPack");
  EXPECT_EQ(pack()->ShowingObjects.front()->name(),
            engine::ModelTemplates::Load(world.scene(), "Packs/Pack10").front()->name());
  TapOn("NewPack", "ButtonOK");
  world.AdvanceSeconds(1);
  ASSERT_EQ(states->TopPopup(), "Clear");
  EXPECT_TRUE(Child(Screen("Clear"), "NoPackToUnlockPart")->activeInHierarchy());
  EXPECT_FALSE(Child(Screen("Clear"), "HasPackToUnlockPart")->activeInHierarchy());
  states->ExitPopUpAll();
  world.AdvanceSeconds(1);

  // Every pack unlocked (or a count far beyond): a clear counts nothing and opens "Clear";
  // the progress popup, opened anyway, unlocks nothing and goes there too.
  for (int stored : {10, 99}) {
    PlayerPrefs::SetInt("totalPack", stored);
    PlayerPrefs::SetInt("levelProgressUnlockPack", 50);
    ClearLevel(80);
    EXPECT_EQ(states->TopPopup(), "Clear") << stored;
    states->ExitPopUpAll();
    world.AdvanceSeconds(1);
    states->LoadPopup("NewPackProgress");
    world.AdvanceSeconds(2.7);
    EXPECT_EQ(progress()->unlockedPack(), "") << stored;
    EXPECT_EQ(states->TopPopup(), "Clear") << stored;
    EXPECT_TRUE(Child(Screen("Clear"), "NoPackToUnlockPart")->activeInHierarchy());
    EXPECT_EQ(PlayerPrefs::GetInt("totalPack"), stored);
    states->ExitPopUpAll();
    world.AdvanceSeconds(1);
  }
}

}  // namespace
}  // namespace screens_test
