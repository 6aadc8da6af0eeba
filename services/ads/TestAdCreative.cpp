/*
 * Builds the full-screen test ad once in Awake and from then on mirrors the network: each
 * LateUpdate takes a snapshot of the current ad and writes its texts, progress and close state
 * into the widgets. No countdown or ad state is kept here, so the time played and the right to
 * close come from the network alone. Taps on the card and on the close button are passed to the
 * network, and their effect shows when a later snapshot reports it. The query methods read the
 * widgets, so they answer as of the last refresh.
 */
#include "services/ads/TestAdCreative.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiGeometry.h"
#include "services/ads/AdsOverlay.h"
#include "services/ads/AdsStrings.h"
#include "services/ads/network/SimulatedAdNetwork.h"
#include "ui/Localization.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <cmath>

namespace Pelorin::Ads {

using engine::Color;
using engine::UiFactory;
using engine::Vec2;

namespace {

constexpr Color kInterstitialColour = Color::Hex(0x1f6f78);
constexpr Color kRewardedColour = Color::Hex(0x5b2a86);
constexpr Color kCard = Color::Hex(0xfffaf2);
constexpr Color kInk = Color::Hex(0x3b2a4a);
constexpr Color kWarning = Color::Hex(0xd9480f);
constexpr float kCardWidth = 860;
// Used twice in FitSafeArea, once for each side, when it works out how far the card must shrink.
constexpr float kCardMargin = 60;  // at least this much of the backdrop on each side
constexpr float kCloseSize = 132;
constexpr float kCloseInset = 110;  // from the top-right corner of the safe area

}  // namespace

TestAdCreative::TestAdCreative(std::shared_ptr<adnet::SimulatedAdNetwork> network)
    : network_(std::move(network)) {}

TestAdCreative::~TestAdCreative() = default;

void TestAdCreative::Awake() { Build(); }

// Fixed texts are handed to Localize here once. The kind, placement and countdown texts start
// empty because they depend on the ad, and Refresh fills them in.
void TestAdCreative::Build() {
  engine::Canvas* canvas =
      AdsOverlay::CreateCanvas(*this, "TestAdCreativeCanvas", AdsOverlay::CREATIVE_SORTING_ORDER);
  canvas_ = canvas;
  engine::RectTransform& root = canvas->rectTransform();
  // The colour is only a starting value; Refresh sets it again from the unit of the ad on screen.
  backdrop_ = AdsOverlay::CreateBackdrop(root, kInterstitialColour);
  engine::GameObject* top = &root.gameObject();

  // The card itself: a tap on it is a click on the ad.
  engine::Image* card = UiFactory::CreateImage(top, "Card", "", {0, 40}, {kCardWidth, 1180});
  card_ = &card->rectTransform();
  card->color = kCard;
  card->cornerRadius = 48;
  auto* cardButton = card->gameObject().AddComponent<engine::Button>();
  cardButton->targetGraphic = card;
  cardButton->onClick.AddListener([this] {
    if (network_) network_->ClickAd();
  });
  engine::GameObject* c = &card->gameObject();
  Localize(UiFactory::CreateText(c, "Badge", "", 84, {0, 460}, {800, 140}, engine::TextAnchor::MiddleCenter,
                                 kWarning),
           AdsStrings::CREATIVE_BADGE);
  kind_ =
      UiFactory::CreateText(c, "Kind", "", 54, {0, 330}, {800, 90}, engine::TextAnchor::MiddleCenter, kInk);
  Localize(UiFactory::CreateText(c, "Notice", "", 48, {0, 150}, {780, 220}, engine::TextAnchor::MiddleCenter,
                                 kInk),
           AdsStrings::CREATIVE_NOTICE);
  engine::Image* icon = UiFactory::CreateImage(c, "Icon", "video", {0, -70}, {200, 200});
  icon->preserveAspect = true;
  // The icon and the progress images take no raycasts, so a tap on them still reaches the card's
  // button and counts as a click on the ad.
  icon->raycastTarget = false;
  placement_ = UiFactory::CreateText(c, "Placement", "", 50, {0, -250}, {800, 90},
                                     engine::TextAnchor::MiddleCenter, kInk);
  countdown_ = UiFactory::CreateText(c, "Countdown", "", 50, {0, -370}, {800, 90},
                                     engine::TextAnchor::MiddleCenter, kInk);
  progressTrack_ =
      UiFactory::CreateImage(c, "Track", "bar_track", {0, -470}, {640, 44}, engine::ImageType::Sliced);
  // Same position and size as the track, so the filled part covers exactly the share of the track
  // that has been played.
  progress_ =
      UiFactory::CreateImage(c, "Progress", "bar_fill", {0, -470}, {640, 44}, engine::ImageType::Filled);
  progressTrack_->raycastTarget = false;
  progress_->raycastTarget = false;

  // The close button, in the top-right corner of the safe area like a real ad's.
  engine::RectTransform* safe = UiFactory::CreateStretched(top, "SafeArea");
  safe_ = safe;
  // Needs safe_, canvas_ and card_, all set by now; it returns without doing anything if either of
  // the first two is missing.
  FitSafeArea();
  // Anchored to the top-right corner of the safe area rather than of the screen, so the button
  // moves along whenever FitSafeArea changes the anchors. The negative offsets lead inwards from
  // that corner.
  engine::RectTransform* closeRect =
      UiFactory::CreateElement(&safe->gameObject(), "ButtonClose", {1, 1}, {1, 1},
                               {-kCloseInset, -kCloseInset}, {kCloseSize, kCloseSize});
  auto* closeImage = closeRect->gameObject().AddComponent<engine::Image>();
  closeImage->sprite = engine::SpriteLibrary::Default().Get("round_red");
  closeImage_ = closeImage;
  engine::Image* cross = UiFactory::CreateImage(&closeRect->gameObject(), "Icon", "close", {0, 0}, {72, 72});
  cross->raycastTarget = false;
  auto* close = closeRect->gameObject().AddComponent<engine::Button>();
  close->targetGraphic = closeImage;
  close->onClick.AddListener([this] {
    if (network_) network_->CloseAd();
  });
  close_ = close;
}

// Runs on every refresh of an active ad, so a change of screen size or safe area is picked up
// while the ad is showing. Values are compared first and written only when they differ.
void TestAdCreative::FitSafeArea() {
  engine::RectTransform* safe = safe_.get();
  engine::Canvas* canvas = canvas_.get();
  if (!safe || !canvas) return;
  auto [min, max] = engine::UiGeometry::SafeAreaAnchors(canvas->pixelRect(), scene().display().safeArea());
  if (safe->anchorMin() != min || safe->anchorMax() != max) safe->SetAnchors(min, max);
  // Narrow screens (a tall phone is 864 units across) get a smaller card.
  if (engine::RectTransform* card = card_.get()) {
    // The card shrinks as a whole through its scale, so its contents keep their layout. At 864
    // units across, (864 - 120) / 860 gives about 0.865 and a card 744 units wide; from 980 units
    // up it keeps its full size.
    float scale = std::min(1.0f, (canvas->rectTransform().rect().width - 2 * kCardMargin) / kCardWidth);
    if (card->transform().localScale().x != scale) card->transform().SetLocalScale({scale, scale, 1});
  }
}

void TestAdCreative::LateUpdate() { Refresh(); }

void TestAdCreative::Refresh() {
  engine::Canvas* canvas = canvas_.get();
  if (!canvas || !network_) return;
  // One snapshot serves the whole refresh, so the countdown, the bar and the close button always
  // describe the same moment.
  adnet::SimulatedAdNetwork::Presentation p = network_->CurrentAd();
  if (canvas->enabled() != p.active) canvas->SetEnabled(p.active);
  // The widgets keep the last ad's values while the canvas is off, so CountdownText and
  // PlacementText still return them after the ad has gone.
  if (!p.active) return;
  FitSafeArea();
  bool rewarded = p.ad.unit == adnet::AdUnit::RewardedVideo;
  if (auto* b = backdrop_.get()) b->color = rewarded ? kRewardedColour : kInterstitialColour;
  // Assigns a text only when it differs, since this runs every frame and the texts change far less
  // often.
  auto set = [](engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.get(); t && t->text != text) t->text = text;
  };
  set(kind_, Tr(rewarded ? AdsStrings::CREATIVE_REWARDED : AdsStrings::CREATIVE_INTERSTITIAL));
  set(placement_, Tr(AdsStrings::CREATIVE_PLACEMENT, p.ad.placement));
  // Rounds up, so the count reaches 0 only when the time is over: 5 s with 1.2 s played leaves 3.8
  // and shows 4. The small subtraction keeps a rounding error from adding a second, as
  // 3.0000000001 would otherwise show 4. Playing past the end counts as 0 left.
  int left = static_cast<int>(std::ceil(std::max(0.0, p.duration - p.played) - 1e-6));
  std::string count;
  // A rewarded video goes by whether it was watched to the end, an interstitial by whether it may
  // be closed.
  if (rewarded)
    count =
        p.watchedToEnd ? Tr(AdsStrings::CREATIVE_REWARD_EARNED) : Tr(AdsStrings::CREATIVE_REWARD_IN, left);
  else
    count = p.canClose ? Tr(AdsStrings::CREATIVE_CAN_CLOSE) : Tr(AdsStrings::CREATIVE_CLOSE_IN, left);
  set(countdown_, count);
  // A duration of 0 counts as fully played, which also avoids dividing by it. Otherwise 3 s of 15
  // fill 0.2 of the bar, and the share stops at 1.
  float share = p.duration > 0 ? static_cast<float>(std::min(1.0, p.played / p.duration)) : 1.0f;
  if (auto* bar = progress_.get()) bar->SetFillAmount(share);
  if (auto* button = close_.get(); button && button->interactable() != p.canClose)
    button->SetInteractable(p.canClose);
  // The close button stays visible but faded until the network allows closing.
  if (auto* image = closeImage_.get()) image->color = Color(1, 1, 1, p.canClose ? 1.0f : 0.35f);
}

bool TestAdCreative::IsShowing() const {
  engine::Canvas* canvas = canvas_.get();
  return canvas && canvas->enabled();
}

// Gives an empty rectangle when the button is gone, so check for that before aiming a tap at it.
engine::Rect TestAdCreative::CloseButtonScreenRect() const {
  engine::Button* b = close_.get();
  auto* rect = b ? b->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->worldRect() : engine::Rect{};
}

// Reflects what the last Refresh copied from the network, so a change there shows up here only
// after the next LateUpdate.
bool TestAdCreative::CloseButtonInteractable() const {
  engine::Button* b = close_.get();
  return b && b->interactable();
}

std::string TestAdCreative::CountdownText() const {
  engine::Text* t = countdown_.get();
  return t ? t->text : std::string();
}

std::string TestAdCreative::PlacementText() const {
  engine::Text* t = placement_.get();
  return t ? t->text : std::string();
}

}  // namespace Pelorin::Ads
