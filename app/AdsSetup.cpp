#include "app/AdsSetup.h"

#include "app/CommandLine.h"
#include "engine/platform/Settings.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsSettings.h"

bool ConfigureAds(const CommandLine& cl, const engine::Settings& settings, std::string* error) {
  auto ads = Pelorin::Ads::AdsSettings::Resolve(settings, cl.Value("--ads"), error);
  if (!ads) return false;
  std::string seedError;
  ads->network.seed = static_cast<uint64_t>(cl.Integer("--seed", &seedError).value_or(1));
  // A level bot knows no ads: they close themselves when their time is up. The journey
  // bot closes them like a player, through the close button.
  ads->network.autoClose = (cl.Has("--headless") || cl.Has("--autoplay")) && !cl.Has("--journey");
  // A game in the window has no replay to keep: its network runs free, like a vendor's.
  // Headless runs and screenshots stay in lockstep with the frames, so they repeat exactly.
  ads->network.lockstep = cl.Has("--headless") || cl.Has("--screenshot");
  Pelorin::Ads::AdsManager::DefaultConfig = ads->MakeConfig();
  return true;
}
