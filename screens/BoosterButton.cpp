/*
 * Drives a booster button from the player's level and the count its subclass reports. Start fills
 * in the level label, then UpdateState chooses a state and UpdateUI records it and applies it to
 * the parts and the button. Scene references are tested before use, so a button may lack some of
 * them.
 */
#include "screens/BoosterButton.h"

#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "ui/CustomBaseButton.h"
#include "ui/LocalizedText.h"

#include <string>

namespace {
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}
}  // namespace

bool BoosterButton::Interactable() const { return _button && _button->interactable(); }

void BoosterButton::Start() {
  SetLevelRequired();
  UpdateState();
}

void BoosterButton::SetLevelRequired() {
  if (_textLevelRequired)
    Localize(_textLevelRequired.get(), "common.level", _levelRequired);
}

void BoosterButton::UpdateState() {
  // The stored level is one below the shown one: with _levelRequired 5, a stored 3 shows as 4 and
  // stays locked, while 4 shows as 5 and passes.
  if (GameData::GetCurrentLevel() + 1 < _levelRequired)
    UpdateUI(BoosterUIState::Locked);
  else
    UpdateUI(GetBoosterCount() <= 0 ? BoosterUIState::OutOfStock : BoosterUIState::Unlocked);
}

void BoosterButton::UpdateBoosterCount() {
  if (_textCount) _textCount->text = std::to_string(GetBoosterCount());
}

void BoosterButton::UpdateUI(BoosterUIState state) {
  state_ = state;
  CustomBaseButton* button = _button.get();
  switch (state) {
    case BoosterUIState::Locked:
      SetShown(_lockPart, true);
      SetShown(_unlockPart, false);
      SetShown(_outOfStockPart, false);
      SetShown(_counter, false);
      if (button) {
        button->SetInteractable(false);
        button->DoColorTint(true);
      }
      break;
    case BoosterUIState::Unlocked:
      SetShown(_unlockPart, true);
      SetShown(_counter, true);
      SetShown(_lockPart, false);
      SetShown(_outOfStockPart, false);
      UpdateBoosterCount();
      if (button) {
        button->DoColorTint(false);
        button->SetInteractable(true);
      }
      break;
    case BoosterUIState::OutOfStock:
      SetShown(_unlockPart, true);
      SetShown(_outOfStockPart, true);
      SetShown(_lockPart, false);
      SetShown(_counter, false);
      // Only this state touches _overlay; the other two leave it as it was.
      SetShown(_overlay, false);
      if (button) {
        button->DoColorTint(false);
        // Stays interactable with nothing in stock, so that the tap still arrives.
        button->SetInteractable(true);
      }
      break;
  }
}
