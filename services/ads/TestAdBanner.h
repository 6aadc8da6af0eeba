#pragma once

#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <memory>

namespace adnet {
class SimulatedAdNetwork;
}
namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Pelorin::Ads {

// The simulated network's banner as the player sees it: a test banner across the
// bottom (or top) edge of the screen, in the strip the game keeps for it, whenever the
// network has one loaded and displayed. A tap on it is a click on the banner. Created
// by the network adapter on a child object.
class TestAdBanner : public MonoSingleton<TestAdBanner> {
 public:
  // Banner heights in density-independent pixels: the standard banner on phones, the
  // leaderboard on tablets.
  static constexpr float PHONE_HEIGHT_DP = 50;
  static constexpr float TABLET_HEIGHT_DP = 90;

  explicit TestAdBanner(std::shared_ptr<adnet::SimulatedAdNetwork> network);
  ~TestAdBanner() override;

  bool IsShowing() const;
  // The banner's height in canvas units on the current screen.
  float HeightUnits() const;
  engine::RectTransform* rect() const { return rect_.get(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<adnet::SimulatedAdNetwork> network_;
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::RectTransform> rect_;
  int shownCreative_ = -1;
};

}  // namespace Pelorin::Ads
