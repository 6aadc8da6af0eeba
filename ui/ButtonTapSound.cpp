#include "ui/ButtonTapSound.h"

#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "ui/AudioSystem.h"
#include "ui/VibrateManager.h"

void ButtonTapSound::Awake() {
  auto* trigger = gameObject().GetOrAddComponent<engine::EventTrigger>();
  // The trigger may outlive this component.
  engine::Ref<ButtonTapSound> self = this;
  trigger->AddListener(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
    if (ButtonTapSound* tap = self.get()) tap->OnPointerDown();
  });
}

void ButtonTapSound::OnPointerDown() {
  if (playSoundByDefault) AudioSystem::playEffect("Button2", 1);
  // Goes to the haptics service directly and tests the setting itself.
  if (GameData::GetIsVibrate() && vibrateByDefault)
    VibrateManager::PlayImpact(HapticTypes::LightImpact);
}
