#include "app/journey/ScreenAnswerer.h"

#include "screens/StateShop.h"

// The coin shop: the free gift when it is due, the coin videos with video=yes (while a
// video is ready and some are left today), then Close.
class ShopAnswerer final : public ScreenAnswerer {
 public:
  static constexpr int kVideosPerVisit = 3;

  void Begin(JourneyView&) override { videos_ = 0; }

  JourneyAnswer Answer(JourneyView& view) override {
    auto* shop = dynamic_cast<StateShop*>(&view.screen());
    if (shop && shop->videoPending()) return JourneyAnswer::Wait();
    if (view.CanTap("FreeReward")) return JourneyAnswer::Tap("FreeReward");
    if (view.policy().video && videos_ < kVideosPerVisit && view.CanTap("VideoReward")) {
      ++videos_;
      return JourneyAnswer::Tap("VideoReward");
    }
    return JourneyAnswer::Tap("ButtonClose");
  }

 private:
  int videos_ = 0;
};

std::unique_ptr<ScreenAnswerer> MakeShopAnswerer() { return std::make_unique<ShopAnswerer>(); }
