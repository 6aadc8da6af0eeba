/*
 * Shows a coin balance that GameData already holds, with coins flying to the icon before a count,
 * or with the count alone. Both public calls start a routine, and both routines run CountTo from
 * the old balance, worked out as the stored one minus `volume`. The shield goes up before the
 * count and down at the end, so each path has to reach its DisableShield call.
 */
#include "screens/CoinPart.h"

#include "data/GameData.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/GPoolManager.h"
#include "screens/StateManager.h"
#include "ui/AudioSystem.h"
#include "ui/VibrateManager.h"

#include <algorithm>
#include <string>

void CoinPart::UpdateCoinText() {
  if (CoinValue) CoinValue->text = std::to_string(GameData::GetGem());
}

void CoinPart::DoAnimIncreaseGem(int volume, engine::Transform* customTransform, std::function<void()> done) {
  StateManager::I()->EnableShield();
  StartCoroutine(IDoAnimIncreaseGem(volume, engine::Ref<engine::Transform>(customTransform), std::move(done)));
}

void CoinPart::IncreaseGemAndCallAction(int volume, std::function<void()> action) {
  StartCoroutine(IIncreaseGemAndCallAction(volume, std::move(action)));
}

void CoinPart::FlyCoin(int index, engine::Transform* parent) {
  engine::GameObject* coin = GPoolManager::I()->Spawn(CoinTemplate.get());
  if (!coin) return;
  coin->transform().SetParent(parent, false);
  coin->transform().SetLocalScale({1, 1, 1});
  auto* rect = coin->GetComponent<engine::RectTransform>();
  if (!rect || !Coin) return;
  rect->SetAnchoredPosition({0, 0});
  // Cosmetic randomness: the tweens' own generator, not the game's seeded one.
  engine::RandomGenerator& rng = engine::DOTween::Manager().random();
  engine::Vec2 burst{static_cast<float>(rng.Range(-150, 150)),
                     static_cast<float>(rng.Range(-150, 150))};
  engine::DOAnchorPos(*rect, burst, 0.3f);
  engine::Ref<engine::GameObject> ref(coin);
  engine::DOMove(coin->transform(), Coin->transform().position(), 0.5f)
      .SetDelay(0.3f + 0.02f * static_cast<float>(index))
      .SetEase(engine::Ease::InBack)
      .OnComplete([ref] {
        if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::LightImpact);
        if (ref) GPoolManager::I()->Despawn(ref.get());
      });
}

engine::Routine CoinPart::IDoAnimIncreaseGem(int volume, engine::Ref<engine::Transform> parent,
                                             std::function<void()> done) {
  co_await engine::WaitRealSeconds(0.1f);
  if (volume >= 1) {
    // The transform passed in may have gone during the wait, in which case the coins start from
    // this panel.
    engine::Transform* to = parent ? parent.get() : &transform();
    int coins = std::min(volume, MAX_FLYING_COINS);
    for (int i = 0; i < coins; ++i) FlyCoin(i, to);
  }
  // The count starts 0.7 s after the launch, just before the first coin lands, and ends at about
  // the time of the last.
  co_await engine::WaitRealSeconds(0.7f);
  AudioSystem::playEffect("Coin Fountain", 1);
  int balance = GameData::GetGem();
  co_await CountTo(balance - volume, balance);
  UpdateCoinText();
  if (done) done();
  StateManager::I()->DisableShield();
}

engine::Routine CoinPart::IIncreaseGemAndCallAction(int volume, std::function<void()> action) {
  StateManager::I()->EnableShield();
  // With 400 stored after a payment of 100, `volume` is -100 and the count runs from 500 down to
  // 400.
  int balance = GameData::GetGem();
  co_await CountTo(balance - volume, balance);
  UpdateCoinText();
  // The shield stays up through the short wait and drops in the same frame as the
  // action (which usually closes the popup and raises it again): a tap in between
  // would reach the buy button a second time and pay twice.
  co_await engine::WaitSeconds(0.1f);
  StateManager::I()->DisableShield();
  if (action) action();
}

// Draws only while less than 0.3 s has passed, so the last number may fall short of `to`; callers
// follow with UpdateCoinText for the exact balance. Halfway from 300 to 500 it shows 400.
engine::Routine CoinPart::CountTo(int from, int to) {
  float elapsed = 0;
  while (elapsed < COUNT_DURATION) {
    float t = std::clamp(elapsed / COUNT_DURATION, 0.0f, 1.0f);
    int shown = static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
    if (CoinValue) CoinValue->text = std::to_string(shown);
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
  }
}
