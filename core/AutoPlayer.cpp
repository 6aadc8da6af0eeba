/*
 * Plays the game one tap at a time. Each Update drops last frame's findings, releases a held press
 * and, in normal play with the cooldown over, makes at most one tap or uses a hint. A pair spans
 * two taps: ChoosePair sets first_ and second_, the first is tapped, and phase_ carries the plan
 * to a later frame for the second. Taps enter as pointer events, while boosters are called on
 * GameManager directly.
 */
#include "core/AutoPlayer.h"

#include <map>
#include <vector>

#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/TutorialManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

using engine::Vec2;

namespace {
// A bot that waits this long (simulated) without any visible pair tries a hint.
constexpr int kIdleFramesBeforeHint = 90;
}  // namespace

AutoPlayer::Looks& AutoPlayer::LooksOf(DragableObject* d) {
  auto it = looks_.find(d);
  if (it == looks_.end()) it = looks_.emplace(d, Looks{GameLogicController::I()->VisibleScreenPoint(d)}).first;
  return it->second;
}

std::optional<Vec2> AutoPlayer::TapPointOf(DragableObject* d) {
  Looks& l = LooksOf(d);
  if (l.visible && !l.hudChecked) {
    l.hudChecked = true;
    // A point under the HUD would press a button, not the object.
    if (auto* ui = scene().FindSystem<engine::UiSystem>(); ui && ui->IsPointerOverUi(*l.visible))
      l.underHud = true;
  }
  if (l.underHud) return std::nullopt;
  return l.visible;
}

void AutoPlayer::TapAt(Vec2 screen) {
  scene().input().InjectPointer({engine::PointerPhase::Down, screen, 0});
  downAt_ = screen;
  // The next Update counts this down to 0 and sends the release at downAt_.
  pendingUp_ = 1;
  ++taps_;
  cooldown_ = 1.0f / skill_.tapsPerSecond;
}

DragableObject* AutoPlayer::FirstTappable(const std::vector<DragableObject*>& list, size_t from, size_t& at) {
  for (at = from; at < list.size(); ++at)
    if (TapPointOf(list[at])) return list[at];
  return nullptr;
}

bool AutoPlayer::ChoosePair() {
  byModel_.clear();
  for (DragableObject* d : GameLogicController::I()->DragableObjects())
    if (!d->WillDestroy()) byModel_[d->Index()].push_back(d);
  for (auto& [index, list] : byModel_) {
    // The pick first: a model with fewer than two objects in sight needs no HUD test.
    int visible = 0;
    for (DragableObject* d : list) visible += LooksOf(d).visible.has_value();
    if (visible < 2) continue;
    size_t at = 0;
    DragableObject* a = FirstTappable(list, 0, at);
    // Starting at `at` + 1 keeps an object from being paired with itself.
    DragableObject* b = a ? FirstTappable(list, at + 1, at) : nullptr;
    if (!b) continue;
    first_ = a;
    second_ = b;
    // Only second_ changes on a miss; if no other model has a tappable object, the true twin
    // stays.
    if (skill_.errorRate > 0 && rng_.Value() < skill_.errorRate) {
      for (auto& [other, olist] : byModel_)
        if (other != index)
          if (DragableObject* miss = FirstTappable(olist, 0, at)) {
            second_ = miss;
            break;
          }
    }
    return true;
  }
  return false;
}

void AutoPlayer::Update() {
  looks_.clear();  // what could be tapped last frame may have moved
  // This comes before the early returns below, so a press is released even while objects spawn or
  // touch is off.
  if (pendingUp_ > 0 && --pendingUp_ == 0) scene().input().InjectPointer({engine::PointerPhase::Up, downAt_, 0});
  GameManager* gm = GameManager::I();
  GameLogicController* logic = GameLogicController::I();
  if (!gm || !logic || gm->IsSpawning() || pendingUp_ > 0) return;
  TutorialManager* tut = TutorialManager::I();
  if (tut && tut->IsTutorialBooster()) {
    // The booster tutorial points at a button; press it as the player would.
    if (tut->HintHighlighted) {
      GameData::IncreaseHint(-1);
      gm->OnHint();
    } else {
      GameData::IncreaseFreeze(-1);
      gm->OnFreeze();
    }
    return;
  }
  if (gm->DisableTouch()) return;
  cooldown_ -= engine::Time::deltaTime();
  if (cooldown_ > 0) return;

  if (phase_ == Phase::TapSecond) {
    // The plan ends here whatever follows: if the game did not take first_, or the twin cannot be
    // tapped now, control falls through to a fresh choice in this same frame.
    phase_ = Phase::Choose;
    if (logic->CurrentDragableObject() == first_ && second_ && !second_->WillDestroy()) {
      if (auto p = TapPointOf(second_)) {
        if (second_->Index() == first_->Index()) ++matches_;
        TapAt(*p);
        return;
      }
    }
  }
  if (ChoosePair()) {
    idleFrames_ = 0;
    if (auto p = TapPointOf(first_)) {
      TapAt(*p);
      phase_ = Phase::TapSecond;
    }
    return;
  }
  // Only frames past the cooldown with no pair are counted. While no hint can be used the count
  // keeps growing, so the first such frame that allows one uses it.
  if (++idleFrames_ >= kIdleFramesBeforeHint && gm->CanUseBooster() && GameData::GetHint() > 0) {
    idleFrames_ = 0;
    GameData::IncreaseHint(-1);
    ++hints_;
    gm->OnHint();
  }
}
