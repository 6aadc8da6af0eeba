#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct AdImpressionData;

// Turns game happenings into named analytics events: one static operation per
// happening chooses the event name, builds its parameters, keeps the few stored
// counters that decide milestone events, and hands the event to TrackingManager
// (general or attribution path) or straight to one service. Without a scene (so
// without a dispatcher) an event is dropped with a warning.
class GameEventLog {
 public:
  // Session counts that produce a session milestone.
  static constexpr std::array<int, 15> sessions = {5,  10, 20, 25, 30,  35,  40, 50,
                                                   60, 70, 80, 90, 100, 200, 500};
  // Reporting checkpoints of the daily play time, in minutes.
  static constexpr std::array<int, 8> _sessionDurationCheckPoints = {20, 30, 35, 40,
                                                                     45, 50, 55, 60};

  // Preference keys kept here.
  static constexpr const char* KEY_TIME_UP_COUNT = "TimeUpCount";                  // int
  static constexpr const char* KEY_CONTINUE_COUNT = "ContinueCount";               // int
  static constexpr const char* KEY_SESSION_DURATION = "SessionDuration";           // float, seconds
  static constexpr const char* KEY_SESSION_DURATION_FLAG = "SessionDurationFlag";  // event record

  // The analytics service's published names for these happenings.
  static constexpr const char* EVENT_LEVEL_START = "level_start";
  static constexpr const char* EVENT_LEVEL_END = "level_end";
  static constexpr const char* EVENT_SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
  static constexpr const char* EVENT_EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
  static constexpr const char* PARAM_LEVEL = "level";
  static constexpr const char* PARAM_SUCCESS = "success";
  static constexpr const char* PARAM_VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
  static constexpr const char* PARAM_VALUE = "value";
  static constexpr const char* PARAM_ITEM_NAME = "item_name";
  static constexpr const char* PARAM_CURRENCY = "currency";

  // `level` is the shown level number (index + 1).
  static void TrackLevelStart(int level);
  static void TrackLevelEnd(int level, bool success);
  // `level` is the level index.
  static void TrackStartLevel(int level);
  static void CheckInternetAndTrack();
  static void TrackClearLevel(int level);
  static void TrackCompleteLevel(int currentLevel);
  static void TrackLevelCompleteWithDuration(int objectCount, float remainTime);
  // `timeFinish` = seconds used, `level` = level index.
  static void TrackMatchSpeed(float timeFinish, int numObjects, int level);
  static void LogCompleteTutorialEvent(int success);
  static void LogAchieveLevelEvent(const std::string& level);
  static void TrackTimeUp();
  static void TrackContinue(bool useCoin);
  static void TrackFailTime(int failCount);
  static void TrackRestartAtPause();
  static void TrackRestartAtFail();
  static void TrackNextLevel();
  static void TrackSkipLevel(bool useCoin);
  static void TrackSpendVirtualCurrency(const std::string& currencyName, int value,
                                        const std::string& itemName);
  static void TrackEarnVirtualCurrency(const std::string& currencyName, int value);
  static void LogSpendCreditsEvent(const std::string& reason, float totalValue);
  static void LogRate();
  // `value` = the new session count.
  static void LogSession(int value);
  // Called with false when the game starts and whenever it gains focus, with true
  // whenever it loses focus; accumulates foreground time and reports it once a day.
  static void TrackSessionDuration(bool pause);

  // Ad revenue of one impression: "ad_revenue_sdk" and "ad_impression". Null does nothing.
  static void ImpressionSuccessEvent(const AdImpressionData* data);

  // ----- senders of the screens (one per happening)
  // The player continues with coins (before TrackContinue).
  static void TrackCoinContinue();
  // The player declines to continue and the fail screen opens.
  static void TrackGameOver();
  // The reward of the star chest (true) or the level chest (false) is claimed.
  static void TrackClaimChest(bool starChest);
  // The star reward is claimed without a video.
  static void TrackStarRewardNormal();
  // The star reward is claimed with a video at `multiplier` (3, 4 or 5); at 3 it also
  // counts "starVideo3Count" and sends its milestone.
  static void TrackStarRewardVideo(int multiplier);
  static constexpr const char* KEY_STAR_VIDEO_3_COUNT = "starVideo3Count";  // int
  // A shop sold a booster for coins: `booster` is the BoosterType value; `generalShop`
  // is the shop of every booster (else the shop of that one booster).
  static void TrackBuyBooster(int booster, bool generalShop);
  // The consent prompt's "not now", and the re-ask after the settings were opened.
  static void TrackNotNowATT();
  static void TrackReaskATT(bool allowed);

  // The platform's network reachability; without a probe the network counts as reachable.
  static void SetReachabilityProbe(std::function<bool()> probe);
  // Back to the state of a fresh process (the start of the foreground period is
  // unset and the first loss of focus is ignored again).
  static void ResetSessionTracking();

  // "0.0" format: one decimal, halves rounded away from zero.
  static std::string FormatOneDecimal(double value);
  // The shortest text that reads back as the same float ("12.5", "3").
  static std::string FloatText(float value);
};
