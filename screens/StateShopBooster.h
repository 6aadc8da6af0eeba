#pragma once

#include "screens/BoosterType.h"
#include "screens/SimplePopup.h"

// The popup "StateShopBooster": the booster shop, shown as its panel, its title and the
// kind it was opened for, with a close button. Closing does what closing the shop does:
// a level paused for a hint or freeze resumes, and a pre-level booster goes back to the
// booster selection.
class StateShopBooster : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/ShopBoosterLayout.cpp) and hands it to the state machine.
  static StateShopBooster* BuildLayout(engine::Scene& scene, StateManager& states);

  // The kind the shop sells; every caller sets it before opening.
  static inline ::BoosterType BoosterType = ::BoosterType::Hint;
  static const char* KindName(::BoosterType type);

  void OnEnter(bool isAnim) override;
  void OnCloseClicked();

 private:
  bool closed_ = false;
};
