/*
 * Makes the canvas and backdrop that the ad overlays are built on. The canvas is placed under the
 * owner's transform, so it belongs to the owner's part of the scene.
 */
#include "services/ads/AdsOverlay.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace Pelorin::Ads {

engine::Canvas* AdsOverlay::CreateCanvas(engine::Component& owner, std::string name, int sortingOrder) {
  engine::Canvas* canvas = engine::UiFactory::CreateCanvas(owner.scene(), std::move(name), sortingOrder);
  canvas->transform().SetParent(&owner.transform());
  // Starts off, so nothing shows while the owner is still adding widgets; the owner enables it
  // when needed.
  canvas->SetEnabled(false);
  return canvas;
}

engine::Image* AdsOverlay::CreateBackdrop(engine::RectTransform& parent, engine::Color color) {
  engine::RectTransform* rect = engine::UiFactory::CreateStretched(&parent.gameObject(), "Backdrop");
  auto* image = rect->gameObject().AddComponent<engine::Image>();
  image->color = color;
  return image;
}

}  // namespace Pelorin::Ads
