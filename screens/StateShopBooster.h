#pragma once

#include "engine/scene/Object.h"
#include "screens/BoosterShop.h"
#include "screens/BoosterType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The popup "StateShopBooster": the booster shop for whichever kind the caller chose
// (BoosterType, set before opening) — the in-game screen for hints and freezes when none
// is left (the level is paused meanwhile), the booster selection for magnets and extra
// time. Its title, picture, description and price come from ShopBoosterData.
class StateShopBooster : public BoosterShop {
 public:
  // Builds the screen's layout (screens/layout/ShopBoosterLayout.cpp) and hands it to the state machine.
  static StateShopBooster* BuildLayout(engine::Scene& scene, StateManager& states);

  // The kind on sale; every caller sets it before opening.
  static inline ::BoosterType BoosterType = ::BoosterType::Hint;
  static const char* KindName(::BoosterType type);

  // ----- scene values
  engine::Ref<engine::Text> TextTitle;
  engine::Ref<engine::Text> TextDescription;
  engine::Ref<engine::Image> ImageBooster;

  ::BoosterType Kind() const override { return BoosterType; }
  int Price() const override { return boosterPrice; }

 protected:
  void UpdateUI() override;

 private:
  int boosterPrice = 90;
};
