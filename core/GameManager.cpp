/*
 * Carries play from the start of a level to its clear by handing work to the match logic, the
 * clock, the tutorial, the saves and the ads. Shared flags decide what runs: disableTouch and
 * isSpawning each stop the frame step and the pointer, and currentLevel 0 selects the tutorial,
 * which has no clock step. Awake looks up the tutorial and the match logic that the other methods
 * use, so it has to come first. StartNewLevel opens the touch gate, OnTimeUp and OnClear close it,
 * and OnContinue reopens it. After a clear, AfterClockAddStar leads on to the next popup.
 */
#include "core/GameManager.h"

#include <algorithm>

#include "core/CardListManager.h"
#include "core/ClockController.h"
#include "core/DragableObject.h"
#include "core/GameEvents.h"
#include "core/GameLogicController.h"
#include "core/LevelFailSupporter.h"
#include "core/LevelHelper.h"
#include "core/MagnetManager.h"
#include "core/ObjectLoader.h"
#include "core/SaveLoadManager.h"
#include "core/TutorialManager.h"
#include "core/WallManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "data/NewPackController.h"
#include "data/SaveGameManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/ads/SessionFlag.h"
#include "services/analytics/GameEventLog.h"
#include "services/analytics/TrackingManager.h"
#include "services/platform/GooglePlayerServiceMgr.h"
#include "services/platform/NoInternetController.h"
#include "ui/AudioSystem.h"

using engine::DOTween;
using engine::Log;
using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;
using Pelorin::Ads::AdsManager;

GameManager::GameManager() {
  disableTouch = true;
  engine::Scene* s = engine::Scene::Current();
  // The ratio is measured against a 9:16 screen: 1080x1920 gives 1, 1080x2400 gives 0.45 / 0.5625
  // = 0.8. Without a current scene it keeps its default of 1.
  if (s) ratioScale = (static_cast<float>(s->display().width()) / static_cast<float>(s->display().height())) / 0.5625f;
}

TutorialManager* GameManager::GetTutorialManager() const { return _tutorialManager.get(); }
ClockController* GameManager::GetClockController() const { return ClockController::I(); }

void GameManager::Awake() {
  LevelFailSupporter::Init(FirebaseRemoteConfigMgr::SupportRestartTimeUp);
  _tutorialManager = scene().FindObjectOfType<TutorialManager>();
  _gameLogicController = scene().FindObjectOfType<GameLogicController>();
  AudioSystem::Init();
  AdsManager::I()->RegisterSaveData();
  SaveGameManager::I()->Load(true, true);
  scene().input().SetMultiTouchEnabled(false);
  // Screens wider than 9:16 count as 9:16: a 3:4 screen gives 1.33 in the constructor and is cut
  // to 1 here, so RatioScale() can exceed 1 until this has run.
  ratioScale = std::min(ratioScale, 1.0f);
  GameEventLog::TrackSessionDuration(false);

  AdsManager* ads = AdsManager::I();
  // The three ad callbacks capture nothing and look their singleton up when they fire, so they
  // hold no pointer to a scene object that may be gone by then.
  ads->OnShowAds = [] {
    if (SaveLoadManager* s = SaveLoadManager::I()) s->CheckAndSaveGame();
  };
  ads->OnShowBanner = [] {
    if (NoInternetController* n = NoInternetController::I()) n->ShowBannerBackgroud();
  };
  ads->OnHideBanner = [] {
    if (NoInternetController* n = NoInternetController::I()) n->HideBannerBackground();
  };
}

void GameManager::Start() {
  // keepLogOutput has to be set before this runs; later changes to it have no effect here.
  if (!keepLogOutput) Log::SetEnabled(false);
  if (!CameraMain) CameraMain = engine::Camera::main();
  if (CardListManager* cards = CardListManager::I()) cards->UpdateOriginPoint();
  UpdateBoundsObject();
  if (ObjectLoader* loader = ObjectLoader::I()) loader->InitPrefab();
}

void GameManager::UpdateBoundsObject() {
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
}

void GameManager::Update() {
  // The early return skips the match logic and the clock step together, so time spent with touch
  // disabled, such as the half second of a hint, is not taken off through this path.
  TutorialManager* tut = _tutorialManager.get();
  // A full-screen ad covers the game in its window instead of sending it to the
  // background: the level holds still under it, as it would while away.
  if (disableTouch || isSpawning || (tut && tut->IsTutorialBooster()) || AdsManager::IsGamePausedForAds()) {
    AdsLimiter::PauseAdBreakTimer();
    return;
  }
  if (GameLogicController* logic = _gameLogicController.get()) logic->OnUpdate();
  // On the tutorial level the clock is not stepped and the ad break timer stays paused. The
  // spawning flag was false above, so testing it again matters only if OnUpdate has just set it.
  if (currentLevel != 0 && !isSpawning) {
    if (ClockController* clock = ClockController::I()) clock->_Update(engine::Time::deltaTime());
    AdsLimiter::ResumeAdBreakTimer();
  } else {
    AdsLimiter::PauseAdBreakTimer();
  }
}

// ------------------------------------------------------------------ pointer

void GameManager::PointerDown() {
  if (disableTouch || isSpawning || AdsManager::IsGamePausedForAds()) return;
  _mouseState = true;
  // The tutorial's hand is put away before the press reaches the match logic.
  if (TutorialManager* tut = _tutorialManager.get()) {
    tut->KillTutorialSequence();
    tut->HideHand();  // the hand and the highlight marker under its object
    tut->StopDelayAnimationHand();
  }
  if (GameLogicController* logic = _gameLogicController.get()) logic->OnPointerDown();
}

// Unlike PointerDown this does not test for an ad, so a press that began before the ad can still
// end. While touch is disabled the release is dropped and _mouseState stays set, which is why
// StartNewLevel and OnTimeUp must clear it themselves.
void GameManager::PointerUp() {
  if (disableTouch || isSpawning) return;
  if (currentLevel == 0)
    if (TutorialManager* tut = _tutorialManager.get()) tut->PlayDelayAnimHand();
  _mouseState = false;
  if (GameLogicController* logic = _gameLogicController.get()) logic->OnPointerUp();
}

// ------------------------------------------------------------------ level start

void GameManager::IncreaseStartIndex(int objectCount, float percent) {
  Log::Info("objectCount: " + std::to_string(objectCount));
  Log::Info("start idx: " + std::to_string(GameData::GetCurrentStartIndex()));
  // The cast drops the fraction: 55 pairs at 0.75 give 41.25 and move the index by 41.
  GameData::IncreaseStartIndex(static_cast<int>(static_cast<float>(objectCount) * percent));
  Log::Info("start idx: " + std::to_string(GameData::GetCurrentStartIndex()));
}

void GameManager::OnStartNewLevel() {
  UpdateBoundsObject();
  AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak);
}

// The old level is cleared away first, then the parameters of the new one are worked out, and the
// spawn comes last. isRestart changes only the start index; the failure relief depends on
// ObjectCountToSubtract alone.
void GameManager::StartNewLevel(bool isRestart) {
  // This event gets the level number counted from 1, while TrackStartLevel further down gets the
  // 0-based index.
  GameEventLog::TrackLevelStart(GameData::GetCurrentLevel() + 1);
  if (TutorialManager* tut = _tutorialManager.get()) {
    tut->tutorialIndex = 0;
    // Nothing of a tutorial that an earlier level left unfinished stays on screen.
    tut->StopTutorial();
  }
  GameEventLog::CheckInternetAndTrack();
  AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak);
  OnStartNewLevel();
  _mouseState = false;
  disableTouch = false;
  if (CardListManager* cards = CardListManager::I()) cards->ClearList(false);
  GameLogicController* logic = _gameLogicController.get();
  if (logic) {
    // The held object belongs to the list being emptied, so the plain pointer to it is dropped
    // along with the list.
    logic->DeSpawnDraggableObjects();
    logic->SetCurrentDragableObject(nullptr);
    logic->SetIsComplete(false);
  }
  // Set before the level event goes out, so that a listener asking for CurrentLevel() gets the new
  // level.
  currentLevel = GameData::GetCurrentLevel();
  if (GameEvents* events = GameEvents::I()) events->OnStartNewLevel();
  if (ObjectLoader* loader = ObjectLoader::I()) loader->CheckAndMergePrefabsAndTempPrefabs();

  if (currentLevel != 0) {
    _objectCount = LevelHelper::GetObjectCountByLevel(currentLevel);
    int relief = GameLogicController::ObjectCountToSubtract;
    // With 30 pairs, a relief of 4 leaves 26. A relief as large as the level or larger is ignored,
    // so it can never leave a level with no pairs.
    if (relief > 0 && relief < _objectCount) _objectCount -= relief;
    // Uses the count after relief: 26 pairs move the index by 13. The index must be read after
    // this step, or a restart would begin at the same models as before.
    if (isRestart) IncreaseStartIndex(_objectCount, 0.5f);
    int startIndex = GameData::GetCurrentStartIndex();
    // Time depends on the level and not on the reduced count, so relief gives more seconds per
    // pair.
    float time = LevelHelper::GetTimeByLevel(currentLevel);
    float bonus = LevelHelper::GetBonusTime();
    Log::Warning("Level " + std::to_string(currentLevel) + "\nObject Count " + std::to_string(_objectCount) +
                 "\nStart Index " + std::to_string(startIndex) + "\nTime " + std::to_string(time + bonus));
    if (logic) StartCoroutine(logic->SpawnDraggableObject(_objectCount, startIndex, 0));
    GameEventLog::TrackStartLevel(currentLevel);
    if (ClockController* clock = ClockController::I()) clock->Init(time + bonus, time + bonus);
  } else {
    if (logic) logic->SpawnTutorial();
    TrackingManager::I()->TrackEvent("StartTutorial");
  }
  isStarted = true;
  // Fired after the level's setup calls; objects may still be arriving, since the spawn routine
  // runs as a coroutine.
  if (onLevelStarted) onLevelStarted();
}

void GameManager::OnPlayClicked() {
  if (MagnetManager* m = MagnetManager::I()) m->SetActive(false);
  // A saved level is restored without passing through StartNewLevel, so that branch has to fire
  // onLevelStarted itself. There the callback runs before isStarted is set below.
  if (!GameData::HasSaveGame()) {
    StartNewLevel(false);
  } else {
    GameEventLog::CheckInternetAndTrack();
    if (SaveLoadManager* save = SaveLoadManager::I()) {
      save->InitGameData();
      save->RestoreGame();
    }
    if (onLevelStarted) onLevelStarted();
  }
  isStarted = true;
}

// ------------------------------------------------------------------ time-up and continue

void GameManager::OnTimeUp() {
  GameLogicController* logic = _gameLogicController.get();
  // The selected and held objects are told to let go before their pointers are cleared; otherwise
  // they would stay in that state when play continues.
  if (logic && logic->CurrentSelectedObject()) {
    logic->CurrentSelectedObject()->OnDeselect(false);
    logic->SetCurrentSelectedObject(nullptr);
  }
  _mouseState = false;
  if (logic && logic->CurrentDragableObject()) {
    logic->CurrentDragableObject()->EndDrag(false);
    logic->SetCurrentDragableObject(nullptr);
  }
  AudioSystem::playEffect("meow_sad", 1);
  TrackingManager::I()->TrackEvent("TimeUp", "Level", std::to_string(currentLevel));
  // This also stops the clock step in Update until touch is enabled again.
  disableTouch = true;
}

void GameManager::OnContinue() {
  disableTouch = false;
  if (ClockController* clock = ClockController::I()) clock->Init(60, 60);
  if (GameEvents* events = GameEvents::I()) events->ResumeComboBarWithDelay();
}

// ------------------------------------------------------------------ clear

void GameManager::OnClear() {
  disableTouch = true;
  ClockController* clock = ClockController::I();
  // Both clock values are read up front, so the reports below describe the moment of the clear.
  float remain = clock ? clock->RemainTime() : 0;
  float max = clock ? clock->MAXTime() : 0;
  GameEventLog::TrackCompleteLevel(currentLevel);
  GameEventLog::TrackLevelCompleteWithDuration(_objectCount, remain);
  GameEventLog::TrackLevelEnd(GameData::GetCurrentLevel() + 1, true);
  // From here on the stored level is the next one, while currentLevel still names the level just
  // cleared. Clearing index 4 reports level end 5 above, then stores 5, which sends
  // CompleteLevel_5 below. Moving this call would shift the numbers in the events around it.
  GameData::IncreaseLevel();
  IncreaseStartIndex(_objectCount, 0.75f);
  GameEventLog::TrackClearLevel(currentLevel);
  GooglePlayerServiceMgr::I()->PostTotalLevel(GameData::GetCurrentLevel() + 1);
  int stored = GameData::GetCurrentLevel();
  // A stored level of 1 means that index 0, the tutorial, has just been cleared.
  if (stored == 1) GameEventLog::LogCompleteTutorialEvent(false);
  if (stored == 5 || stored == 10 || stored == 15) {
    GameEventLog::LogAchieveLevelEvent(std::to_string(stored));
    TrackingManager::I()->TrackLimitedEvent("CompleteLevel_" + std::to_string(stored));
  }
  // The first argument is the time used: the clock's maximum less what remained.
  GameEventLog::TrackMatchSpeed(max - remain, _objectCount, currentLevel);
}

void GameManager::ChooseWhereToGo() {
  const char* popup = "Clear";
  if (NewPackController::HasPackToUnlock()) {
    NewPackController::IncreaseLevelProgressUnlockPack();
    // Read after the increase, so the clear that has just happened counts towards the pack.
    int progress = engine::PlayerPrefs::GetInt(NewPackController::levelProgressUnlockPackKey, 0);
    if (progress >= NewPackController::LevelsToUnlockNewPack()) popup = "NewPackProgress";
  }
  if (GameEvents* events = GameEvents::I()) events->ShowPopup(popup);
  if (onAfterClearPopup) onAfterClearPopup(popup);
}

void GameManager::AfterClockAddStar() {
  // From index 2 on, the star popup takes over and nothing is banked here. Index 1 waits 0.5
  // seconds and the tutorial 1.5 before the stars are banked directly.
  if (currentLevel >= 2) {
    DOTween::DelayedCall(0.5f, [this] {
      if (GameEvents* events = GameEvents::I()) events->ShowPopup("StarMultiple");
      if (onAfterClearPopup) onAfterClearPopup("StarMultiple");
    });
    return;
  }
  float delay = currentLevel == 1 ? 0.5f : 1.5f;
  DOTween::DelayedCall(delay, [this] {
    // The stars are added before the next popup is chosen, so that popup opens with the chest
    // already up to date.
    if (GameEvents* events = GameEvents::I()) GameData::IncreaseStarChestProgress(events->StarCount());
    ChooseWhereToGo();
  });
}

void GameManager::OnGameToHome() {
  if (GameLogicController* logic = _gameLogicController.get()) logic->OnGobackHome();
  // A tutorial left for home takes its hand, dimming and held play with it.
  if (TutorialManager* tut = _tutorialManager.get()) tut->StopTutorial();
}

// ------------------------------------------------------------------ boosters

bool GameManager::CanUseBooster() const {
  GameLogicController* logic = _gameLogicController.get();
  // With no pairs left there is nothing for a booster to act on, and without the match logic the
  // answer is false.
  return !isSpawning && logic && logic->PairCount() != 0;
}

void GameManager::OnHint() {
  if (isSpawning) return;
  TutorialManager* tut = _tutorialManager.get();
  if (tut && tut->IsTutorialBooster()) {
    engine::PlayerPrefs::SetInt("usedHint", 1);
    tut->LowLightHint();
    tut->EndTutorialBoosterHint();
  }
  GameLogicController* logic = _gameLogicController.get();
  if (!logic) return;
  // Whatever the player has selected or is holding is let go first, because the hint puts its own
  // object in the held place.
  if (DragableObject* sel = logic->CurrentSelectedObject()) {
    sel->OnDeselect(true);
    logic->SetCurrentSelectedObject(nullptr);
  }
  if (DragableObject* held = logic->CurrentDragableObject()) {
    held->EndDrag(false);
    logic->SetCurrentDragableObject(nullptr);
  }
  TrackingManager::I()->TrackEvent("UseHint");
  // The first call, with null, picks an object; the second asks for its partner. If either is
  // missing the method returns before touch is disabled, so play goes on.
  DragableObject* first = logic->GetHintObject(nullptr);
  DragableObject* partner = first ? logic->GetHintObject(first) : nullptr;
  if (!partner) {
    Log::Warning("Something wrong with HINT function");
    return;
  }
  if (FirebaseRemoteConfigMgr::enableCollection) {
    ++numPlayingEffect;
    Log::Info("Add Num Effect");
  }
  // Touch stays off until the delayed call, so the player cannot grab either object in between.
  disableTouch = true;
  first->PrepareDropToTarget();
  partner->PrepareDropToTarget();
  DOTween::DelayedCall(0.5f, [this, first, partner] {
    // The reference is read again because the match logic may have gone during the half second.
    // Match receives only the partner, so the first object must be made the held one beforehand.
    GameLogicController* l = _gameLogicController.get();
    if (!l) return;
    l->SetCurrentDragableObject(first);
    l->Match(partner);
    disableTouch = false;
  }).SetTarget(static_cast<const engine::Object&>(*this));
}

void GameManager::OnFreeze() {
  if (isSpawning) return;
  TutorialManager* tut = _tutorialManager.get();
  if (tut && tut->IsTutorialBooster()) {
    engine::PlayerPrefs::SetInt("usedFreeze", 1);
    tut->LowLightFreeze();
    tut->EndTutorialBoosterFreeze();
  }
  TrackingManager::I()->TrackEvent("UseFreeze");
  // Touch stays enabled and nothing is deselected, so a freeze does not interrupt a drag as a hint
  // does.
  if (ClockController* clock = ClockController::I()) clock->StartFreeze();
}

// ------------------------------------------------------------------ app lifecycle

void GameManager::OnApplicationPause(bool pause) {
  // The framework's records are written when the app leaves (nothing else saves them).
  SaveGameManager::I()->OnApplicationPause(pause);
  if (pause) {
    inBackground_ = true;
    // The release of a press cut short by leaving never arrives: the press ends here, or
    // the field would follow a pointer that is no longer down.
    _mouseState = false;
    // Before a level has been started or restored there is no play to save.
    if (isStarted)
      if (SaveLoadManager* save = SaveLoadManager::I()) save->CheckAndSaveGame();
    return;
  }
  if (!inBackground_) return;  // already back: one return counts once
  inBackground_ = false;
  // A return that finds the flag off only switches it on again: it counts no session and shows no
  // ad. The next return does both.
  if (!Pelorin::Ads::SessionFlag::Enable) {
    Pelorin::Ads::SessionFlag::Enable = true;
    return;
  }
  GameData::IncreaseSession();
  AdsManager::I()->ShowInterstitial([](bool) { Log::Warning("splash ad"); }, "SplashAd", true);
}

// The flag is inverted: losing focus passes true, and gaining it passes false, as Awake does at
// launch.
void GameManager::OnApplicationFocus(bool hasFocus) { GameEventLog::TrackSessionDuration(!hasFocus); }
