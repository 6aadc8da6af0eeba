#pragma once

#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

// The screen strip kept for the banner ad: a backdrop across the bottom of the screen,
// sized for phones and tablets, with a placeholder that shows until a banner has loaded;
// and a short notice at the top of the screen when the device has no network. Builds its
// own canvas when it wakes unless the scene gave it one. One instance, found (never
// created) through its accessor.
class NoInternetController : public MonoSingleton<NoInternetController> {
 public:
  // Over the 3D scene, under every screen: the strip is a backdrop and takes no touch
  // (the banner itself is drawn over everything).
  static constexpr int SORTING_ORDER = -50;
  static constexpr float PHONE_STRIP_DP = 60;
  static constexpr float TABLET_STRIP_DP = 107;
  static constexpr float STRIP_MARGIN = 100;
  // How long the no-internet notice stays, and its fades.
  static constexpr float TOP_FADE = 0.3f;
  static constexpr float TOP_STAY = 5;

  float dpi = 0;
  engine::Ref<engine::RectTransform> _canvasRect;
  engine::Ref<engine::RectTransform> BannerBackground;
  static inline bool IS_BANNER_LOADED = false;
  engine::Ref<engine::CanvasGroup> Top;
  std::vector<engine::Ref<engine::GameObject>> Banners;
  engine::Ref<engine::GameObject> BannerParent;
  int bannerCount = 0;
  static inline bool isIphone = true;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // The banner strip's height: the strip rule for this screen.
  void Calculate();
  bool IsTablet() const;
  // A screen is a tablet when its longer side is 800 pixels or more and its diagonal is
  // at least 6.5 inches.
  static bool IsTablet(int width, int height, float dpi);
  // Canvas units of the strip: dpi x strip dp / 160 x canvas height / screen height + margin.
  static float StripHeight(float dpi, bool tablet, float canvasHeight, float screenHeight);

  void ShowBannerBackgroud();
  void HideBannerBackground();
  bool BannerBackgroundShown() const;
  // A banner has loaded (called by the ad adapter each time one does).
  static void OnBannerLoaded();
  // A banner failed to load: the placeholder shows again until the next one.
  static void OnBannerLoadFailed();
  void HideNoInternetBanner();

  // Whether the device reports any network reachability (a probe the platform
  // installs; without one the network counts as reachable).
  static bool HasInternet();
  static void SetReachabilityProbe(std::function<bool()> probe);
  void CheckAndShowTop();
  void ShowTop();
  void HideTop();

 private:
  void Build();
  int lastWidth_ = -1, lastHeight_ = -1;
};
