/*
 * Drives the screen a level is played in: it slides the panels in and out, flies stars to their
 * counter and passes pause and booster taps on to the game once their guards allow it. The clock
 * and the tutorial do not push their changes here; each late update copies their state into the
 * widgets. The panel anchors must be remembered before the first slide, because slides and the
 * resting test measure against them. Booster stock lives in GameData, so the buttons are refreshed
 * after it is spent.
 */
#include "screens/StateGame.h"

#include "core/ClockController.h"
#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/SaveLoadManager.h"
#include "core/TutorialManager.h"
#include "data/GameData.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiTweens.h"
#include "foundation/GPoolManager.h"
#include "screens/BoosterButton.h"
#include "screens/ComboBar.h"
#include "screens/LightEffectNoLoop.h"
#include "screens/StateManager.h"
#include "screens/StateShopBooster.h"
#include "services/platform/NoInternetController.h"
#include "ui/AudioSystem.h"
#include "ui/CustomBaseButton.h"
#include "ui/ExtensionMethods.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

using engine::DOTween;
using engine::Ease;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kSlideDuration = 1.0f;
constexpr float kBoosterFadeDelay = 0.5f;
constexpr float kFadeDuration = 0.3f;
// How far below its start a bonus star dips first, in reference UI units.
constexpr float kBonusDip = 200;
constexpr Vec2 kPreboosterStart{0, -714};

Vec3 Bezier(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

Vec3 PositionOf(const engine::Ref<engine::RectTransform>& rect) {
  return rect ? rect->transform().position() : Vec3{};
}

void SlideIn(engine::RectTransform* rect, eDirection side, Vec2 min, Vec2 max) {
  ExtensionMethods::Show(rect, side, min, max, nullptr, nullptr, Ease::OutCirc, kSlideDuration, 0);
}

}  // namespace

StateGame* StateGame::instance() {
  static engine::Ref<StateGame> cache;
  engine::Scene* scene = engine::Scene::Current();
  // The cached screen is good only while it belongs to the current scene; after a scene change the
  // search runs again. A failed search is not remembered, so the next call repeats it.
  if (StateGame* s = cache.get(); s && &s->scene() == scene) return s;
  cache = scene ? scene->FindObjectOfType<StateGame>() : nullptr;
  return cache.get();
}

// ------------------------------------------------------------------ start and frame

// The top bar's panels slide out and back to the places the layout gave them. Taken once,
// before the first entry: when the game screen is the first one (a designer's --level
// shortcut) the state machine enters it before this screen's Start.
void StateGame::RememberPanelAnchors() {
  // Start and OnEnter both call this and the first one wins; a later reading could catch a panel
  // in the middle of a slide and make that its home.
  if (panelAnchorsRemembered_) return;
  panelAnchorsRemembered_ = true;
  if (TransformTimeProgress) {
    TransformTimeProgressAnchorMin = TransformTimeProgress->anchorMin();
    TransformTimeProgressAnchorMax = TransformTimeProgress->anchorMax();
  }
  if (RtPanelStar) {
    TransformPanelStarAnchorMin = RtPanelStar->anchorMin();
    TransformPanelStarAnchorMax = RtPanelStar->anchorMax();
  }
  if (RtPanelLevel) {
    TransformPanelLevelAnchorMin = RtPanelLevel->anchorMin();
    TransformPanelLevelAnchorMax = RtPanelLevel->anchorMax();
  }
  if (TRButton) {
    TransformButtonPauseAnchorMin = TRButton->anchorMin();
    TransformButtonPauseAnchorMax = TRButton->anchorMax();
  }
}

void StateGame::Start() {
  if (!CameraMain) CameraMain = engine::Camera::main();
  RememberPanelAnchors();
  // Needs CameraMain, which is why the camera is looked up first.
  PlaceByMarkers();
  if (BoosterCanvasGroup) {
    // The booster row starts invisible and deaf to touches; the fade in OnEnter brings back both.
    BoosterCanvasGroup->alpha = 0;
    BoosterCanvasGroup->blocksRaycasts = false;
  }
  for (auto& effect : LightEffectNoLoops)
    if (effect) effect->gameObject().SetActive(false);
}

// Projects markers in the world onto the screen and takes over just the height, so the widgets
// keep the x and z of the layout. Without a camera nothing moves.
void StateGame::PlaceByMarkers() {
  engine::Camera* cam = CameraMain.get();
  if (!cam) return;
  auto moveTo = [](engine::Transform* t, float screenY) {
    if (!t) return;
    Vec3 p = t->position();
    t->SetPosition({p.x, screenY, p.z});
  };
  auto of = [](engine::Component* c) { return c ? &c->transform() : nullptr; };
  if (worldTransformBooster) {
    float y = cam->WorldToScreenPoint(worldTransformBooster->transform().position()).y;
    // The booster row stands clear of the banner strip at the bottom of the screen.
    placedOverStrip_ = BannerStripTop();
    if (placedOverStrip_ > 0 && ButtonHint) {
      constexpr float kGap = 6;
      auto* rect = ButtonHint->gameObject().GetComponent<engine::RectTransform>();
      // The marker's height wins unless the strip would reach the button. With the strip's top at
      // 150 and a button 120 high, the centre goes no lower than 150 + 60 + 6 = 216. The floor
      // comes from the hint button but serves the freeze button as well.
      if (rect) y = std::max(y, placedOverStrip_ + rect->worldRect().height / 2 + kGap);
    }
    moveTo(of(ButtonHint.get()), y);
    moveTo(of(ButtonFreeze.get()), y);
    // The booster tutorials' glows and hands at the buttons' height.
    for (GameObject* glow : {HintGlow.get(), FreezeGlow.get()})
      if (glow) moveTo(&glow->transform(), y);
    for (engine::RectTransform* hand : {TutHandHint.get(), TutHandFreeze.get()})
      if (hand) moveTo(&hand->transform(), y);
  }
  // The hands' rest: across as laid out (taken once, a sweeping hand is off it), up at
  // the buttons' height.
  if (!handRestTaken_) {
    if (TutHandHint) tempAnchoredPosHint.x = TutHandHint->anchoredPosition().x;
    if (TutHandFreeze) tempAnchoredPosFreeze.x = TutHandFreeze->anchoredPosition().x;
    handRestTaken_ = true;
  }
  if (TutHandHint) tempAnchoredPosHint.y = TutHandHint->anchoredPosition().y;
  if (TutHandFreeze) tempAnchoredPosFreeze.y = TutHandFreeze->anchoredPosition().y;
  if (worldTransformComboBar)
    moveTo(of(ComboBar::I()),
           cam->WorldToScreenPoint(worldTransformComboBar->transform().position()).y);
}

// Returns the strip's upper edge, or 0 when no banner background is shown; PlaceByMarkers reads 0
// as no floor at all.
float StateGame::BannerStripTop() const {
  NoInternetController* banner = NoInternetController::I();
  if (!banner || !banner->BannerBackgroundShown() || !banner->BannerBackground) return 0;
  return banner->BannerBackground->worldRect().yMax();
}

void StateGame::LateUpdate() {
  // The banner can come and go during a level, so its edge is compared on each call and the row is
  // placed again only on a difference.
  if (BannerStripTop() != placedOverStrip_) PlaceByMarkers();
  SyncClock();
  SyncTutorial();
}

void StateGame::SyncClock() {
  ClockController* clock = ClockController::I();
  if (!clock) return;
  if (TimeText) TimeText->text = clock->TimeText;
  if (TimeFill) {
    float max = clock->MAXTime();
    // A maximum of 0 gives an empty bar instead of a division by zero. With 45 of 180 seconds left
    // the bar stands at 0.25, and a remainder above the maximum is held at 1.
    TimeFill->SetFillAmount(max > 0 ? std::clamp(clock->RemainTime() / max, 0.0f, 1.0f) : 0);
    TimeFill->color = clock->IsFreeze() ? FreezeColor : NormalColor;
  }
  // Stops at the shorter of the two lists, so the layout may have fewer frost images than the
  // clock describes, or more.
  for (size_t k = 0; k < FreezeImages.size() && k < clock->FreezeImages.size(); ++k) {
    engine::CanvasGroup* frost = FreezeImages[k].get();
    if (!frost) continue;
    frost->alpha = clock->FreezeImages[k].alpha;
    if (frost->gameObject().activeSelf() != clock->FreezeImages[k].active)
      frost->gameObject().SetActive(clock->FreezeImages[k].active);
  }
  // While the clock is frozen its freeze button takes no taps.
  if (ButtonFreeze && ButtonFreeze->state() != BoosterUIState::Locked && ButtonFreeze->_button)
    ButtonFreeze->_button->SetInteractable(clock->FreezeInteractable);
}

void StateGame::SyncTutorial() {
  TutorialManager* tut = TutorialManager::I();
  if (!tut) return;
  if (TutInstruction) {
    // A fully faded instruction is switched off, not just drawn transparent; the compliment below
    // follows the same rule.
    bool shown = tut->TutInstructionVisible && tut->TutInstructionAlpha > 0;
    if (TutInstruction->gameObject().activeSelf() != shown)
      TutInstruction->gameObject().SetActive(shown);
    TutInstruction->alpha = tut->TutInstructionAlpha;
  }
  if (TextTutInstruction) TextTutInstruction->text = tut->TextTutInstruction;
  if (Compliment) {
    bool shown = tut->ComplimentAlpha > 0;
    if (Compliment->gameObject().activeSelf() != shown) Compliment->gameObject().SetActive(shown);
    Compliment->alpha = tut->ComplimentAlpha;
    Compliment->transform().SetLocalScale({tut->ComplimentScale, tut->ComplimentScale, 1});
  }
  SyncObjectHand(*tut);
  SyncBoosterTutorial(*tut);
}

void StateGame::SyncObjectHand(TutorialManager& tut) {
  if (!HandImage) return;
  // The hand over the object the tutorial names, following it, pulsing.
  std::optional<Vec3> target;
  GameLogicController* logic = GameLogicController::I();
  // The index is checked against the present list each time, so a negative or outdated one leaves
  // the target empty and hides the hand instead of reading past the end.
  int i = tut.HandTargetIndex;
  if (tut.HandVisible && CameraMain && logic && i >= 0 && i < static_cast<int>(logic->DragableObjects().size()))
    target = CameraMain->WorldToScreenPoint(logic->DragableObjects()[static_cast<size_t>(i)]->transform().position());
  if (HandImage->gameObject().activeSelf() != target.has_value()) HandImage->gameObject().SetActive(target.has_value());
  if (!target) return;
  HandImage->transform().SetPosition({target->x, target->y, 0});
  HandImage->transform().SetLocalScale({tut.HandScale, tut.HandScale, 1});
}

void StateGame::SyncBoosterTutorial(TutorialManager& tut) {
  auto show = [](engine::Component* c, bool on) {
    if (c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
  };
  bool any = tut.HintHighlighted || tut.FreezeHighlighted;
  if (engine::CanvasGroup* dim = BoosterTutCanvasgroup.get()) {
    show(dim, any);
    dim->alpha = tut.BoosterTutAlpha;
    // While either booster is highlighted the dimming swallows touches meant for what lies behind
    // it.
    dim->blocksRaycasts = any;
  }
  // The button asked for stands in front of the dimming, the other behind it.
  auto front = [](BoosterButton* button, bool want, bool& inFront, int restIndex) {
    // The flag remembers where the button stands, so the sibling order is touched only when the
    // wish changes and not on each frame.
    if (!button || want == inFront) return;
    button->transform().SetSiblingIndex(want ? 2 : restIndex);
    inFront = want;
  };
  front(ButtonHint.get(), tut.HintHighlighted, hintInFront_, 0);
  front(ButtonFreeze.get(), tut.FreezeHighlighted, freezeInFront_, 1);
  // The glow under it breathes slowly; the hand sweeps towards it; the bubble says why.
  float pulse = 1 + 0.08f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 4);
  for (auto [glow, on] : {std::pair{HintGlow.get(), tut.HintHighlighted},
                          std::pair{FreezeGlow.get(), tut.FreezeHighlighted}}) {
    if (!glow) continue;
    if (glow->activeSelf() != on) glow->SetActive(on);
    if (on) glow->transform().SetLocalScale({pulse, pulse, 1});
  }
  struct Part {
    engine::RectTransform* hand;
    engine::RectTransform* bubble;
    bool on;
    Vec2 rest, sweep, bubbleOffset;
  };
  for (const Part& p : {Part{TutHandHint.get(), TutHintInstruction.get(), tut.HintHighlighted, tempAnchoredPosHint,
                             tut.TutHandHintOffset, TutorialManager::HINT_INSTRUCTION_OFFSET},
                        Part{TutHandFreeze.get(), TutFreezeInstruction.get(), tut.FreezeHighlighted,
                             tempAnchoredPosFreeze, tut.TutHandFreezeOffset,
                             TutorialManager::FREEZE_INSTRUCTION_OFFSET}}) {
    show(p.hand, p.on);
    show(p.bubble, p.on);
    // Worked out from the rest position each time, never from the current one, so the sweep cannot
    // add up and drift. The bubble leaves the sweep out and stays still beside the moving hand.
    if (p.on && p.hand) p.hand->SetAnchoredPosition(p.rest + p.sweep);
    if (p.on && p.bubble) p.bubble->SetAnchoredPosition(p.rest + p.bubbleOffset);
  }
}

// ------------------------------------------------------------------ entry and exit

void StateGame::OnEnter(bool) {
  RememberPanelAnchors();
  if (BoosterCanvasGroup) {
    engine::CanvasGroup* group = BoosterCanvasGroup.get();
    // A fade left over from a quick exit would pull the alpha the other way, so it is removed
    // before the new one starts.
    engine::DOKill(*group);
    engine::Ref<engine::CanvasGroup> ref(group);
    // Touches are accepted only when the fade is done, 0.5 + 0.3 = 0.8 seconds after entry.
    engine::DOFade(*group, 1, kFadeDuration).SetDelay(kBoosterFadeDelay).OnComplete([ref] {
      if (ref) ref->blocksRaycasts = true;
    });
  }
  if (ComboBar* bar = ComboBar::I()) bar->Show();
  UpdateLevelText();
  if (ImagePause) {
    ExtensionMethods::SetAlpha(ImagePause.get(), 0);
    engine::DOKill(*ImagePause);
    engine::DOFade(*ImagePause, 1, kFadeDuration);
  }
  SlideIn(RtPanelStar.get(), eDirection::Left, TransformPanelStarAnchorMin,
          TransformPanelStarAnchorMax);
  SlideIn(RtPanelLevel.get(), eDirection::Left, TransformPanelLevelAnchorMin,
          TransformPanelLevelAnchorMax);
  SlideIn(TRButton.get(), eDirection::Right, TransformButtonPauseAnchorMin,
          TransformButtonPauseAnchorMax);
  // The first level, index 0, is played without the clock panel, so it is put out of sight at
  // once. OnStartNewLevel applies the same rule when the level changes without a new entry.
  if (GameData::GetCurrentLevel() != 0)
    ShowTimeProgress();
  else
    ExtensionMethods::HideNoAnim(TransformTimeProgress.get(), eDirection::Top,
                                 TransformTimeProgressAnchorMin, TransformTimeProgressAnchorMax);
  UpdateBoosterUI();
}

void StateGame::OnExit(bool) {
  // Ends a running freeze here so that it does not outlast the stay in this screen.
  if (ClockController* clock = ClockController::I()) clock->EndFreeze();
  if (BoosterCanvasGroup) {
    // Touches are cut off first, ahead of the fade. Killing the entry's fade also drops its
    // completion, which would otherwise let the leaving row take touches again.
    BoosterCanvasGroup->blocksRaycasts = false;
    engine::DOKill(*BoosterCanvasGroup);
    engine::DOFade(*BoosterCanvasGroup, 0, 0.1f);
  }
  if (ComboBar* bar = ComboBar::I()) bar->Hide();
  if (ImagePause) {
    engine::DOKill(*ImagePause);
    engine::DOFade(*ImagePause, 0, kFadeDuration);
  }
  auto slideOut = [this](engine::RectTransform* rect, eDirection side, Vec2 min, Vec2 max) {
    ExtensionMethods::Hide(rect, side, min, max, nullptr, Ease::InCirc, nullptr, 0, durationOut);
  };
  slideOut(RtPanelLevel.get(), eDirection::Right, TransformPanelLevelAnchorMin,
           TransformPanelLevelAnchorMax);
  slideOut(RtPanelStar.get(), eDirection::Left, TransformPanelStarAnchorMin,
           TransformPanelStarAnchorMax);
  GameManager* gm = GameManager::I();
  if (gm && gm->CurrentLevel() != 0)
    slideOut(TransformTimeProgress.get(), eDirection::Top, TransformTimeProgressAnchorMin,
             TransformTimeProgressAnchorMax);
}

void StateGame::OnKeyBack() {
  // The back key acts as a tap on pause and passes the same guards, but is ignored while the state
  // machine is busy.
  if (!StateManager::I()->IsBusy()) OnPauseClicked();
}

// ------------------------------------------------------------------ buttons

void StateGame::OnPauseClicked() {
  GameManager* gm = GameManager::I();
  // No pause in the first level, nor while objects are spawning, an effect is playing or touch is
  // disabled.
  if (!gm || gm->CurrentLevel() == 0 || gm->IsSpawning() || gm->numPlayingEffect > 0 ||
      gm->DisableTouch())
    return;
  // The pause popup still shrinking away counts as open: opening it is refused, and
  // pausing without it would leave the level frozen with nothing to resume it.
  if (StateManager::I()->IsPopupShowing("Pause")) return;
  ComboBar::PauseComboBar();
  StateManager::I()->LoadPopup("Pause");
  gm->OnPause();
  // Comes after OnPause, so the save sees the level already paused.
  if (SaveLoadManager* save = SaveLoadManager::I()) save->CheckAndSaveGame();
}

void StateGame::OpenBoosterShop(BoosterType type) {
  if (StateManager::I()->IsPopupShowing("StateShopBooster")) return;  // as for the pause
  ComboBar::PauseComboBar();
  // A static of the shop, so it has to be set before the popup is loaded.
  StateShopBooster::BoosterType = type;
  StateManager::I()->LoadPopup("StateShopBooster");
  if (GameManager* gm = GameManager::I()) gm->OnPause();
  if (SaveLoadManager* save = SaveLoadManager::I()) save->CheckAndSaveGame();
}

void StateGame::OnHintClicked() {
  // The lock starts with the tap itself, whether a hint is spent, refused or the shop opens. The
  // delayed call that lifts it carries this screen as its target because it holds a plain pointer
  // to it.
  if (isPreventFastHint) return;
  isPreventFastHint = true;
  DOTween::DelayedCall(PREVENT_FAST_HINT, [this] {
    isPreventFastHint = false;
  }).SetTarget(static_cast<const engine::Object&>(*this));
  GameManager* gm = GameManager::I();
  if (!gm) return;
  // A tap ends in one of three ways. With a hint in stock and boosters allowed, one is spent; with
  // a hint in stock but boosters not allowed, nothing happens and the stock stays; with none left,
  // the shop opens unless objects are spawning or touch is disabled.
  if (GameData::GetHint() > 0 && gm->CanUseBooster()) {
    GameData::IncreaseHint(-1);
    gm->OnHint();
    UpdateBoosterUI();
    return;
  }
  if (gm->IsSpawning() || gm->DisableTouch() || GameData::GetHint() > 0) return;
  OpenBoosterShop(BoosterType::Hint);
}

void StateGame::OnFreezeTimeClicked() {
  // Stored levels count from 0 and FREEZE_LEVEL from 1, hence the + 1.
  if (GameData::GetCurrentLevel() + 1 < FREEZE_LEVEL) return;
  GameManager* gm = GameManager::I();
  ClockController* clock = ClockController::I();
  if (!gm || !clock) return;
  // Also refuses while a freeze is running. With two in stock such a tap spends nothing, and the
  // stock test further down keeps it from opening the shop.
  if (GameData::GetFreeze() > 0 && !clock->IsFreeze() && gm->CanUseBooster()) {
    GameData::IncreaseFreeze(-1);
    gm->OnFreeze();
    UpdateBoosterUI();
    return;
  }
  if (gm->IsSpawning() || gm->DisableTouch() || GameData::GetFreeze() > 0 ||
      gm->numPlayingEffect > 0)
    return;
  OpenBoosterShop(BoosterType::Freeze);
}

void StateGame::UpdateBoosterUI() {
  if (ButtonHint) ButtonHint->UpdateState();
  if (ButtonFreeze) ButtonFreeze->UpdateState();
}

void StateGame::UpdateLevelText() {
  if (TextLevel)
    Localize(TextLevel.get(), "common.level", GameData::GetCurrentLevel() + 1);
}

void StateGame::UpdateTextLevelAndBoosterUI() {
  UpdateLevelText();
  UpdateBoosterUI();
}

void StateGame::ShowTimeProgress() {
  SlideIn(TransformTimeProgress.get(), eDirection::Top, TransformTimeProgressAnchorMin,
          TransformTimeProgressAnchorMax);
}

void StateGame::ShowTopRightFunctionButton() {
  if (TRButton) TRButton->gameObject().SetActive(true);
}

void StateGame::HideTopRightFunctionButton() {
  if (TRButton) TRButton->gameObject().SetActive(false);
}

void StateGame::UpdateStarQuanlityText() {
  if (StarQuanlity) StarQuanlity->text = std::to_string(StarCount);
}

// The comparison is exact: a panel that is hidden or still on its way does not count as resting. A
// missing panel gives false too.
bool StateGame::ClockPanelResting() const {
  return TransformTimeProgress &&
         TransformTimeProgress->anchorMin() == TransformTimeProgressAnchorMin &&
         TransformTimeProgress->anchorMax() == TransformTimeProgressAnchorMax;
}

// ------------------------------------------------------------------ level start

void StateGame::OnStartNewLevel() {
  if (TutorialManager* tut = TutorialManager::I()) tut->ResetTut();
  StarCount = 0;
  UpdateStarQuanlityText();
  GameManager* gm = GameManager::I();
  ComboBar* bar = ComboBar::I();
  if (gm && bar) {
    // The combo bar appears from the third level on, index 2. Its first child is switched and not
    // the bar itself, which stays active.
    bool shown = gm->CurrentLevel() >= 2;
    if (bar->transform().childCount() > 0)
      bar->transform().GetChild(0)->gameObject().SetActive(shown);
    if (shown) bar->ResetCombo();
  }
  // A level always plays inside this screen. The level start of the booster selection
  // and the resume of the home screen switch to it themselves; a level started any other
  // way (the window's level runner, the autoplay bot) brings it up here.
  StateManager* states = StateManager::I();
  if (states->FindStateByName("Game") != this) return;
  if (states->CurrentState() != this) {
    // Once loaded, the screen refreshes its texts and slides its panels in OnEnter, so nothing
    // more is done here. If the state machine is busy, no second switch is requested.
    if (!states->IsBusy()) states->LoadState("Game");
    return;
  }
  UpdateTextLevelAndBoosterUI();
  if (!gm) return;
  // Reached when a level starts with the screen already up. Going from level index 0 to 1, the
  // panel is hidden and has to slide in; one that rests or is already moving is left alone, so its
  // slide does not start over.
  if (gm->CurrentLevel() == 0)
    ExtensionMethods::HideNoAnim(TransformTimeProgress.get(), eDirection::Top,
                                 TransformTimeProgressAnchorMin, TransformTimeProgressAnchorMax);
  else if (TransformTimeProgress && !ClockPanelResting() &&
           !DOTween::IsTweening(&TransformTimeProgress->transform()))
    ShowTimeProgress();
}

// ------------------------------------------------------------------ stars

void StateGame::OnMatch(Vec3, int) {
  ComboBar* bar = ComboBar::I();
  int c = bar ? bar->comboIndex : 1;
  // Combos 1 and 2 give one star, 3 gives two and 5 gives four. The first flies at once and the
  // rest follow in steps of 0.5 / c seconds: for a combo of 5 at 0.1, 0.2 and 0.3. Without a combo
  // bar the combo counts as 1.
  int n = std::max(c, 2) - 1;
  StartCoroutine(IAddStar(true));
  for (int i = 1; i < n; ++i) {
    float delay = (0.5f / static_cast<float>(std::max(c, 1))) * static_cast<float>(i);
    DOTween::DelayedCall(delay, [this] {
      StartCoroutine(IAddStar(true));
    }).SetTarget(static_cast<const engine::Object&>(*this));
  }
}

void StateGame::AddStarOnClear() { StartCoroutine(IAddStar(false)); }

void StateGame::LandStar(GameObject* star) {
  if (RectTo) {
    // Stars can land in quick succession; finishing the earlier punch first returns the counter to
    // its proper scale, so the punches do not pile up.
    engine::DOComplete(RectTo->transform());
    engine::DOPunchScale(RectTo->transform(), {0, 0.1f, 0}, 0.1f, 10, 1);
  }
  // The count rises on landing, not at the match, so until then the star is held in flyingStars_
  // alone.
  ++StarCount;
  UpdateStarQuanlityText();
  if (star) GPoolManager::I()->Despawn(star);
}

engine::Routine StateGame::IAddStar(bool fromMatching) {
  float duration = fromMatching ? MATCH_STAR_FLIGHT : CLEAR_STAR_FLIGHT;
  if (!fromMatching) AudioSystem::playEffect("Counter_one_shot", 1);
  // Has to be matched by one decrement on each way out, as both paths below do just before
  // LandStar.
  ++flyingStars_;
  GameObject* star = Star ? GPoolManager::I()->Spawn(Star.get()) : nullptr;
  if (!star) {
    // No HUD to fly in: the star still counts when its flight would have landed.
    co_await engine::WaitRealSeconds(duration);
    --flyingStars_;
    LandStar(nullptr);
    co_return;
  }
  // The flight lasts many frames, in which the star may be destroyed; the reference is tested
  // before each use.
  engine::Ref<GameObject> ref(star);
  star->SetActive(true);
  // A star from the pool may still carry a scale tween of its last flight.
  engine::DOKill(star->transform());
  star->transform().SetParent(&transform());
  star->transform().SetLocalScale({2.5f, 2.5f, 0});
  engine::DOScale(star->transform(), fromMatching ? 1.5f : 1.0f, duration);
  // Positions here are in screen pixels while the dip is in reference units, so a canvas scale of
  // 1.5 makes it 300 pixels.
  float dip = kBonusDip * (Canvas() ? Canvas()->scaleFactor() : 1);
  Vec3 p0 = fromMatching ? PositionOf(RectStart) : PositionOf(RectStart01);
  Vec3 p1 = fromMatching ? PositionOf(MiddlePoint) : p0 + Vec3{0, -dip, 0};
  Vec3 p2 = PositionOf(RectTo);
  float elapsed = 0;
  for (;;) {
    if (!fromMatching) {  // the bonus star follows its ends if they move
      p0 = PositionOf(RectStart01);
      p1 = p0 + Vec3{0, -dip, 0};
      p2 = PositionOf(RectTo);
    }
    // A star lost on the way still counts: the loop ends and LandStar is called with null, which
    // skips the despawn.
    if (!ref) break;
    // The position is set before the end test and t is capped at 1, so the last step lies exactly
    // on the target even when a long frame overshoots the duration.
    ref->transform().SetPosition(Bezier(p0, p1, p2, std::min(elapsed / duration, 1.0f)));
    if (elapsed >= duration) break;
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
  --flyingStars_;
  LandStar(ref.get());
}

// ------------------------------------------------------------------ extra time

void StateGame::OnUsePreboosterTime() {
  ClockController* clock = ClockController::I();
  engine::RectTransform* image = PreboosterTimeImage.get();
  // Without the pieces of the animation the time is added at once, so the player gets it either
  // way.
  if (!image || !Clock || !MagicPos) {
    if (clock) clock->AddTime(PREBOOSTER_TIME);
    return;
  }
  image->gameObject().SetActive(true);
  image->SetAnchoredPosition(kPreboosterStart);
  image->transform().SetLocalScale({0, 0, 0});
  Vec3 p2 = Clock->transform().position();
  engine::Transform& t = image->transform();
  engine::Sequence s = DOTween::NewSequence();
  s.Append(engine::DOScale(t, 5.0f, 0.3f).SetEase(Ease::OutBack));
  s.Append(engine::DOScale(t, 1.0f, 0.5f).SetEase(Ease::InSine));
  // Join runs the path alongside the shrinking step, after the 0.3 second growth; the image
  // therefore reaches the clock 0.8 seconds after the start.
  s.Join(engine::DOPath(t, {MagicPos->transform().position(), p2}, 0.5f,
                        engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
             .SetEase(Ease::InSine));
  s.SetTarget(static_cast<const engine::Object&>(*this)).OnComplete([this] {
    for (auto& effect : LightEffectNoLoops)
      if (effect) effect->DoAnim();
    AudioSystem::playEffect("blaster", 1);
    // Added on arrival and not at the start, so the clock jumps together with the sound and the
    // punch. The clock is looked up again, as it may have changed during the flight.
    if (ClockController* c = ClockController::I()) c->AddTime(PREBOOSTER_TIME);
    if (Clock) engine::DOPunchScale(Clock->transform(), {0.2f, 0.2f, 0.2f}, 0.3f, 10, 1);
    if (PreboosterTimeImage) PreboosterTimeImage->gameObject().SetActive(false);
  });
}
