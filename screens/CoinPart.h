#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <functional>

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// A coin balance panel with its two animations: coins bursting out and flying into the
// balance (a gain), and a short count of the balance (a payment). The caller has already
// changed the stored balance; the animations only show it. Both hold the state machine's
// shield while they run.
class CoinPart : public engine::Component {
 public:
  static constexpr int MAX_FLYING_COINS = 10;
  static constexpr float COUNT_DURATION = 0.3f;

  // ----- scene values
  engine::Ref<engine::RectTransform> Coin;  // the coin icon the coins fly to
  engine::Ref<engine::GameObject> CoinTemplate;
  engine::Ref<engine::Text> CoinValue;

  void UpdateCoinText();
  // `volume` coins were added: up to 10 coins fly from `customTransform` (this panel
  // when null) to the icon, then the balance counts up by `volume`; `done` runs at the
  // end, before the shield goes down.
  void DoAnimIncreaseGem(int volume, engine::Transform* customTransform = nullptr,
                         std::function<void()> done = nullptr);
  // `volume` (negative for a payment) was applied: the balance counts to its new value,
  // then `action` runs.
  void IncreaseGemAndCallAction(int volume, std::function<void()> action);

 private:
  engine::Routine IDoAnimIncreaseGem(int volume, engine::Ref<engine::Transform> parent, std::function<void()> done);
  engine::Routine IIncreaseGemAndCallAction(int volume, std::function<void()> action);
  engine::Routine CountTo(int from, int to);
  void FlyCoin(int index, engine::Transform* parent);
};
