/*
 * Turns an ad kind into its value name; a number outside the enum gives an empty string, not null.
 */
#include "services/ads/AdsType.h"

namespace Pelorin::Ads {

const char* AdsTypeName(AdsType type) {
  switch (type) {
    case AdsType::Banner:
      return "Banner";
    case AdsType::Interstitial:
      return "Interstitial";
    case AdsType::RewardedVideo:
      return "RewardedVideo";
    case AdsType::NUM:
      return "NUM";
  }
  return "";
}

}  // namespace Pelorin::Ads
