#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Canvas;
class Component;
class Image;
class RectTransform;
}  // namespace engine

namespace Pelorin::Ads {

// Shared pieces of the ad layer's own overlays (the test creative, the test banner,
// the loading overlay): each draws on a canvas of its own, above every screen.
class AdsOverlay {
 public:
  // Sorting orders, above the screens' shield.
  static constexpr int BANNER_SORTING_ORDER = 30500;
  static constexpr int LOADING_SORTING_ORDER = 31000;
  static constexpr int CREATIVE_SORTING_ORDER = 32000;

  // A root canvas made through the UI factory and kept under `owner`'s object, off.
  static engine::Canvas* CreateCanvas(engine::Component& owner, std::string name, int sortingOrder);
  // A plain box covering its parent, taking touches.
  static engine::Image* CreateBackdrop(engine::RectTransform& parent, engine::Color color);
};

}  // namespace Pelorin::Ads
