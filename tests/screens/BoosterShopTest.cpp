#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "screens/CoinPart.h"
#include "screens/ShopBoosterData.h"
#include "screens/StateShopBooster.h"
#include "screens/StateShopSingle.h"
#include "services/analytics/TrackingManager.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/Localization.h"

#include <functional>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using engine::PlayerPrefs;

int Stock(BoosterType kind) {
  switch (kind) {
    case BoosterType::Hint:
      return GameData::GetHint();
    case BoosterType::Freeze:
      return GameData::GetFreeze();
    case BoosterType::Magnet:
      return GameData::GetMagnet();
    case BoosterType::ExtraTime:
      return GameData::GetTimeBooster();
  }
  return 0;
}

class BoosterShopTest : public ScreensTest {
 protected:
  void OpenShop(const std::string& name, BoosterType kind) {
    StateShopBooster::BoosterType = kind;
    states->LoadPopup(name);
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(states->TopPopup(), name);
  }
  int Sent(const std::string& name, AnalyticsPath path) {
    int n = 0;
    for (const auto& e : TrackingManager::I()->recorded()) n += e.name == name && e.path == path;
    return n;
  }
};

// The general shop's goods come from its data asset, one entry per kind; the single-kind
// shops have fixed prices. A damaged asset keeps the built-in entries.
TEST_F(BoosterShopTest, EveryKindHasItsTitlePicturePriceAndDescription) {
  struct Row {
    BoosterType kind;
    const char* single;
    int price;
    const char* sprite;
    const char* name;
  };
  const std::vector<Row> rows = {{BoosterType::Hint, "ShopHint", 90, "hint", "Hint"},
                                 {BoosterType::Freeze, "ShopFreeze", 90, "freeze", "Freeze"},
                                 {BoosterType::Magnet, "ShopMagnet", 190, "magnet", "Magnet"},
                                 {BoosterType::ExtraTime, "ShopTime", 290, "extra_time", "Extra Time"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto data = ShopBoosterData::instance().GetBoosterData(r.kind);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->BoosterName, r.name);
    EXPECT_EQ(data->BoosterPrice, r.price);
    OpenShop("StateShopBooster", r.kind);
    auto* shop = Popup<StateShopBooster>("StateShopBooster");
    EXPECT_EQ(shop->TextPrice->text, std::to_string(r.price));
    EXPECT_EQ(shop->TextTitle->text, Tr(std::string("shop_booster.name.") + ShopBoosterData::KindName(r.kind)));
    EXPECT_EQ(shop->TextDescription->text, Tr(data->BoosterDescritption));
    EXPECT_EQ(shop->ImageBooster->sprite, engine::SpriteLibrary::Default().Get(r.sprite));
    states->ExitPopUpAll();
    world.AdvanceSeconds(0.5);
    OpenShop(r.single, r.kind);
    auto* single = Popup<BoosterShop>(r.single);
    EXPECT_EQ(single->Kind(), r.kind);
    EXPECT_EQ(single->TextPrice->text, std::to_string(r.price));
    states->ExitPopUpAll();
    world.AdvanceSeconds(0.5);
  }
  // The names the asset's editor gives, and assets that cannot be trusted.
  for (auto [kind, spaced] : std::vector<std::pair<const char*, const char*>>{
           {"ExtraTime", "Extra Time"}, {"Hint", "Hint"}, {"A B", "A B"}, {"", ""}, {"   ", ""}})
    EXPECT_EQ(ShopBoosterData::SpacedName(kind), spaced) << kind;
  for (const char* text : {"", "[]", R"({"boosterDatas": 3})",
                           R"({"boosterDatas": [{"BoosterType": "Magnet", "BoosterPrice": -5},
                                                {"BoosterType": "Wand", "BoosterPrice": 1},
                                                {"BoosterType": "Hint", "BoosterPrice": 1000000000}]})"}) {
    ShopBoosterData data = ShopBoosterData::FromJson(text);
    ASSERT_EQ(data.boosterDatas.size(), 4u) << text;
    for (const Row& r : rows) EXPECT_EQ(data.GetBoosterData(r.kind)->BoosterPrice, r.price) << text;
  }
  ShopBoosterData first = ShopBoosterData::FromJson(
      R"({"boosterDatas": [{"BoosterType": "Freeze", "BoosterPrice": 70}, {"BoosterType": "Freeze", "BoosterPrice": 50}]})");
  EXPECT_EQ(first.GetBoosterData(BoosterType::Freeze)->BoosterPrice, 70);
}

// With exactly the price, Buy — tapped twice — buys one bundle: no coins left, three more
// boosters, the spend counted, the purchase reported, and the shop closes after the
// balance has counted down. The first purchase that brings the spending to 300 reports the
// milestone, once.
TEST_F(BoosterShopTest, ADoubleTapBuysOneBundleAndTheShopClosesAfterTheCount) {
  struct Case {
    const char* popup;
    BoosterType kind;
    int price;
    bool limited;
  };
  int spent = 0;
  for (const Case& c : std::vector<Case>{{"StateShopBooster", BoosterType::Magnet, 190, true},
                                         {"ShopMagnet", BoosterType::Magnet, 190, false},
                                         {"ShopTime", BoosterType::ExtraTime, 290, false},
                                         {"ShopFreeze", BoosterType::Freeze, 90, true}}) {
    SCOPED_TRACE(c.popup);
    TrackingManager::I()->ClearRecorded();
    PlayerPrefs::SetInt("diamond", c.price);
    int stock = Stock(c.kind);
    OpenShop(c.popup, c.kind);
    TapOn(c.popup, "ButtonBuy");
    TapOn(c.popup, "ButtonBuy");
    EXPECT_EQ(GameData::GetGem(), 0);
    EXPECT_EQ(Stock(c.kind), stock + 3);
    spent += c.price;
    EXPECT_EQ(GameData::GetSpendCredits(), spent);
    std::string event = std::string("Buy") + ShopBoosterData::KindName(c.kind);
    EXPECT_EQ(Sent(event, AnalyticsPath::General), 1);
    EXPECT_EQ(Sent(event, AnalyticsPath::Limited) > 0, c.limited);
    EXPECT_EQ(Sent("fb_mobile_spent_credits", AnalyticsPath::SocialDirect), spent >= 300 && spent - c.price < 300);
    // The balance counts down (0.3 s), a short wait (0.1 s), and the shop closes (0.4 s).
    world.AdvanceSeconds(0.35);
    EXPECT_TRUE(states->IsPopupShowing(c.popup));
    EXPECT_FALSE(Popup<BoosterShop>(c.popup)->IsClosing());
    world.AdvanceSeconds(0.1);
    EXPECT_TRUE(Popup<BoosterShop>(c.popup)->IsClosing());
    world.AdvanceSeconds(0.5);
    EXPECT_FALSE(states->IsPopupShowing(c.popup));
    states->ExitPopUpAll();  // the booster selection it went back to
    world.AdvanceSeconds(0.5);
  }
}

// Buy without the coins opens the coin shop on top; the booster shop stays below, a close
// that reaches it meanwhile does not shut the coin shop, and once the coin shop has closed
// the booster shop works again: without enough it sends to the coin shop again, with
// enough it sells.
TEST_F(BoosterShopTest, TooFewCoinsOpenTheCoinShopAndTheBoosterShopWorksAfterIt) {
  PlayerPrefs::SetInt("diamond", 85);
  OpenShop("StateShopBooster", BoosterType::Hint);
  auto* shop = Popup<StateShopBooster>("StateShopBooster");
  TapOn("StateShopBooster", "ButtonBuy");
  TapOn("StateShopBooster", "ButtonBuy");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->showingPopups(), (std::vector<std::string>{"StateShopBooster", "Shop"}));
  EXPECT_EQ(GameData::GetHint(), 5);
  shop->OnCloseClicked();  // as a stray close of the covered shop would
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->showingPopups(), (std::vector<std::string>{"StateShopBooster", "Shop"}));
  TapOn("Shop", "ButtonClose");
  world.AdvanceSeconds(0.5);
  ASSERT_EQ(states->showingPopups(), std::vector<std::string>{"StateShopBooster"});
  TapOn("StateShopBooster", "ButtonBuy");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->TopPopup(), "Shop");
  // The free gift brings the coins; back in the booster shop, Buy sells.
  TapOn("Shop", "FreeReward");
  world.AdvanceSeconds(2);
  EXPECT_EQ(GameData::GetGem(), 95);
  TapOn("Shop", "ButtonClose");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(shop->coinPart->CoinValue->text, "95");
  TapOn("StateShopBooster", "ButtonBuy");
  EXPECT_EQ(GameData::GetGem(), 5);
  EXPECT_EQ(GameData::GetHint(), 8);
  world.AdvanceSeconds(1);
  EXPECT_FALSE(states->IsPopupShowing("StateShopBooster"));
  EXPECT_EQ(Opened("Shop"), 2);
}

// Closing a hint or freeze shop resumes the paused level; closing a magnet or extra-time
// shop reopens the booster selection with the new stock.
TEST_F(BoosterShopTest, ClosingReturnsWhereTheShopWasOpenedFrom) {
  for (auto [popup, kind] : std::vector<std::pair<const char*, BoosterType>>{{"ShopHint", BoosterType::Hint},
                                                                            {"ShopTime", BoosterType::ExtraTime}}) {
    SCOPED_TRACE(popup);
    gm->OnPause();
    OpenShop(popup, kind);
    TapOn(popup, "ButtonClose");
    world.AdvanceSeconds(0.6);
    if (kind == BoosterType::Hint) {
      EXPECT_FALSE(gm->DisableTouch());
      EXPECT_TRUE(states->showingPopups().empty());
    } else {
      EXPECT_EQ(states->TopPopup(), "StateBoosterSelect");
      states->ExitPopUpAll();
      world.AdvanceSeconds(0.5);
    }
  }
}

// The "+" of a booster in stock opens that booster's own shop: from the booster selection
// (which the shop reopens when it closes) and from the level (which waits, paused, until
// the shop closes).
TEST_F(BoosterShopTest, ThePlusOfABoosterInStockOpensItsOwnShop) {
  GameData::SetCurrentLevel(20);
  states->LoadPopup("StateBoosterSelect");
  world.AdvanceSeconds(0.5);
  TapOn("StateBoosterSelect", "BuyMoreExtraTime");
  world.AdvanceSeconds(0.8);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"ShopTime"});
  TapOn("ShopTime", "ButtonClose");
  world.AdvanceSeconds(0.8);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"StateBoosterSelect"});
  states->ExitPopUpAll();
  world.AdvanceSeconds(0.5);

  StartLevel(6);
  ASSERT_GT(GameData::GetHint(), 0);
  TapOn("Game", "BuyMoreHint");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->TopPopup(), "ShopHint");
  EXPECT_TRUE(gm->DisableTouch());
  PlayerPrefs::SetInt("diamond", 100);
  TapOn("ShopHint", "ButtonBuy");
  world.AdvanceSeconds(1);
  EXPECT_EQ(GameData::GetGem(), 10);
  EXPECT_FALSE(states->IsPopupShowing("ShopHint"));
  EXPECT_FALSE(gm->DisableTouch());
}

}  // namespace
}  // namespace screens_test
