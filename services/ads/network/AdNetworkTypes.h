#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace adnet {

// The ad formats the network serves.
enum class AdUnit { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

// The order in which a rewarded video reports its end, its reward and its close.
//  - Normal: the reward (and the end of the video) while the ad is still on screen,
//    the close when the viewer closes it;
//  - RewardAfterClose: the close first, the end and the reward shortly after it;
//  - CloseWithoutReward: only the close, even for a video watched to the end.
enum class RewardOrder { Normal, RewardAfterClose, CloseWithoutReward };

// How the network behaves. Every probability is drawn from one generator seeded with
// `seed`, on the network's own thread, in the order the network handles its work, so a
// run with the same requests at the same times gets the same answers.
struct NetworkOptions {
  double fillRate = 0.9;       // share of loads that find an ad
  double latency = 0.8;        // seconds from a load request to its answer
  double showFailRate = 0.05;  // share of shows that fail once started
  RewardOrder rewardOrder = RewardOrder::Normal;
  double interstitialDuration = 5;    // seconds before an interstitial can be closed
  double rewardedDuration = 15;       // seconds a rewarded video plays
  double openDelay = 0.1;             // seconds from a show request to the ad on screen
  double lateRewardDelay = 0.3;       // RewardAfterClose: seconds from the close to the reward
  double rewardedRetryDelay = 5;      // the network's own retry after a rewarded video found none
  double bannerRefreshInterval = 30;  // a displayed banner is replaced this often
  // The viewer closes every full-screen ad as soon as it may (interstitial: at the end of
  // its countdown; rewarded video: at the end of the video). For runs nobody watches.
  bool autoClose = false;
  // Lockstep: each Advance waits until the worker has done what fell due, so runs on
  // simulated time replay exactly. Free-running: Advance only tells the worker the time
  // and returns, and callbacks come whenever the worker gets to them, as a vendor's do.
  bool lockstep = true;
  uint64_t seed = 1;
};

// What a failure callback carries.
struct AdError {
  int code = 0;
  std::string message;
};

// Error codes of the network.
constexpr int ERROR_NO_FILL = 509;
constexpr int ERROR_SHOW_FAILED = 520;
constexpr int ERROR_NOT_READY = 524;

// The full-screen ad a callback is about: the network numbers every shown ad.
struct AdInfo {
  int id = 0;
  AdUnit unit = AdUnit::Interstitial;
  std::string placement;
};

// The revenue record of one impression (a shown full-screen ad or a loaded banner).
// Absent fields are the ones the network did not report.
struct ImpressionInfo {
  std::string adUnit;  // "banner", "interstitial", "rewarded_video"
  std::string adNetwork;
  std::string instanceName;
  std::string instanceId;
  std::string placement;
  std::string precision;
  std::optional<std::string> country;
  std::optional<std::string> ab;
  std::optional<std::string> segmentName;
  std::optional<std::string> encryptedCpm;
  std::optional<double> revenue;
  std::optional<double> lifetimeRevenue;
  std::optional<int> conversionValue;
};

// Banner sizes: the smart size is the standard 320 x 50 banner on phones and the
// 728 x 90 leaderboard on tablets, in density-independent pixels.
enum class BannerSize { Smart, Standard, Large };
enum class BannerEdge { Top, Bottom };

}  // namespace adnet
