/*
 * Turns two settings into a store link, checking each on its own so that one wrong value costs
 * only its own default. RedirectRate() opens the link through the current scene's shell, and
 * Rate() adds a stored mark that isRated() reads back.
 */
#include "services/platform/RatingCotroller.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Shell.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"

bool RatingCotroller::IsPackageName(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_'))
      return false;
  return true;
}

std::string RatingCotroller::StoreLink() {
  const engine::Settings& settings = engine::Settings::Current();
  std::string link = settings.GetOr(SETTING_STORE_LINK, DEFAULT_STORE_LINK);
  std::string id = settings.GetOr(SETTING_APPLICATION_ID, DEFAULT_APPLICATION_ID);
  size_t slot = link.find("{0}");
  if (link.rfind("https://", 0) != 0 || slot == std::string::npos || !engine::Shell::IsOpenableUrl(link)) {
    engine::Log::Warning("store link template is incorrect format");
    link = DEFAULT_STORE_LINK;
    // The slot must be looked up again, since the old position belongs to the replaced text.
    slot = link.find("{0}");
  }
  if (!IsPackageName(id)) {
    engine::Log::Warning("application id is incorrect format");
    id = DEFAULT_APPLICATION_ID;
  }
  return link.replace(slot, 3, id);
}

void RatingCotroller::RedirectRate() {
  engine::Scene* scene = engine::Scene::Current();
  if (scene) scene->GetSystem<engine::Shell>().OpenURL(StoreLink());
}

void RatingCotroller::Rate() {
  bool rated = isRated();
  RedirectRate();
  if (!rated) engine::PlayerPrefs::SetInt(KEY_RATE, 1);
}

bool RatingCotroller::isRated() { return engine::PlayerPrefs::GetInt(KEY_RATE, 0) == 1; }
