/*
 * Runs one current screen and a stack of popups through coroutines. LoadState, LoadPopup,
 * ExitPopUp and ExitPopUpAll make sure the start-up work is done, then start a routine that, in a
 * scene with screens, raises the shield, calls OnEnter or OnExit, waits in real time and lowers
 * the shield. showingPopups_ and showingNames_ are parallel lists and must change together, while
 * opened_ only grows. isBusy_ covers state changes and popup openings, but not closings.
 */
#include "screens/StateManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputShield.h"
#include "screens/GameState.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateOpenChest.h"
#include "screens/StateSetting.h"
#include "screens/StateShop.h"
#include "screens/StateTimeUp.h"

#include <algorithm>

using engine::Ref;

namespace {

void SetCanvasEnabled(GameState* screen, bool enabled) {
  if (screen && screen->Canvas()) screen->Canvas()->SetEnabled(enabled);
}

// Gives an empty Ref both when the name is not found and when the popup is of another class,
// because dynamic_cast yields null in either case.
template <class T>
Ref<T> PopupOfClass(const StateManager& manager, const std::string& name) {
  return Ref<T>(dynamic_cast<T*>(manager.FindPopupByName(name)));
}

}  // namespace

void StateManager::Start() { EnsureStarted(); }

void StateManager::EnsureStarted() {
  if (started_) return;
  // Set before any screen code runs, so an Init or OnEnter that calls back into LoadState or
  // LoadPopup does not begin the start-up again.
  started_ = true;
  for (auto* list : {&states, &popups})
    for (auto& screen : *list) {
      if (!screen) continue;
      screen->Init();
      SetCanvasEnabled(screen.get(), false);
    }
  // An unknown firstStateName falls back to stateHome. The first screen is entered directly,
  // without a transition or animation; in a scene without screens there is no current state and
  // CurrentStateName gives an empty string.
  GameState* first = FindStateByName(firstStateName);
  if (!first) first = stateHome.get();
  if (first) {
    currentGameState_ = Ref<GameState>(first);
    SetCanvasEnabled(first, true);
    first->OnEnter(false);
  }
  DisableShield();
  stateSetting = PopupOfClass<StateSetting>(*this, "Setting");
  stateShop = PopupOfClass<StateShop>(*this, "Shop");
  stateOpenChest = PopupOfClass<StateOpenChest>(*this, "OpenChest");
}

void StateManager::Update() {
  if (!scene().input().GetKeyDown(engine::Key::Back)) return;
  if (!showingPopups_.empty()) {
    GameState* top = showingPopups_.back().get();
    // A popup on its way out has made its choice; the key must not land on it again,
    // nor on the screen below it, which is not in front yet.
    if (top && !top->IsClosing()) top->OnKeyBack();
    return;
  }
  if (GameState* current = currentGameState_.get()) current->OnKeyBack();
}

// ------------------------------------------------------------------ lookup

GameState* StateManager::FindStateByName(const std::string& name) const {
  for (auto& s : states)
    if (s && s->gameObject().name() == name) return s.get();
  return nullptr;
}

GameState* StateManager::FindPopupByName(const std::string& name) const {
  for (auto& p : popups)
    if (p && p->gameObject().name() == name) return p.get();
  return nullptr;
}

std::string StateManager::CurrentStateName() const {
  GameState* current = currentGameState_.get();
  return current ? current->gameObject().name() : "";
}

bool StateManager::IsPopupShowing(const std::string& name) const {
  return std::find(showingNames_.begin(), showingNames_.end(), name) != showingNames_.end();
}

// ------------------------------------------------------------------ shield

void StateManager::EnableShield() {
  shield_ = true;
  if (Shield) Shield->SetBlocking(true);
}

void StateManager::DisableShield() {
  // Holds are counted: after two HoldShield calls, one ReleaseShield leaves the count at 1 and the
  // shield up, and the second lowers it.
  if (shieldHolds_ > 0) return;
  shield_ = false;
  if (Shield) Shield->SetBlocking(false);
}

void StateManager::HoldShield() {
  ++shieldHolds_;
  EnableShield();
}

void StateManager::ReleaseShield() {
  // The count stops at 0, so a surplus release cannot cancel a hold taken later.
  if (shieldHolds_ > 0) --shieldHolds_;
  DisableShield();
}

// ------------------------------------------------------------------ states

void StateManager::LoadState(const std::string& name) {
  EnsureStarted();
  if (isBusy_) return;
  if (CurrentStateName() == name) {
    engine::Log::Error(name);
    return;
  }
  GameState* next = FindStateByName(name);
  if (!next) {
    // Starting the change would leave the machine busy and shielded for good.
    engine::Log::Error("No state named " + name);
    return;
  }
  StartCoroutine(ChangeState(Ref<GameState>(next)));
}

engine::Routine StateManager::ChangeState(Ref<GameState> next) {
  isBusy_ = true;
  EnableShield();
  Ref<GameState> previous = currentGameState_;
  SetCanvasEnabled(next.get(), true);
  // Every state except "Game" is asked to animate its entry.
  next->OnEnter(next->gameObject().name() != "Game");
  if (previous) previous->OnExit(true);
  co_await engine::WaitRealSeconds(STATE_CHANGE_DURATION);
  SetCanvasEnabled(previous.get(), false);
  isBusy_ = false;
  // Changed only after the wait, so during the transition CurrentStateName still gives the screen
  // being left.
  currentGameState_ = next;
  DisableShield();
}

// ------------------------------------------------------------------ popups

void StateManager::HideTopRightButtons() {
  if (stateGame) stateGame->HideTopRightFunctionButton();
  if (stateHome) stateHome->HideTopRightFunctionButton();
}

bool StateManager::LoadPopup(const std::string& name) {
  EnsureStarted();
  HideTopRightButtons();
  if (IsPopupShowing(name)) return false;
  if (!HasScreens()) {
    // The null entry keeps this list as long as showingNames_, so ClosePopup can pop both.
    showingPopups_.emplace_back(nullptr);
    showingNames_.push_back(name);
    opened_.push_back(name);
    return true;
  }
  GameState* popup = FindPopupByName(name);
  if (!popup) {
    engine::Log::Error("No popup named " + name);
    return false;
  }
  StartCoroutine(OpenPopup(Ref<GameState>(popup)));
  return true;
}

void StateManager::Push(GameState* popup) {
  showingPopups_.emplace_back(popup);
  showingNames_.push_back(popup->gameObject().name());
  opened_.push_back(popup->gameObject().name());
}

// Removes one entry by identity, using the same index in both lists; a popup that is not on the
// stack changes nothing.
void StateManager::Remove(GameState* popup) {
  for (size_t i = 0; i < showingPopups_.size(); ++i) {
    if (showingPopups_[i].get() != popup) continue;
    showingPopups_.erase(showingPopups_.begin() + static_cast<long>(i));
    showingNames_.erase(showingNames_.begin() + static_cast<long>(i));
    return;
  }
}

engine::Routine StateManager::OpenPopup(Ref<GameState> popup) {
  isBusy_ = true;
  EnableShield();
  popup->gameObject().SetActive(true);
  // Orders restart at 100 only on an empty stack. Otherwise they keep rising: after popups at 100
  // and 101, closing the upper one and opening another gives 102, so the newest is above those
  // still open.
  if (showingPopups_.empty()) nextPopupOrder_ = 0;
  if (engine::Canvas* canvas = popup->Canvas()) {
    canvas->sortingOrder = POPUP_SORTING_BASE + nextPopupOrder_++;
    canvas->SetEnabled(true);
  }
  // The closing routines leave this flag set, and a popup reopened with it would get no back key
  // from Update.
  popup->SetClosing(false);
  popup->OnEnter(true);
  Push(popup.get());
  co_await engine::WaitRealSeconds(popup->durationIn);
  isBusy_ = false;
  DisableShield();
}

void StateManager::ExitPopUp() {
  EnsureStarted();
  // The buttons and coin counters are brought up to date before the closing routine starts, not
  // after its wait.
  if (stateGame) stateGame->ShowTopRightFunctionButton();
  if (stateHome) {
    stateHome->ShowTopRightFunctionButton();
    stateHome->UpdateCoinQuanlity();
  }
  if (stateTimeUp) stateTimeUp->UpdateCoinText();
  StartCoroutine(ClosePopup());
}

engine::Routine StateManager::ClosePopup() {
  if (showingPopups_.empty()) {
    engine::Log::Warning("NO CURRENT POP-UP");
    co_return;
  }
  if (!HasScreens()) {
    showingPopups_.pop_back();
    showingNames_.pop_back();
    co_return;
  }
  EnableShield();
  // Remembered across the wait and removed by identity. If a third popup joins two others
  // meanwhile, popping the last entry would drop the new one instead of the one that closed.
  Ref<GameState> top = showingPopups_.back();
  float wait = 0;
  if (GameState* p = top.get()) {
    p->SetClosing(true);
    p->OnExit(true);
    wait = p->durationOut;
  }
  co_await engine::WaitRealSeconds(wait);
  Remove(top.get());
  DisableShield();
}

void StateManager::ExitPopUpAll() {
  EnsureStarted();
  if (stateGame) stateGame->ShowTopRightFunctionButton();
  StartCoroutine(CloseAllPopups());
}

engine::Routine StateManager::CloseAllPopups() {
  if (showingPopups_.empty()) {
    engine::Log::Warning("NO CURRENT POP-UP");
    co_return;
  }
  if (!HasScreens()) {
    showingPopups_.clear();
    showingNames_.clear();
    co_return;
  }
  EnableShield();
  // Only the popups open now are closed: one opened during the wait stays on the stack
  // (it is on screen, so dropping it would let it be opened a second time).
  std::vector<Ref<GameState>> closing = showingPopups_;
  Ref<GameState> top = closing.back();
  for (auto& p : closing) {
    if (!p) continue;
    p->SetClosing(true);
    // Only the top popup plays its exit; those beneath vanish at once, so they do not show through
    // as it leaves.
    if (p != top) SetCanvasEnabled(p.get(), false);
  }
  if (top) top->OnExit(true);
  co_await engine::WaitRealSeconds(EXIT_ALL_DURATION);
  SetCanvasEnabled(top.get(), false);
  for (auto& p : closing) Remove(p.get());
  DisableShield();
}
