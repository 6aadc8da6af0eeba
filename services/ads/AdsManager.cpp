#include "services/ads/AdsManager.h"

#include <nlohmann/json.hpp>

#include "data/SaveGameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "services/ads/AdsLimiter.h"

namespace Pelorin::Ads {

void AdsManager::Update() { AdsLimiter::OnUpdate(); }

void AdsManager::ShowBanner() {
  if (OnShowBanner) OnShowBanner();
  else engine::Log::Warning("Set OnShowBanner if you want to show banner border");
}

void AdsManager::HideBanner() {
  if (OnHideBanner) OnHideBanner();
  else engine::Log::Warning("Set OnHideBanner if you want to hide banner border");
}

bool AdsManager::IsInterstitialAvailabie() const { return false; }
bool AdsManager::IsRewardAvailable() const { return false; }

void AdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, bool) {
  requests_.push_back({"interstitial", reason, false});
  if (callback) callback(false);
}

void AdsManager::ShowRewardVideo(std::function<void(bool)> callback, const std::string& reason) {
  requests_.push_back({"rewarded", reason, false});
  if (callback) callback(false);
}

void AdsManager::OnRewardAdsViewed(bool result) {
  if (!result) return;
  ++mSaveData.RewardAdsViewed;
  dataChanged_ = true;
  // A reward is worth keeping at once rather than at the next trip to the background.
  SaveGameManager::I()->SaveChanged();
}

std::string AdsManager::GetData() const {
  return nlohmann::json{{"RewardAdsViewed", mSaveData.RewardAdsViewed}}.dump();
}

void AdsManager::SetData(const std::string& data) {
  mSaveData = SaveData{};
  if (data.empty()) return;
  auto j = nlohmann::json::parse(data, nullptr, false);
  if (j.is_object() && j.contains("RewardAdsViewed") && j["RewardAdsViewed"].is_number_integer())
    mSaveData.RewardAdsViewed = j["RewardAdsViewed"].get<int>();
  else
    engine::Log::Warning("ads record is incorrect format");
}

void AdsManager::RegisterSaveData() { SaveGameManager::I()->RegisterMandatoryData("ads", this); }

namespace {
// The engine's global audio pause: every sound holds while an ad covers the game.
void SetAudioPaused(bool paused) {
  if (engine::Scene* scene = engine::Scene::Current())
    if (auto* audio = scene->FindSystem<engine::AudioEngine>()) audio->SetPaused(paused);
}
}  // namespace

void AdsManager::PauseGameAtBackground() {
  if (EventPauseGameOnBackground) EventPauseGameOnBackground();
  SetAudioPaused(true);
}

void AdsManager::ResumeGame() {
  if (EventResumeGame) EventResumeGame();
  SetAudioPaused(false);
}

}  // namespace Pelorin::Ads
