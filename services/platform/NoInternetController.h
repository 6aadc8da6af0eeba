#pragma once

#include "foundation/MonoSingleton.h"

// The backdrop behind the banner ad.
class NoInternetController : public MonoSingleton<NoInternetController> {
 public:
  void ShowBannerBackgroud() { bannerBackground = true; }
  void HideBannerBackground() { bannerBackground = false; }
  bool bannerBackground = false;
};
