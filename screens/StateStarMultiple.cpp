/*
 * Lets the player bank the level's stars plainly or multiplied after a rewarded video. OnEnter
 * starts an endless sweep of the indicator, whose position alone decides the multiplier; the label
 * follows it. A plain claim banks, closes and moves on at once, while a paid video banks first and
 * then plays RewardAnimation, which closes the popup at its end. The flags claimed_, didGetStars_
 * and videoPending_ are shared by both click handlers and the video button, so that one opening
 * pays once.
 */
#include "screens/StateStarMultiple.h"

#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/GPoolManager.h"
#include "foundation/Utilities.h"
#include "screens/RewardedVideo.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/analytics/GameEventLog.h"
#include "ui/AudioSystem.h"
#include "ui/LocalizedText.h"
#include "ui/VibrateManager.h"

#include <algorithm>
#include <array>
#include <string>

using engine::DOTween;

namespace {

// Gives 0 without a game screen and for a negative count, so a claim cannot take stars away.
int LevelStars() { return StateGame::I() ? std::max(0, StateGame::I()->StarCount) : 0; }

}  // namespace

// Walks the zones outwards on the side where x lies. With the default bounds, 100 passes 60.9 and
// stops before 157.7, giving 4, while -267 lies beyond -235.4 and gives 2. A value exactly on a
// bound belongs to the outer zone on the right but to the inner one on the left: 60.9 gives 4,
// -60.9 gives 5.
int StateStarMultiple::MultipleIndexAt(float x, const std::array<float, 4>& bounds) {
  if (x >= 0) {
    if (x < bounds[0]) return 5;
    if (x < bounds[1]) return 4;
    if (x < bounds[2]) return 3;
    return 2;
  }
  if (x >= -bounds[0]) return 5;
  if (x >= -bounds[1]) return 4;
  if (x >= -bounds[2]) return 3;
  return 2;
}

int StateStarMultiple::MultipleIndex() const {
  return MultipleIndexAt(Indicator ? Indicator->anchoredPosition().x : 0, levels);
}

void StateStarMultiple::ShowMultiple(int m) {
  if (TextMultiple) Localize(TextMultiple.get(), "star_multiple.claim_x", m);
}

void StateStarMultiple::ShowStars(int stars) {
  if (TextStarQuanlity) TextStarQuanlity->text = "<sprite index=0>" + std::to_string(stars);
  PlaceStarTarget();
}

// Moves the flying stars' target to the centre of the text's first character, the star sprite that
// ShowStars puts there. ShowStars calls it after each change, as a longer number can shift the
// sprite.
void StateStarMultiple::PlaceStarTarget() {
  if (!StarTargetl || !TextStarQuanlity || TextStarQuanlity->characterCount() == 0) return;
  engine::TextCharacterInfo first = TextStarQuanlity->GetCharacterInfo(0);
  engine::Vec3 centre = (first.bottomLeft + first.topRight) * 0.5f;
  StarTargetl->transform().SetPosition({centre.x, centre.y, 0});
}

void StateStarMultiple::OnEnter(bool isAnim) {
  ZembraLibs::Utilities::PlayAnimationById(LIGHT_TWEEN_ID);
  didGetStars_ = false;
  claimed_ = false;
  videoPending_ = false;
  AudioSystem::playEffect("Sound -008", 1);
  ShowStars(LevelStars());
  multipleIndex_ = curMultipleIndex_ = 5;
  if (Indicator) {
    // OnExit merely pauses the sweep of an earlier opening, so it is killed here before a new one
    // starts under the same id.
    DOTween::KillById(INDICATOR_TWEEN_ID);
    Indicator->SetAnchoredPosition({MoveLimit.x, Indicator->anchoredPosition().y});
    // At the default left end, -267, this gives 2, so the label opens at x2; the 5 set above
    // stands only without an indicator.
    multipleIndex_ = curMultipleIndex_ = MultipleIndex();
    engine::Ref<StateStarMultiple> self(this);
    engine::DOAnchorPosX(*Indicator, MoveLimit.y, SWEEP_DURATION)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(INDICATOR_TWEEN_ID)
        .OnUpdate([self] {
          if (!self) return;
          self->curMultipleIndex_ = self->MultipleIndex();
          // The label is rewritten when the indicator crosses into another zone, not on each
          // frame.
          if (self->curMultipleIndex_ != self->multipleIndex_) {
            self->multipleIndex_ = self->curMultipleIndex_;
            self->ShowMultiple(self->multipleIndex_);
          }
        });
  }
  ShowMultiple(multipleIndex_);
  engine::Ref<StateStarMultiple> self(this);
  // Placed once more a little later, because the first try does nothing while the text has no
  // characters laid out.
  DOTween::DelayedCall(0.2f, [self] {
    if (self) self->PlaceStarTarget();
  }).SetTarget(static_cast<const engine::Object&>(*this));
  SimplePopup::OnEnter(isAnim);
  timer_ = 0;
  RefreshVideoButton();
  if (ButtonClaim) ButtonClaim->SetInteractable(true);
}

void StateStarMultiple::OnExit(bool isAnim) {
  // The half second keeps the light and the indicator moving while the popup leaves.
  DOTween::DelayedCall(0.5f, [] {
    ZembraLibs::Utilities::StopAnimationById(LIGHT_TWEEN_ID);
    DOTween::PauseById(INDICATOR_TWEEN_ID);
  });
  SimplePopup::OnExit(isAnim);
}

void StateStarMultiple::Update() {
  if (!Canvas() || !Canvas()->enabled()) return;
  // Unscaled time keeps the check running even when game time stands still.
  timer_ += engine::Time::unscaledDeltaTime();
  if (timer_ < REFRESH_INTERVAL) return;
  timer_ = 0;
  RefreshVideoButton();
}

void StateStarMultiple::RefreshVideoButton() {
  RewardedVideo::ShowButton(ButtonMultiple.get(),
                            RewardedVideo::IsReady() && !videoPending_ && !didGetStars_ && !claimed_);
}

void StateStarMultiple::OnClaimClicked() {
  if (didGetStars_ || claimed_ || videoPending_ || IsClosing()) return;
  // Set before the banking, so a second tap stops at the guard above.
  claimed_ = true;
  if (!GameData::BankMultipliedStars(LevelStars(), false)) engine::Log::Error("The level's stars were not banked");
  RefreshVideoButton();
  StateManager::I()->ExitPopUp();
  DecideWhereToGo();
  GameEventLog::TrackStarRewardNormal();
}

void StateStarMultiple::OnMultipleClaimClicked() {
  if (didGetStars_ || claimed_ || videoPending_ || IsClosing()) return;
  // Stops the indicator at the tap, so the multiplier read after the video is the one the player
  // hit.
  DOTween::PauseById(INDICATOR_TWEEN_ID);
  videoPending_ = true;
  RefreshVideoButton();
  engine::Ref<StateStarMultiple> self(this);
  RewardedVideo::Show("StarMultiple", [self](RewardedVideo::Outcome outcome) {
    if (!self) return;
    self->videoPending_ = false;
    if (outcome != RewardedVideo::Outcome::Rewarded || self->claimed_) {
      // Without a reward the sweep goes on from where it stopped, and both ways to claim are open
      // again.
      DOTween::PlayById(INDICATOR_TWEEN_ID);
      self->RefreshVideoButton();
      return;
    }
    // Held until RewardAnimation ends, so that no touch lands while the stars fly and the popups
    // change.
    StateManager::I()->HoldShield();
    int m = self->MultipleIndex();
    int stars = LevelStars();
    // Multiplied in 64 bits, as the product could overflow an int, and capped at STAR_CHEST_MAX
    // before the cast back.
    long long total = static_cast<long long>(m) * stars;
    if (!GameData::BankMultipliedStars(static_cast<int>(std::min<long long>(total, GameData::STAR_CHEST_MAX)), true))
      engine::Log::Error("The level's stars were not banked");
    GameEventLog::TrackStarRewardVideo(m);
    self->didGetStars_ = true;
    self->RefreshVideoButton();
    self->StartCoroutine(self->RewardAnimation(m, stars));
  });
}

// Each star bursts out for 0.3 s and then flies to the target in 0.5 s. The start of the flight is
// staggered by 0.02 s per index, so star 0 lands after 0.8 s and star 9 after 0.98 s.
void StateStarMultiple::FlyStar(int index, engine::Vec3 target) {
  if (!StarTemplate) return;
  engine::GameObject* star = GPoolManager::I()->Spawn(StarTemplate.get());
  if (!star) return;
  auto* rect = star->GetComponent<engine::RectTransform>();
  engine::Transform* parent = StarTargetl ? StarTargetl->transform().parent() : &transform();
  star->transform().SetParent(parent, false);
  // A star from the pool may still carry the state of its last flight, so scale, size and position
  // are set anew.
  star->transform().SetLocalScale({1, 1, 1});
  if (!rect) return;
  rect->SetSizeDelta({90, 90});
  rect->SetAnchoredPosition({0, -200});
  // Cosmetic randomness: the tweens' own generator, not the game's seeded one.
  engine::RandomGenerator& rng = DOTween::Manager().random();
  engine::Vec2 burst{static_cast<float>(rng.Range(-150, 150)), static_cast<float>(rng.Range(-150, 150) - 200)};
  engine::DOAnchorPos(*rect, burst, 0.3f);
  engine::Ref<engine::GameObject> ref(star);
  engine::DOMove(star->transform(), {target.x - 20, target.y, 0}, 0.5f)
      .SetDelay(0.3f + 0.02f * static_cast<float>(index))
      .SetEase(engine::Ease::InBack)
      .OnComplete([ref] {
        if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::LightImpact);
        if (ref) GPoolManager::I()->Despawn(ref.get());
      });
}

// Only shows what is already banked. The count starts 0.7 s after the stars set off, just before
// the first lands, and its 0.3 s end about when the last one does.
engine::Routine StateStarMultiple::RewardAnimation(int m, int stars) {
  co_await engine::WaitRealSeconds(0.01f);
  PlaceStarTarget();
  engine::Vec3 target = StarTargetl ? StarTargetl->transform().position() : transform().position();
  for (int i = 0; i < FLYING_STARS; ++i) FlyStar(i, target);
  co_await engine::WaitRealSeconds(0.7f);
  AudioSystem::playEffect("Sound -009", 1);
  int shown = stars;
  long long to = static_cast<long long>(m) * stars;
  float elapsed = 0;
  while (elapsed < 0.3f) {
    // With x3 on 20 stars the count runs from 20 to 60 and shows 40 at 0.15 s.
    int value = static_cast<int>(stars + (to - stars) * std::clamp(elapsed / 0.3f, 0.0f, 1.0f));
    if (value != shown) {
      shown = value;
      ShowStars(value);
    }
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
  // Frames rarely fall on exactly 0.3 s, so the loop can stop short; this writes the full total.
  ShowStars(static_cast<int>(to));
  co_await engine::WaitRealSeconds(0.6f);
  StateManager* states = StateManager::I();
  states->ExitPopUp();
  DecideWhereToGo();
  states->ReleaseShield();
}

void StateStarMultiple::DecideWhereToGo() {
  if (GameManager* gm = GameManager::I())
    gm->ChooseWhereToGo();
  else
    StateManager::I()->LoadPopup("Clear");
}
