/*
 * Draws the simulated network's banner by polling: each LateUpdate reads the banner state from the
 * network and makes the canvas built in Awake match it, so nothing here is told about loads, hides
 * or refreshes. Taps travel the other way, straight from the button to the network, and change
 * nothing on screen until a later poll reports it. The UI is built once and then only shown,
 * hidden, moved, resized or recoloured.
 */
#include "services/ads/TestAdBanner.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "services/ads/AdsOverlay.h"
#include "services/ads/AdsStrings.h"
#include "services/ads/network/SimulatedAdNetwork.h"
#include "services/platform/NoInternetController.h"
#include "ui/LocalizedText.h"

namespace Pelorin::Ads {

using engine::Color;

namespace {
// LateUpdate picks from these with a literal modulo 3, so the length of this array and that number
// must change together.
constexpr Color kBannerColours[] = {Color::Hex(0x2b8a3e), Color::Hex(0x1971c2), Color::Hex(0xe8590c)};
}

TestAdBanner::TestAdBanner(std::shared_ptr<adnet::SimulatedAdNetwork> network)
    : network_(std::move(network)) {}

TestAdBanner::~TestAdBanner() = default;

void TestAdBanner::Awake() {
  engine::Canvas* canvas =
      AdsOverlay::CreateCanvas(*this, "TestAdBannerCanvas", AdsOverlay::BANNER_SORTING_ORDER);
  canvas_ = canvas;
  engine::RectTransform* rect = engine::UiFactory::CreateElement(&canvas->gameObject(), "Banner", {0, 0},
                                                                 {1, 0}, {0, 0}, {0, 0}, {0.5f, 0});
  rect_ = rect;
  auto* image = rect->gameObject().AddComponent<engine::Image>();
  image->color = kBannerColours[0];
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = image;
  button->onClick.AddListener([this] {
    if (network_) network_->ClickBanner();
  });
  engine::RectTransform* label = engine::UiFactory::CreateStretched(&rect->gameObject(), "Label");
  auto* text = label->gameObject().AddComponent<engine::Text>();
  Localize(text, AdsStrings::BANNER);
  text->fontSize = 40;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = Color::White();
}

// Density-independent pixels become screen pixels at dpi / 160, and dividing by the canvas scale
// turns those into canvas units. A phone at 320 dpi with a scale of 2 gives 50 * 320 / 160 / 2 =
// 50 units. Without a canvas the scale counts as 1, so the result is then in pixels.
float TestAdBanner::HeightUnits() const {
  const engine::Display& d = scene().display();
  float dp =
      NoInternetController::IsTablet(d.width(), d.height(), d.dpi()) ? TABLET_HEIGHT_DP : PHONE_HEIGHT_DP;
  engine::Canvas* canvas = canvas_.get();
  float scale = canvas ? canvas->scaleFactor() : 1;
  return dp * d.dpi() / 160.0f / scale;
}

void TestAdBanner::LateUpdate() {
  engine::Canvas* canvas = canvas_.get();
  engine::RectTransform* rect = rect_.get();
  if (!canvas || !rect || !network_) return;
  adnet::SimulatedAdNetwork::BannerState b = network_->Banner();
  bool show = b.loaded && b.displayed;
  if (canvas->enabled() != show) canvas->SetEnabled(show);
  // A hidden banner keeps its last edge, size and colour; they are brought up to date in the same
  // call that shows it again.
  if (!show) return;
  float y = b.edge == adnet::BannerEdge::Top ? 1.0f : 0.0f;
  // Anchors and pivot move together: with both at y = 1 the strip hangs down from the top edge,
  // with both at 0 it grows up from the bottom.
  if (rect->anchorMin().y != y) {
    rect->SetAnchors({0, y}, {1, y});
    rect->SetPivot({0.5f, y});
  }
  float h = HeightUnits();
  if (rect->sizeDelta().y != h) rect->SetSizeDelta({0, h});
  // Above the gesture bar at the bottom, under the notch at the top.
  const engine::Display& d = scene().display();
  engine::Rect safe = d.safeArea();
  // The safe area is in pixels with y counted from the bottom, hence the division by the scale. A
  // 68 pixel gesture bar at a scale of 2 lifts the banner 34 units; at the top edge the offset is
  // negated to push it down.
  float inset = (y == 0 ? safe.y : static_cast<float>(d.height()) - safe.yMax()) / canvas->scaleFactor();
  engine::Vec2 at{0, y == 0 ? inset : -inset};
  if (rect->anchoredPosition() != at) rect->SetAnchoredPosition(at);
  if (b.creative != shownCreative_) {
    // Each new banner gets another colour, so that a refresh is visible.
    shownCreative_ = b.creative;
    // The cast to unsigned keeps the index within the array even for a negative creative number.
    // Creative 4 gets colour 1, creative 5 colour 2.
    if (auto* image = rect->gameObject().GetComponent<engine::Image>())
      image->color = kBannerColours[static_cast<unsigned>(b.creative) % 3];
  }
}

bool TestAdBanner::IsShowing() const {
  engine::Canvas* canvas = canvas_.get();
  return canvas && canvas->enabled();
}

}  // namespace Pelorin::Ads
