#pragma once

#include "screens/BoosterShop.h"

// A shop for one kind of booster at a fixed price: three hints or three freezes for 90
// coins (from the in-game booster buttons, the level paused meanwhile), three magnets for
// 190 or three extra times for 290 (from the booster selection). They sell and close like
// the general booster shop; the magnet and extra-time purchases are reported as plain
// events only.
class StateShopSingle : public BoosterShop {
 public:
  // Builds the four shops' layouts (screens/layout/ShopSingleLayout.cpp).
  static void BuildLayouts(engine::Scene& scene, StateManager& states);

  // The popup's name and fixed price of each kind: "ShopHint" 90, "ShopFreeze" 90,
  // "ShopMagnet" 190, "ShopTime" 290.
  static const char* PopupName(::BoosterType kind);
  static int FixedPrice(::BoosterType kind);

  ::BoosterType Kind() const override { return kind_; }
  int Price() const override { return FixedPrice(kind_); }

 protected:
  explicit StateShopSingle(::BoosterType kind) : kind_(kind) {}
  void TrackPurchase() const override;

 private:
  ::BoosterType kind_;
};

class StateShopHint final : public StateShopSingle {
 public:
  StateShopHint() : StateShopSingle(::BoosterType::Hint) {}
};
class StateShopFreeze final : public StateShopSingle {
 public:
  StateShopFreeze() : StateShopSingle(::BoosterType::Freeze) {}
};
class StateShopMagnet final : public StateShopSingle {
 public:
  StateShopMagnet() : StateShopSingle(::BoosterType::Magnet) {}
};
class StateShopTime final : public StateShopSingle {
 public:
  StateShopTime() : StateShopSingle(::BoosterType::ExtraTime) {}
};
