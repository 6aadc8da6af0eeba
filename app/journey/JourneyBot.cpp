/*
 * Drives the game from its own update, one frame at a time, by looking at what is in front and
 * injecting pointer events. Update first releases a pending tap, then lets an ad or alert take the
 * frame, and only then follows the front screen through opening, sighting and answering. A
 * sighting counts the screen, closes the running level record and may finish the run. Answerers
 * see the game through View, which reads the bot's own state, so they hold no copy of the front
 * screen. All timing uses the scene's unscaled time.
 */
#include "app/journey/JourneyBot.h"

#include <algorithm>
#include <cmath>

#include "app/journey/JourneyAnswerers.h"
#include "app/journey/ScreenWatch.h"
#include "core/ClockController.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "screens/GameState.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/TestAdCreative.h"
#include "services/platform/NativeAlert.h"

using Json = nlohmann::ordered_json;

namespace {
// A player looks at a screen for a moment before choosing, and between two taps.
constexpr double kLookSeconds = 0.5;
constexpr double kBetweenTaps = 0.35;
// How long a screen may stay in front before the run counts as stuck.
constexpr double kMaxSecondsOnScreen = 180;
constexpr double kMaxSecondsInLevel = 20 * 60;
// How long the front screen may take to open.
constexpr double kMaxSecondsOpening = 60;
constexpr double kSecondsPerLevelBound = 25 * 60;

// Searches depth first: a child's whole subtree is tried before its next sibling, and the root
// itself is not matched. Inactive objects are found too, so callers check visibility themselves.
engine::GameObject* FindChild(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (engine::Transform* t : root->transform().children()) {
    if (t->gameObject().name() == name) return &t->gameObject();
    if (engine::GameObject* found = FindChild(&t->gameObject(), name)) return found;
  }
  return nullptr;
}

// Walks from the hit object up through its parents, so a hit on a button's label or icon still
// counts as a hit on the button.
bool IsUnder(engine::GameObject* hit, engine::GameObject* element) {
  for (engine::GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (o == element) return true;
  return false;
}

double OneDecimal(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

Json Boosters() {
  Json b;
  b["hint"] = GameData::GetHint();
  b["freeze"] = GameData::GetFreeze();
  b["magnet"] = GameData::GetMagnet();
  b["timeBooster"] = GameData::GetTimeBooster();
  return b;
}
}  // namespace

class JourneyBot::View final : public JourneyView {
 public:
  explicit View(JourneyBot& bot) : bot_(bot) {}
  const JourneyPolicy& policy() const override { return bot_.options_.policy; }
  engine::Scene& scene() const override { return bot_.scene(); }
  GameState& screen() const override { return *bot_.front_; }
  engine::GameObject* Find(const std::string& name) const override {
    return bot_.front_ ? FindChild(&bot_.front_->gameObject(), name) : nullptr;
  }
  bool IsShown(const std::string& name) const override {
    engine::GameObject* go = Find(name);
    return go && go->activeInHierarchy();
  }
  // Layout is brought up to date before the centre is computed, since the raycast must test the
  // rectangle as it stands now. An element without a Selectable may still pass, as long as the
  // raycast lands on it or on one of its descendants.
  bool CanTap(const std::string& name) const override {
    engine::GameObject* go = Find(name);
    if (!go || !go->activeInHierarchy()) return false;
    if (auto* s = go->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) return false;
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::UiSystem& ui = engine::UiSystem::Of(scene());
    ui.EnsureLayout();
    return IsUnder(ui.Raycast(rect->worldRect().center()).gameObject, go);
  }
  double SecondsInFront() const override { return scene().time().unscaledTime - bot_.frontSince_; }
  int TimesSeen(const std::string& screen) const override {
    return bot_.screens_.contains(screen) ? bot_.screens_[screen].get<int>() : 0;
  }

 private:
  JourneyBot& bot_;
};

// A bound of zero or less is replaced by 1500 s a level plus 600 s of slack: count 3 gives 5100 s,
// and count 0 is treated as one level, giving 2100 s.
JourneyBot::JourneyBot(Options options) : options_(std::move(options)), view_(std::make_unique<View>(*this)) {
  if (options_.maxSeconds <= 0)
    options_.maxSeconds = kSecondsPerLevelBound * std::max(1, options_.count) + 600;
}

// Defined here because View is complete only in this file, and the unique_ptr needs the full type
// to delete it.
JourneyBot::~JourneyBot() = default;

void JourneyBot::Start() {
  if (GameManager* gm = GameManager::I()) gm->onLevelStarted = [this] { BeginLevel(); };
}

std::string JourneyBot::ScreenLine(const std::string& screen) {
  Json line;
  line["screen"] = screen;
  line["level"] = GameData::GetCurrentLevel() + 1;
  line["coins"] = GameData::GetGem();
  StateGame* game = StateGame::I();
  line["stars"] = game ? game->StarCount : 0;
  line["boosters"] = Boosters();
  return line.dump();
}

void JourneyBot::Fail(const std::string& message) {
  error_ = message;
  finished_ = true;
}

// Starts a fresh record, replacing one still open. The total of matches runs on across levels, so
// its value now is kept and subtracted at the end.
void JourneyBot::BeginLevel() {
  GameManager* gm = GameManager::I();
  GameLogicController* logic = GameLogicController::I();
  if (!gm || !logic) return;
  record_ = std::make_unique<LevelRecord>();
  record_->level = gm->CurrentLevel() + 1;
  record_->pairs = gm->CurrentLevel() == 0 ? static_cast<int>(logic->DragableObjects().size()) / 2
                                           : gm->ObjectCount();
  record_->matchesAtStart = logic->totalMatches;
}

// Without an open record this does nothing, and it clears the record when done. That way a cleared
// level showing StarMultiple and later Clear is counted once.
void JourneyBot::EndLevel(const std::string& result) {
  if (!record_) return;
  GameLogicController* logic = GameLogicController::I();
  Json j;
  j["level"] = record_->level;
  j["result"] = result;
  j["pairs"] = record_->pairs;
  if (result == "cleared") {
    j["matches"] = logic ? logic->totalMatches - record_->matchesAtStart : 0;
    j["time_left"] = OneDecimal(record_->timeLeft);
    j["stars"] = StateGame::I() ? StateGame::I()->StarCount : 0;
  } else if (logic) {
    logic->UpdatePairCount();
    j["pairs_left"] = logic->PairCount();
  }
  // On a failed level the last time-up led to the fail screen instead of a continue, so it is not
  // counted: two time-ups then a fail give 1, while two time-ups then a clear give 2. The max
  // covers a fail with no time-up seen.
  j["continues"] = result == "cleared" ? record_->timeUps : std::max(0, record_->timeUps - 1);
  levels_.push_back(std::move(j));
  ++levelsEnded_;
  record_.reset();
}

// The level is closed before the finish test below, so the test sees the updated count. Ads and
// alerts come through here as well and are counted under their overlay names.
void JourneyBot::OnSighting(const std::string& name) {
  screens_[name] = (screens_.contains(name) ? screens_[name].get<int>() : 0) + 1;
  seenOrder_.push_back(name);
  if (record_) {
    if (name == "TimeUp") ++record_->timeUps;
    if (name == "Fail") EndLevel("failed");
    if (name == "StarMultiple" || name == "NewPackProgress" || name == "Clear") EndLevel("cleared");
  }
  if (options_.print) options_.print(ScreenLine(name));
  if (options_.count > 0 && levelsEnded_ >= options_.count && (name == "Home" || name == "StateBoosterSelect"))
    finished_ = true;
}

// Checks CanTap first, which also guarantees that the element and its RectTransform exist for the
// lines after it.
bool JourneyBot::TapElement(const std::string& name) {
  if (!view_->CanTap(name)) return false;
  engine::GameObject* go = view_->Find(name);
  TapAt(go->GetComponent<engine::RectTransform>()->worldRect().center());
  return true;
}

// Sends the press now and leaves the release to the next Update, so the game sees the two in
// separate frames at the same point.
void JourneyBot::TapAt(engine::Vec2 point) {
  downAt_ = point;
  scene().input().InjectPointer({engine::PointerPhase::Down, downAt_, 0});
  pendingUp_ = 1;
  ++taps_;
}

bool JourneyBot::AnswerOverlay(double now) {
  using Pelorin::Ads::AdsManager;
  using Pelorin::Ads::AdsType;
  AdsManager* ads = AdsManager::I();
  auto ad = ads ? ads->AdOnScreen() : Pelorin::Ads::BaseAdsAdapter::FullScreenAd{};
  NativeAlert* alert = NativeAlert::I();
  std::string overlay = ad.onScreen ? (ad.type == AdsType::RewardedVideo ? "RewardedVideo" : "Interstitial")
                        : alert && alert->IsShowing() ? "Alert"
                                                      : "";
  // Also runs when the overlay goes away, so the same kind appearing again later is a new sighting
  // with a new look time.
  if (overlay != overlay_) {
    overlay_ = overlay;
    overlaySince_ = now;
    if (!overlay.empty()) OnSighting(overlay);
  }
  if (overlay.empty()) return false;
  if (now - overlaySince_ > kMaxSecondsOnScreen) {
    Fail("journey: the " + overlay + " on screen could not be closed");
    return true;
  }
  // Returns true even while waiting, because the screen underneath must not be answered while it
  // is covered.
  if (now - overlaySince_ < kLookSeconds || now < cooldownUntil_) return true;
  if (overlay == "Alert") {
    TapAt(alert->ButtonScreenRect().center());
  } else {
    // Closed like a player: once watched, or (skipping) as soon as the ad allows it.
    auto* creative = Pelorin::Ads::TestAdCreative::I();
    // An interstitial counts as watched once its countdown is over; a rewarded video must report
    // that it played to the end.
    bool watched = ad.watchedToEnd || (ad.type == AdsType::Interstitial && ad.remaining <= 0);
    if (!creative || !creative->CloseButtonInteractable() || !ad.canClose) return true;
    if (!watched && !options_.policy.skipAds) return true;
    TapAt(creative->CloseButtonScreenRect().center());
  }
  cooldownUntil_ = now + kBetweenTaps;
  return true;
}

void JourneyBot::Update() {
  if (finished_) return;
  // The release comes before everything else, so an overlay or a screen change in between cannot
  // leave the pointer held down.
  if (pendingUp_ > 0 && --pendingUp_ == 0) {
    scene().input().InjectPointer({engine::PointerPhase::Up, downAt_, 0});
    return;
  }
  double now = scene().time().unscaledTime;
  StateManager* states = StateManager::I();
  if (!states) return;
  if (AnswerOverlay(now)) return;
  if (record_ && !record_->sawComplete)
    if (GameLogicController* logic = GameLogicController::I(); logic && logic->IsComplete()) {
      // The clock is read once, on the first frame the level is seen complete, because the record
      // is closed only when a later screen is sighted.
      record_->sawComplete = true;
      if (GameManager* gm = GameManager::I(); gm && gm->GetClockController())
        record_->timeLeft = gm->GetClockController()->RemainTime();
    }
  GameState* front = ScreenWatch::Front(*states);
  std::string name = front ? front->gameObject().name() : "";
  if (now > options_.maxSeconds) {
    Fail("journey: the bound of " + std::to_string(static_cast<long long>(options_.maxSeconds)) +
         " s of simulated time was reached on screen '" + name + "'");
    return;
  }
  // A new front screen restarts the timer and clears both flags, so it is sighted and begun again
  // even if it was visited before.
  if (front != front_) {
    front_ = front;
    frontSince_ = now;
    sighted_ = false;
    begun_ = false;
  }
  // The opening limit applies only before the sighting. A screen already sighted that becomes busy
  // again, for instance while leaving, is just waited on.
  if (!ScreenWatch::FullyOpen(*states, front)) {
    if (!sighted_ && now - frontSince_ > kMaxSecondsOpening)
      Fail("journey: screen '" + name + "' did not finish opening");
    return;
  }
  if (!sighted_) {
    sighted_ = true;
    // The timer restarts at the moment of opening, so look time and the stuck limit leave out the
    // entry animation.
    frontSince_ = now;
    OnSighting(name);
    if (finished_) return;
  }
  double limit = name == "Game" ? kMaxSecondsInLevel : kMaxSecondsOnScreen;
  if (now - frontSince_ > limit) {
    Fail("journey: stuck on screen '" + name + "' for " +
         std::to_string(static_cast<long long>(now - frontSince_)) + " s");
    return;
  }
  // Answerers are made on first need and kept by screen name; a later visit reuses the instance
  // and calls Begin again.
  auto it = answerers_.find(name);
  if (it == answerers_.end()) {
    const AnswererTable& table = JourneyAnswerers();
    auto maker = table.find(name);
    if (maker == table.end()) {
      Fail("journey: no answerer for screen '" + name + "'");
      return;
    }
    it = answerers_.emplace(name, maker->second()).first;
  }
  if (!begun_) {
    begun_ = true;
    it->second->Begin(*view_);
  }
  if (now - frontSince_ < kLookSeconds || now < cooldownUntil_) return;
  JourneyAnswer answer = it->second->Answer(*view_);
  // The cooldown starts only if the tap landed. Otherwise the answerer is asked again next frame,
  // so one that counts its own calls advances even without a tap.
  if (!answer.tap.empty() && TapElement(answer.tap)) cooldownUntil_ = now + kBetweenTaps;
}

std::string JourneyBot::SummaryJson() const {
  Json out;
  out["levels"] = levels_;
  out["screens"] = screens_;
  out["level"] = GameData::GetCurrentLevel() + 1;
  out["coins"] = GameData::GetGem();
  out["boosters"] = Boosters();
  // What became of every ad the game asked for, per placement.
  if (Pelorin::Ads::AdsManager* ads = Pelorin::Ads::AdsManager::I())
    out["ads"] = Json::parse(ads->stats().ToJson());
  return out.dump();
}
