#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <memory>
#include <string>

namespace adnet {
class SimulatedAdNetwork;
}
namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Pelorin::Ads {

// The simulated network's full-screen ad as the player sees it: a coloured card that
// says plainly that it is a test ad, with the placement name, the countdown (or the time
// left until the reward) and a close button, over everything else. It shows whatever the
// network has on screen; the close button and taps on the card go back to the network,
// which decides what they mean. Created by the network adapter on a child object.
class TestAdCreative : public MonoSingleton<TestAdCreative> {
 public:
  explicit TestAdCreative(std::shared_ptr<adnet::SimulatedAdNetwork> network);
  ~TestAdCreative() override;

  bool IsShowing() const;
  // Where the close button is, in screen pixels (to tap it like a player).
  engine::Rect CloseButtonScreenRect() const;
  bool CloseButtonInteractable() const;
  // The texts on the card (tests and screenshots).
  std::string CountdownText() const;
  std::string PlacementText() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Build();
  void Refresh();
  void FitSafeArea();

  std::shared_ptr<adnet::SimulatedAdNetwork> network_;
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::Image> backdrop_;
  engine::Ref<engine::Text> kind_;
  engine::Ref<engine::Text> placement_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Image> progress_;
  engine::Ref<engine::Image> progressTrack_;
  engine::Ref<engine::Button> close_;
  engine::Ref<engine::Image> closeImage_;
  engine::Ref<engine::RectTransform> safe_;
  engine::Ref<engine::RectTransform> card_;
};

}  // namespace Pelorin::Ads
