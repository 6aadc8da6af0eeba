#pragma once

#include "engine/scene/Object.h"
#include "screens/BoosterType.h"
#include "screens/SimplePopup.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class CoinPart;

// What every booster shop popup does: it sells three boosters of one kind for coins and
// returns the player where they came from — into the paused level for a hint or a freeze,
// back to the pre-level booster selection for a magnet or extra time.
//
// Buy with too few coins opens the coin shop on top; this shop stays below, and works as
// before once the coin shop has closed. A purchase is one store change (coins, spend
// total, boosters), shown as the coin panel counting down, and the shop then closes. One
// purchase per opening: further taps on Buy, and a Close that is not for the front popup,
// do nothing.
class BoosterShop : public SimplePopup {
 public:
  static constexpr int BUNDLE = 3;

  // The parts every booster shop's window has (screens/layout/BoosterShopLayout.cpp): the
  // coin counter, the "x3" under the picture at `picturePos`, Buy with the price, and the
  // close button. The window is built on the screen's frame `parts`.
  static engine::GameObject* BuildShopWindow(engine::Scene& scene, BoosterShop& shop, engine::GameObject* frame,
                                             const std::string& titleKey);

  // ----- scene values
  engine::Ref<engine::Text> TextPrice;
  engine::Ref<CoinPart> coinPart;
  engine::Ref<engine::Button> ButtonBuy;

  void OnEnter(bool isAnim) override;
  void OnKeyBack() override {}
  void OnBuyClicked();
  void OnCloseClicked();

  virtual ::BoosterType Kind() const = 0;
  virtual int Price() const = 0;
  bool callOnce() const { return callOnce_; }

 protected:
  // The shop's own texts, at every entry.
  virtual void UpdateUI();
  // The spend's item name and the purchase's event name.
  virtual std::string ItemName() const;
  virtual std::string EventName() const;
  // The purchase's events (the general booster shop: event and limited event).
  virtual void TrackPurchase() const;

 private:
  void Close();

  bool callOnce_ = false;
  bool closed_ = false;
};
