/*
 * These tests click the settings buttons and check three things together: the stored setting, the
 * sprite on a shared icon, and the light impacts counted by the haptics system. Two button
 * families are covered; one is refreshed by a call or a click, the other shows the stored state on
 * waking. As all buttons in a test share one icon and one set of settings, each step starts from
 * the state the previous one left.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/platform/Haptics.h"
#include "tests/engine/ui/UiTestKit.h"
#include "ui/ButtonMusic.h"
#include "ui/ButtonSound.h"
#include "ui/ButtonVibrate.h"
#include "ui/SoundButton.h"
#include "ui/VibrateButton.h"

using namespace engine;

namespace {

class SwitchesTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  Canvas* canvas = MakeCanvas("Canvas");
  // Members initialise in declaration order, so the canvas has to stay above the icon.
  Image* icon = MakeImage("icon", &canvas->gameObject(), {0, 0}, {100, 100});
  SpritePtr on = std::make_shared<Sprite>(Sprite{"on", nullptr, {0, 0, 8, 8}});
  SpritePtr off = std::make_shared<Sprite>(Sprite{"off", nullptr, {0, 0, 8, 8}});

  int LightImpacts() { return scene.GetSystem<Haptics>().CountOf(HapticImpact::Light); }

  // The object is active from the start and gets its sprites afterwards, so the icon shows the
  // setting only after UpdateStatus or OnClicked.
  template <class T>
  T* MakeToggle() {
    T* t = scene.CreateGameObject("toggle")->AddComponent<T>();
    t->status = icon;
    t->onSprite = on;
    t->offSprite = off;
    return t;
  }

  template <class T>
  T* MakeSwitch() {
    GameObject* go = scene.CreateGameObject("switch");
    go->SetActive(false);
    T* s = go->AddComponent<T>();
    s->_targetImage = icon;
    s->_spriteOn = on;
    s->_spriteOff = off;
    go->SetActive(true);  // shows the stored state when it wakes
    return s;
  }
};

TEST_F(SwitchesTest, SoundSwitchesFlipAndShowTheSetting) {
  auto* toggle = MakeToggle<ButtonSound>();
  toggle->UpdateStatus();
  EXPECT_EQ(icon->sprite, on);  // sound is on by default
  toggle->OnClicked();
  EXPECT_FALSE(GameData::GetIsSound());
  EXPECT_EQ(icon->sprite, off);
  toggle->OnClicked();
  EXPECT_TRUE(GameData::GetIsSound());
  EXPECT_EQ(icon->sprite, on);

  // Stored before the switch exists, so the off sprite can only come from its waking.
  GameData::SetIsSound(0);
  auto* sw = MakeSwitch<SoundButton>();
  EXPECT_EQ(icon->sprite, off);
  sw->OnClicked();
  EXPECT_TRUE(GameData::GetIsSound());
  EXPECT_EQ(icon->sprite, on);
}

TEST_F(SwitchesTest, SwitchingVibrationOnAnswersWithOneImpactAndOffWithNone) {
  auto* toggle = MakeToggle<ButtonVibrate>();
  toggle->OnClicked();  // on -> off
  EXPECT_FALSE(GameData::GetIsVibrate());
  EXPECT_EQ(icon->sprite, off);
  EXPECT_EQ(LightImpacts(), 0);
  toggle->OnClicked();  // off -> on
  EXPECT_EQ(LightImpacts(), 1);
  EXPECT_EQ(icon->sprite, on);

  auto* sw = MakeSwitch<VibrateButton>();
  EXPECT_EQ(icon->sprite, on);
  sw->OnClicked();
  // Still the one impact from the toggle above: switching off adds none.
  EXPECT_EQ(LightImpacts(), 1);
  EXPECT_EQ(icon->sprite, off);
  sw->OnClicked();
  EXPECT_EQ(LightImpacts(), 2);
}

TEST_F(SwitchesTest, TheMusicSwitchDoesNothing) {
  // Starting from no sprite makes any write to the icon visible.
  icon->sprite = nullptr;
  auto* music = MakeToggle<ButtonMusic>();
  music->OnClicked();
  music->UpdateStatus();
  EXPECT_EQ(icon->sprite, nullptr);
  EXPECT_TRUE(GameData::GetIsSound());
  EXPECT_TRUE(GameData::GetIsVibrate());
  EXPECT_EQ(LightImpacts(), 0);
}

}  // namespace
