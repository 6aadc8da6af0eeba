/*
 * Builds the consent prompt in code and keeps the player's answer in the preferences. ShowIfNeeded
 * goes straight to the caller's callback when an answer is stored or no scene is running;
 * otherwise it finds or creates the controller, holds the callback in `onDone_` and enables the
 * canvas. The button handlers store the answer, if one was given, and end in Finish, which hides
 * the canvas and runs the callback. The consent readers are static and need only the preferences,
 * so they work with no prompt in the scene.
 */
#include "services/platform/ATTController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "services/ads/AdsStrings.h"
#include "services/analytics/GameEventLog.h"
#include "ui/LocalizedText.h"

#include <algorithm>

using engine::Color;
using engine::PlayerPrefs;
using engine::UiFactory;

namespace {

using Pelorin::Ads::AdsStrings;

constexpr Color kDim = Color::Hex(0x1c1030, 0.85f);
constexpr Color kCard = Color::Hex(0xfffaf2);
constexpr Color kInk = Color::Hex(0x3b2a4a);
constexpr float kCardWidth = 880;
constexpr float kCardMargin = 50;

// The image serves as both the button's picture and its `targetGraphic`. The text is created blank
// because `label` goes to Localize, not to CreateText. Returns the button's object so that its
// screen rectangle can be looked up later.
engine::GameObject* MakeButton(engine::GameObject* parent, const char* name, const char* sprite,
                               const char* label, engine::Vec2 position, std::function<void()> onClick) {
  engine::Image* image =
      UiFactory::CreateImage(parent, name, sprite, position, {620, 140}, engine::ImageType::Sliced);
  auto* button = image->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = image;
  button->onClick.AddListener(std::move(onClick));
  Localize(UiFactory::CreateText(&image->gameObject(), "Label", "", 50, {0, 0}, {600, 120},
                                 engine::TextAnchor::MiddleCenter, Color::White()),
           label);
  return &image->gameObject();
}

// An object that is gone, or has no RectTransform, gives an empty rectangle rather than a failure.
engine::Rect ScreenRect(const engine::Ref<engine::GameObject>& go) {
  engine::GameObject* g = go.get();
  auto* rect = g ? g->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->worldRect() : engine::Rect{};
}

}  // namespace

bool ATTController::HasConsent() { return PlayerPrefs::GetInt(SHOW_ATT_KEY, 0) == 1; }

// Consent alone counts as an answer, so a stored ShowATT of 1 is enough even when ATTAnswered was
// not written. Allow leaves the pair at 1 and 1; "not now" on a fresh installation leaves 0 and 1;
// with 0 and 0 the prompt is shown.
bool ATTController::ConsentAnswered() { return HasConsent() || PlayerPrefs::GetInt(ANSWERED_KEY, 0) == 1; }

void ATTController::SaveShowNativeATT() { PlayerPrefs::SetInt(SHOW_ATT_KEY, 1); }

bool ATTController::UsedToShowATTNative() { return PlayerPrefs::GetInt(SHOW_ATT_KEY, 0) == 1; }

void ATTController::CheckAndTrackEventReaskATT() {
  if (PlayerPrefs::GetInt(ClickedATTSettingKey, 0) != 1) return;
  // Cleared before reporting, so one visit to the settings gives one event however often this is
  // called.
  PlayerPrefs::SetInt(ClickedATTSettingKey, 0);
  // This platform has no system-wide tracking switch: the player's answer here is it.
  GameEventLog::TrackReaskATT(HasConsent());
}

void ATTController::ShowIfNeeded(std::function<void()> onDone) {
  engine::Scene* scene = engine::Scene::Current();
  if (ConsentAnswered() || !scene) {
    if (onDone) onDone();
    return;
  }
  ATTController* prompt = I();
  if (!prompt) prompt = scene->CreateGameObject("ATTController")->AddComponent<ATTController>();
  // Kept until Finish takes it; this call returns while the prompt is still open.
  prompt->onDone_ = std::move(onDone);
  engine::Canvas* canvas = prompt->canvas_.get();
  if (canvas) canvas->SetEnabled(true);
  if (auto* popup = prompt->PopupAskingShowNative.get()) {
    // OnAllowclicked deactivates the card, so it has to be made active again for a prompt that is
    // reused.
    popup->SetActive(true);
    // Narrow screens (a tall phone is 864 units across) get a smaller card.
    if (canvas) {
      // The card keeps a margin of 50 on both sides and never grows past its design size: at 864
      // units the scale is (864 - 100) / 880, about 0.87, and from 980 units up it stays 1.
      float scale = std::min(1.0f, (canvas->rectTransform().rect().width - 2 * kCardMargin) / kCardWidth);
      popup->transform().SetLocalScale({scale, scale, 1});
    }
  }
}

// A popup that is already assigned is kept, so the prompt is not built twice.
void ATTController::Awake() {
  if (!PopupAskingShowNative) Build();
}

void ATTController::Build() {
  engine::Canvas* canvas = UiFactory::CreateCanvas(scene(), "ATTCanvas", SORTING_ORDER);
  canvas->transform().SetParent(&transform());
  // Built hidden: IsShowing reads this flag, and ShowIfNeeded is what turns it on.
  canvas->SetEnabled(false);
  canvas_ = canvas;
  engine::GameObject* root = &canvas->gameObject();
  engine::RectTransform* dim = UiFactory::CreateStretched(root, "Background");
  auto* dimImage = dim->gameObject().AddComponent<engine::Image>();
  dimImage->color = kDim;
  // The backdrop takes touches (nothing under the prompt is reachable) but answers none.
  auto* background = dim->gameObject().AddComponent<engine::Button>();
  background->targetGraphic = dimImage;
  background->SetInteractable(false);
  background->onClick.AddListener([this] { OnBackgroundClicked(); });
  Background = background;

  engine::Image* card = UiFactory::CreateImage(root, "PopupAskingShowNative", "", {0, 0}, {kCardWidth, 980});
  card->color = kCard;
  card->cornerRadius = 44;
  PopupAskingShowNative = &card->gameObject();
  engine::GameObject* c = &card->gameObject();
  AskingShowNativePart = c;
  Localize(
      UiFactory::CreateText(c, "Title", "", 64, {0, 360}, {800, 120}, engine::TextAnchor::MiddleCenter, kInk),
      AdsStrings::CONSENT_TITLE);
  Localize(
      UiFactory::CreateText(c, "Body", "", 46, {0, 110}, {780, 360}, engine::TextAnchor::MiddleCenter, kInk),
      AdsStrings::CONSENT_BODY);
  allow_ = MakeButton(c, "ButtonAllow", "button_green", AdsStrings::CONSENT_ALLOW, {0, -180},
                      [this] { OnAllowclicked(); });
  notNow_ = MakeButton(c, "ButtonNotNow", "button_grey", AdsStrings::CONSENT_NOT_NOW, {0, -350},
                       [this] { OnNotNowClicked(); });
}

bool ATTController::IsShowing() const {
  engine::Canvas* canvas = canvas_.get();
  return canvas && canvas->enabled();
}

void ATTController::OnAllowclicked() {
  // Only the card goes here; the canvas with the backdrop is switched off in Finish.
  if (auto* popup = PopupAskingShowNative.get()) popup->SetActive(false);
  SaveShowNativeATT();
  PlayerPrefs::SetInt(ANSWERED_KEY, 1);
  // The delayed call captures this reference instead of reading the member, and tests it when the
  // delay ends, as the button may be destroyed by then.
  engine::Ref<engine::Button> background = Background;
  scene().routines().DelayCall(this, BACKGROUND_DELAY, [background] {
    if (engine::Button* b = background.get()) b->SetInteractable(true);
  });
  // No system prompt follows on this platform: the game goes on.
  Finish();
}

// Closes without storing anything, so an unanswered question comes up again at the next
// ShowIfNeeded.
void ATTController::OnBackgroundClicked() { Finish(); }

void ATTController::OnAskAppNotToTrackClicked() { Finish(); }

void ATTController::OnNotNowClicked() {
  // Only the fact of answering is stored. ShowATT is left alone, so HasConsent stays false for a
  // player who never allowed tracking.
  PlayerPrefs::SetInt(ANSWERED_KEY, 1);
  GameEventLog::TrackNotNowATT();
  Finish();
}

void ATTController::Finish() {
  if (auto* canvas = canvas_.get()) canvas->SetEnabled(false);
  // The callback is moved out before it runs: a second Finish finds nothing to call, and a
  // callback that opens the prompt again can set a new `onDone_` without losing it.
  if (auto done = std::exchange(onDone_, nullptr)) done();
}

engine::Rect ATTController::AllowButtonScreenRect() const { return ScreenRect(allow_); }
engine::Rect ATTController::NotNowButtonScreenRect() const { return ScreenRect(notNow_); }
