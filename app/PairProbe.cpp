/*
 * Watches the game from inside and writes its state to stdout as JSON lines. Each update takes a
 * fresh snapshot from Describe, compares its text with the last one printed, and prints when it
 * differs or enough frames have passed. Describe also carries the chosen pair from frame to frame:
 * it first retires a pair that has left, then drops a buried one, then picks another. That order
 * matters, because a pair that left is hidden too and would otherwise be dropped uncounted.
 */
#include "app/PairProbe.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/TutorialManager.h"
#include "data/GameData.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "screens/StateManager.h"

namespace {
constexpr int kFramesBetweenRepeats = 60;
}  // namespace

// An object counts as gone when it was destroyed, is no longer listed, is marked for destruction
// or is inactive. Without game logic both count as gone. The answer is also true for an empty
// pair, so the caller tests for that first.
bool PairProbe::PreviousPairGone() const {
  GameLogicController* logic = GameLogicController::I();
  for (const auto& ref : pair_) {
    DragableObject* d = ref.get();
    if (!d || !logic) continue;
    auto& all = logic->DragableObjects();
    bool listed = std::find(all.begin(), all.end(), d) != all.end();
    if (listed && !d->WillDestroy() && d->gameObject().activeInHierarchy()) return false;
  }
  return true;
}

// One object selected or marked for destruction is enough: the match is under way and the pair
// must be kept, even while a point is hidden.
bool PairProbe::PairInPlay() const {
  GameLogicController* logic = GameLogicController::I();
  for (const auto& ref : pair_) {
    DragableObject* d = ref.get();
    if (d && (d->WillDestroy() || (logic && logic->CurrentSelectedObject() == d))) return true;
  }
  return false;
}

// One object without a visible point is enough, because a pair is of use only when both can be
// tapped.
bool PairProbe::PairHidden() const {
  GameLogicController* logic = GameLogicController::I();
  for (const auto& ref : pair_)
    if (!ref || !logic || !logic->VisibleScreenPoint(ref.get())) return true;
  return false;
}

nlohmann::ordered_json PairProbe::Describe() {
  GameManager* gm = GameManager::I();
  GameLogicController* logic = GameLogicController::I();
  nlohmann::ordered_json j;
  j["level"] = gm ? gm->CurrentLevel() + 1 : 0;
  j["stored"] = GameData::GetCurrentLevel() + 1;
  j["spawning"] = gm ? gm->IsSpawning() : true;
  TutorialManager* tutorial = TutorialManager::I();
  j["hand"] = tutorial && tutorial->HandVisible;
  StateManager* states = StateManager::I();
  j["popup"] = states ? states->TopPopup() : "";
  int objects = 0;
  // Twins share an index and so a list. The map is ordered, so the lowest index with two visible
  // objects is picked below.
  std::map<int, std::vector<DragableObject*>> visible;
  const engine::Display& display = scene().display();
  auto* ui = scene().FindSystem<engine::UiSystem>();
  if (logic) {
    for (DragableObject* d : logic->DragableObjects()) {
      if (d->WillDestroy()) continue;
      ++objects;
      // An object under a UI element still counts as left in play, but is no candidate for the
      // pair.
      auto p = logic->VisibleScreenPoint(d);
      if (p && !(ui && ui->IsPointerOverUi(*p))) visible[d->Index()].push_back(d);
    }
  }
  j["objects"] = objects;
  j["pairs"] = logic ? logic->PairCount() : 0;
  j["selected"] = logic && logic->CurrentSelectedObject() != nullptr;
  j["booster"] = nullptr;
  if (tutorial && (tutorial->HintHighlighted || tutorial->FreezeHighlighted)) {
    engine::GameObject* button = scene().Find(tutorial->HintHighlighted ? "ButtonHint" : "ButtonFreeze");
    if (auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr) {
      engine::Vec2 c = rect->worldRect().center();
      // The vertical axis is flipped as for the pair's points: a centre at 500 of 2000 pixels
      // gives v 0.75. The lower limit of 1 prevents a division by zero.
      j["booster"] = {{"u", c.x / std::max(1, display.width())}, {"v", 1.0f - c.y / std::max(1, display.height())}};
    }
  }
  // The reported pair stays the same until both of its objects have left the field.
  if (!pair_.empty() && PreviousPairGone()) {
    ++pairsGone_;
    pair_.clear();
  }
  // A pair picked while the pile still moved may lie buried now: another one is picked,
  // unless one of its objects is held or already matched.
  if (!pair_.empty() && !PairInPlay() && PairHidden()) pair_.clear();
  // Nothing is picked while objects still spawn; the pair then stays null.
  if (pair_.empty() && !(gm && gm->IsSpawning())) {
    for (auto& [index, list] : visible) {
      if (list.size() < 2) continue;
      pair_ = {engine::Ref<DragableObject>(list[0]), engine::Ref<DragableObject>(list[1])};
      break;
    }
  }
  j["pairsGone"] = pairsGone_;
  j["pair"] = nullptr;
  if (!pair_.empty()) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const auto& ref : pair_) {
      // The logic exists whenever a pair is held: without it the pair was retired above and no new
      // one could be picked.
      auto p = ref ? logic->VisibleScreenPoint(ref.get()) : std::nullopt;
      if (!p) {
        // One hidden object makes the whole entry null, yet the pair itself is kept for later
        // frames.
        points = nullptr;
        break;
      }
      // Screen pixels count up from the bottom; the window's from the top.
      points.push_back({{"u", p->x / std::max(1, display.width())},
                        {"v", 1.0f - p->y / std::max(1, display.height())}});
    }
    j["pair"] = points;
  }
  return j;
}

void PairProbe::Update() {
  nlohmann::ordered_json j = Describe();
  std::string state = j.dump();
  // The counter moves only while the text is unchanged. At 60 frames a second the limit repeats a
  // line about once a second.
  if (state == last_ && ++framesSincePrint_ < kFramesBetweenRepeats) return;
  last_ = state;
  framesSincePrint_ = 0;
  // The counters ride along without making a line new: a frame rate is read from two lines.
  j["frame"] = scene().time().frameCount;
  auto* world = scene().FindSystem<engine::RenderWorld>();
  j["drawn"] = world ? world->framesDrawn() : 0;
  std::printf("twinfall-probe %s\n", j.dump().c_str());
  // Output to a pipe is buffered, so without the flush a waiting reader would get the lines late.
  std::fflush(stdout);
}
