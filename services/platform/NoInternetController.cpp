/*
 * Lays out a backdrop for the banner ad at the bottom of the screen and a fading notice at the
 * top. Awake builds the canvas, Start sizes and shows the strip, and LateUpdate sizes it again
 * when the display changes. Banner results arrive through static methods that set a shared flag
 * and switch the placeholder if an instance exists. The notice is separate: CheckAndShowTop asks
 * the reachability probe and starts the fades.
 */
#include "services/platform/NoInternetController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "services/ads/AdsStrings.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::UiFactory;

namespace {

constexpr Color kStrip = Color::Hex(0x2a1740, 0.92f);
constexpr Color kPlaceholder = Color::Hex(0xfffaf2, 0.5f);
constexpr Color kNotice = Color::Hex(0xc92a2a, 0.95f);
constexpr float kNoticeHeight = 120;

// Holds the one probe that SetReachabilityProbe installs and HasInternet calls; it starts empty.
std::function<bool()>& Reachability() {
  static std::function<bool()> probe;
  return probe;
}

}  // namespace

void NoInternetController::Awake() {
  // A canvas already assigned to _canvasRect is kept, and then nothing is built.
  if (!_canvasRect) Build();
}

void NoInternetController::Build() {
  engine::Canvas* canvas = UiFactory::CreateCanvas(scene(), "NoInternetCanvas", SORTING_ORDER);
  canvas->transform().SetParent(&transform());
  _canvasRect = &canvas->rectTransform();
  engine::GameObject* root = &canvas->gameObject();

  // Spans the bottom edge with the pivot at its bottom centre, so the strip grows upwards when
  // Calculate sets its height. Until then it is just STRIP_MARGIN high.
  engine::RectTransform* strip = UiFactory::CreateElement(root, "BannerBackground", {0, 0}, {1, 0}, {0, 0},
                                                          {0, STRIP_MARGIN}, {0.5f, 0});
  auto* stripImage = strip->gameObject().AddComponent<engine::Image>();
  stripImage->color = kStrip;
  stripImage->raycastTarget = false;
  BannerBackground = strip;
  engine::RectTransform* placeholder = UiFactory::CreateStretched(&strip->gameObject(), "BannerParent");
  auto* label = placeholder->gameObject().AddComponent<engine::Text>();
  Localize(label, Pelorin::Ads::AdsStrings::BANNER_SPACE);
  label->fontSize = 40;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = kPlaceholder;
  BannerParent = &placeholder->gameObject();
  // A banner may have loaded before this object existed. OnBannerLoaded found no instance to
  // update then, so the flag is read here.
  if (IS_BANNER_LOADED) placeholder->gameObject().SetActive(false);

  engine::RectTransform* top =
      UiFactory::CreateElement(root, "Top", {0, 1}, {1, 1}, {0, 0}, {0, kNoticeHeight}, {0.5f, 1});
  auto* noticeImage = top->gameObject().AddComponent<engine::Image>();
  noticeImage->color = kNotice;
  noticeImage->raycastTarget = false;
  auto* group = top->gameObject().AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  engine::RectTransform* noticeText = UiFactory::CreateStretched(&top->gameObject(), "Text");
  auto* notice = noticeText->gameObject().AddComponent<engine::Text>();
  Localize(notice, Pelorin::Ads::AdsStrings::NO_INTERNET);
  notice->fontSize = 44;
  notice->alignment = engine::TextAnchor::MiddleCenter;
  notice->color = Color::White();
  Top = group;
  // Both parts start inactive: the notice waits for ShowTop, and the strip for Start, which sizes
  // it before showing it.
  top->gameObject().SetActive(false);
  BannerBackground->gameObject().SetActive(false);
}

void NoInternetController::Start() {
  dpi = scene().display().dpi();
  Calculate();
  ShowBannerBackgroud();
}

void NoInternetController::LateUpdate() {
  // The window can change size.
  const engine::Display& d = scene().display();
  // Start has already recorded the size through Calculate, so this does work only after a change
  // in pixels; a new dpi alone does not trigger it.
  if (d.width() != lastWidth_ || d.height() != lastHeight_) Calculate();
}

bool NoInternetController::IsTablet(int width, int height, float dpi) {
  // The dpi test also guards the divisions below.
  if (std::max(width, height) < 800 || dpi <= 0) return false;
  float h = static_cast<float>(height) / dpi, w = static_cast<float>(width) / dpi;
  // The diagonal in inches by Pythagoras: 1600 x 2560 at 320 dpi is 5 by 8 inches, about 9.4, a
  // tablet; 1080 x 1920 at 480 dpi is 2.25 by 4, about 4.6, a phone.
  return std::sqrt(h * h + w * w) >= 6.5f;
}

bool NoInternetController::IsTablet() const {
  const engine::Display& d = scene().display();
  return IsTablet(d.width(), d.height(), d.dpi());
}

float NoInternetController::StripHeight(float dpi, bool tablet, float canvasHeight, float screenHeight) {
  // A display without a height would divide by zero below, so just the margin is returned.
  if (screenHeight <= 0) return STRIP_MARGIN;
  float dp = tablet ? TABLET_STRIP_DP : PHONE_STRIP_DP;
  // Converts dp to pixels, then pixels to canvas units. A phone at 320 dpi gives 320 x 60 / 160 =
  // 120 pixels; with a canvas 1920 high on a 1280 pixel screen that is 180 units, and the margin
  // makes it 280.
  return dpi * dp / 160.0f * canvasHeight / screenHeight + STRIP_MARGIN;
}

void NoInternetController::Calculate() {
  const engine::Display& d = scene().display();
  // Recorded before the checks below, so a missing strip does not make LateUpdate call this again
  // every frame.
  lastWidth_ = d.width();
  lastHeight_ = d.height();
  engine::RectTransform* strip = BannerBackground.get();
  engine::RectTransform* canvas = _canvasRect.get();
  if (!strip || !canvas) return;
  float h = StripHeight(d.dpi(), IsTablet(), canvas->rect().height, static_cast<float>(d.height()));
  strip->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h);
}

void NoInternetController::ShowBannerBackgroud() {
  if (engine::RectTransform* strip = BannerBackground.get()) strip->gameObject().SetActive(true);
}

void NoInternetController::HideBannerBackground() {
  if (engine::RectTransform* strip = BannerBackground.get()) strip->gameObject().SetActive(false);
}

bool NoInternetController::BannerBackgroundShown() const {
  engine::RectTransform* strip = BannerBackground.get();
  return strip && strip->gameObject().activeSelf();
}

void NoInternetController::OnBannerLoaded() {
  // Set even when there is no instance, so that a later Build starts with the right placeholder
  // state.
  IS_BANNER_LOADED = true;
  if (NoInternetController* n = I())
    if (engine::GameObject* placeholder = n->BannerParent.get()) placeholder->SetActive(false);
}

void NoInternetController::OnBannerLoadFailed() {
  IS_BANNER_LOADED = false;
  if (NoInternetController* n = I())
    if (engine::GameObject* placeholder = n->BannerParent.get()) placeholder->SetActive(true);
}

// Hides the banner placeholder, not the notice at the top. The loaded flag stays as it is, so a
// later OnBannerLoadFailed shows the placeholder again.
void NoInternetController::HideNoInternetBanner() {
  if (engine::GameObject* placeholder = BannerParent.get()) placeholder->SetActive(false);
}

bool NoInternetController::HasInternet() {
  auto& probe = Reachability();
  return !probe || probe();
}

void NoInternetController::SetReachabilityProbe(std::function<bool()> probe) {
  Reachability() = std::move(probe);
}

// A single check: it does not watch the network, nor hide the notice when the connection returns.
void NoInternetController::CheckAndShowTop() {
  if (!HasInternet()) ShowTop();
}

void NoInternetController::ShowTop() {
  engine::CanvasGroup* group = Top.get();
  if (!group) return;
  // Drops the fades of an earlier call, so calling again restarts the notice from transparent.
  engine::DOKill(*group);
  group->alpha = 0;
  group->gameObject().SetActive(true);
  // The group may be destroyed while the fade runs, so the callback holds a Ref and checks it
  // instead of keeping the raw pointer.
  engine::Ref<engine::CanvasGroup> ref(group);
  // Fades in for 0.3 s, waits 5 s and fades out for 0.3 s, about 5.6 s in all. The object stays
  // active at zero alpha afterwards; HideTop is what deactivates it.
  engine::DOFade(*group, 1, TOP_FADE).OnComplete([ref] {
    if (engine::CanvasGroup* g = ref.get()) engine::DOFade(*g, 0, TOP_FADE).SetDelay(TOP_STAY);
  });
}

void NoInternetController::HideTop() {
  engine::CanvasGroup* group = Top.get();
  if (!group) return;
  engine::DOKill(*group);
  group->gameObject().SetActive(false);
}
