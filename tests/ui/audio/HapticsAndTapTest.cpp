/*
 * These tests check that vibration and tap sounds obey the player's settings at the moment of each
 * request. VibrateManager passes a permitted impact straight to the haptics system, while
 * ButtonTapSound hooks the pointer-down of an EventTrigger and asks for both a sound and a light
 * impact. Impacts can be counted at once, but the sound needs a frame before it is recorded.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventTrigger.h"
#include "tests/ui/audio/AudioTestWorld.h"
#include "ui/AudioSystem.h"
#include "ui/ButtonTapSound.h"
#include "ui/VibrateManager.h"

using audio_ui_test::AudioWorld;
using engine::GameObject;
using engine::HapticImpact;

namespace {

TEST(VibrateManager, TheVibrateSettingGatesEveryImpact) {
  struct Case {
    int stored;  // -1: key absent
    bool felt;
  };
  // As with sound, an absent key means on, and any stored value other than 1 tried here means off.
  for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    AudioWorld w;
    if (c.stored >= 0) w.SetPref("vibrate", c.stored);
    VibrateManager::I()->Haptic(HapticTypes::MediumImpact);
    VibrateManager::I()->Haptic(HapticTypes::LightImpact);
    const auto& felt = w.haptics().records();
    ASSERT_EQ(felt.size(), c.felt ? 2u : 0u);
    if (c.felt) {
      EXPECT_EQ(felt[0].kind, HapticImpact::Medium);
      EXPECT_EQ(felt[1].kind, HapticImpact::Light);
    }
  }
}

TEST(VibrateManager, TheSettingIsReadAtEachRequest) {
  AudioWorld w;
  VibrateManager::I()->Haptic(HapticTypes::LightImpact);
  w.SetPref("vibrate", 0);
  VibrateManager::I()->Haptic(HapticTypes::LightImpact);
  w.SetPref("vibrate", 1);
  VibrateManager::I()->Haptic(HapticTypes::LightImpact);
  // Three requests were made and the middle one was refused.
  EXPECT_EQ(w.haptics().CountOf(HapticImpact::Light), 2);
}

// playSoundByDefault / vibrateByDefault against the player's two settings.
TEST(ButtonTapSound, PointerDownPlaysTheTapSoundAndALightImpactAsAllowed) {
  struct Case {
    bool playSound, vibrate;
    int soundSetting, vibrateSetting;
    bool heard, felt;
  };
  // Each answer needs both its own default and the matching setting, and neither affects the
  // other: with sound set to 0 the press is still felt.
  const Case cases[] = {
      {true, true, 1, 1, true, true},   {false, true, 1, 1, false, true},
      {true, false, 1, 1, true, false}, {true, true, 0, 1, false, true},
      {true, true, 1, 0, true, false},  {false, false, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.playSound << c.vibrate << c.soundSetting << c.vibrateSetting);
    AudioWorld w;
    AudioSystem::Init();
    w.SetPref("sound", c.soundSetting);
    w.SetPref("vibrate", c.vibrateSetting);
    auto* tap = w.world.scene().CreateGameObject("button")->AddComponent<ButtonTapSound>();
    // Set after the component was added, so these flags have to be read at the press and not on
    // waking.
    tap->playSoundByDefault = c.playSound;
    tap->vibrateByDefault = c.vibrate;

    engine::PointerEventData press;
    // The button was created without a trigger, so the one found here was added by the tap sound
    // itself.
    tap->GetComponent<engine::EventTrigger>()->OnPointerDown(press);
    // The tap effect plays on its own first frame.
    w.Step();

    const auto heard = w.audio().RecordsOf("Button2");
    ASSERT_EQ(heard.size(), c.heard ? 1u : 0u);
    if (c.heard) {
      EXPECT_FLOAT_EQ(heard[0].volume, 1);
    }
    EXPECT_EQ(w.haptics().CountOf(HapticImpact::Light), c.felt ? 1 : 0);
    EXPECT_EQ(w.haptics().CountOf(HapticImpact::Medium), 0);
  }
}

TEST(ButtonTapSound, HooksThePointerDownOfTheTriggerAlreadyOnItsObject) {
  AudioWorld w;
  AudioSystem::Init();
  GameObject* button = w.world.scene().CreateGameObject("button");
  // Added first, so the tap sound has to reuse this trigger; a second one would raise the count
  // below.
  auto* trigger = button->AddComponent<engine::EventTrigger>();
  auto* tap = button->AddComponent<ButtonTapSound>();
  std::vector<engine::EventTrigger*> triggers;
  button->GetComponents(triggers);
  EXPECT_EQ(triggers.size(), 1u);

  engine::PointerEventData e;
  trigger->OnPointerUp(e);
  trigger->OnPointerClick(e);
  EXPECT_EQ(w.haptics().records().size(), 0u) << "only the press answers";
  trigger->OnPointerDown(e);
  EXPECT_EQ(w.haptics().CountOf(HapticImpact::Light), 1);

  // The trigger outlives a removed tap sound without calling into it.
  w.world.scene().Destroy(tap);
  w.Step();
  // The count stays at 1, so the hook went away with its component.
  trigger->OnPointerDown(e);
  EXPECT_EQ(w.haptics().CountOf(HapticImpact::Light), 1);
}

}  // namespace
