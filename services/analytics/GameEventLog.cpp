/*
 * Builds an event's name and parameters and passes them to the dispatcher through two small
 * helpers, General and Limited, which look the dispatcher up again for each event. LogSession and
 * LogSpendCreditsEvent bypass those helpers and address one service directly. Milestone senders
 * first store a raised counter in the preferences and then compare it with a fixed list of counts.
 * Play time is the one flow with state in memory: a gain of focus sets the start, a loss of focus
 * adds the stretch to a stored total, and that total is reported and cleared on a later call.
 */
#include "services/analytics/GameEventLog.h"

#include "data/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/AdImpressionData.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::function<bool()> g_reachability;
// Start of the current foreground stretch. Empty until TrackSessionDuration first runs, which
// fills it before anything reads it.
std::optional<engine::WallClock::TimePoint> g_sessionStartTime;
// True until the first loss of focus, which clears it and adds no play time.
bool g_isFirstTimeStartSession = true;

// Returns null when there is no dispatcher, so callers must test the result. The event name is
// needed here just for the warning.
TrackingManager* Dispatcher(const std::string& eventName) {
  TrackingManager* manager = TrackingManager::I();
  if (!manager) engine::Log::Warning("No analytics dispatcher; event dropped: " + eventName);
  return manager;
}

// Sends along the general path. The dispatcher may also pass the event to attribution if the name
// is on its limited list, so a sender that calls both General and Limited relies on that list for
// how often attribution sees it.
void General(const std::string& name, AnalyticsParams params = {}) {
  if (auto* m = Dispatcher(name)) m->TrackEvent(name, std::move(params));
}

void Limited(const std::string& name, AnalyticsParams params = {}) {
  if (auto* m = Dispatcher(name)) m->TrackLimitedEvent(name, std::move(params));
}

template <size_t N>
bool Contains(const std::array<int, N>& set, int value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Read-modify-write of a stored counter; the milestone is sent with the new count.
template <size_t N>
void CountMilestone(const char* key, const std::array<int, N>& milestones,
                    const std::string& prefix) {
  // A missing key counts as 0, so the first call stores 1. If the write fails, nothing is sent,
  // and the next call works out the same number again; a milestone therefore goes out only for a
  // count that was really stored.
  int n = engine::PlayerPrefs::GetInt(key, 0) + 1;
  if (!engine::PlayerPrefs::SetInt(key, n)) return;
  if (Contains(milestones, n)) General(prefix + std::to_string(n));
}

const char* BoolText(bool b) { return b ? "True" : "False"; }

// The play-time checkpoint nearest to `seconds` (ties to the lower), 0 up to the first.
int CheckPointOf(float seconds) {
  // 26 minutes is above 20 and past the midpoint of 25, so it gives 30; exactly 25 gives 20. Later
  // pairs overwrite earlier ones as long as the time exceeds their lower point, and anything above
  // 60 minutes stays at 60.
  const auto& points = GameEventLog::_sessionDurationCheckPoints;
  int c = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    int p = points[i], q = points[i + 1];
    if (seconds > p * 60.0f) c = seconds <= (p + q) / 2.0f * 60.0f ? p : q;
  }
  return c;
}

}  // namespace

std::string GameEventLog::FormatOneDecimal(double value) {
  // Infinity and NaN have no integer value to round to, so they are caught before llround.
  if (!std::isfinite(value)) return "0.0";
  long long tenths = std::llround(value * 10.0);
  // The sign is taken off first because division and remainder of a negative number would each
  // carry it. For example -1.25 becomes -13 tenths and then "-1.3", and -0.3 keeps its minus
  // although its whole part is 0. A value that rounds to zero, such as -0.04, prints as "0.0".
  std::string sign = tenths < 0 ? "-" : "";
  long long a = tenths < 0 ? -tenths : tenths;
  return sign + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string GameEventLog::FloatText(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

void GameEventLog::TrackLevelStart(int level) {
  General(EVENT_LEVEL_START, {{PARAM_LEVEL, std::to_string(level)}});
}

// The flag is passed as a real bool; FirebaseAnalytics::ParseParameter later writes it as the text
// "True" or "False".
void GameEventLog::TrackLevelEnd(int level, bool success) {
  General(EVENT_LEVEL_END, {{PARAM_LEVEL, std::to_string(level)}, {PARAM_SUCCESS, success}});
}

// Counts from zero, unlike TrackLevelStart: the tenth level is "9" here and "10" in "level_start".
void GameEventLog::TrackStartLevel(int level) {
  General("START", {{"level", std::to_string(level)}});
}

void GameEventLog::CheckInternetAndTrack() {
  bool reachable = !g_reachability || g_reachability();
  General(reachable ? "PlayWithInternet" : "PlayWithoutInternet");
}

void GameEventLog::TrackClearLevel(int level) {
  General("Clear", {{"level", std::to_string(level)}});
}

// The number is part of the event name, not a parameter. Level 20 sends "CompleteLevel20", 21 to
// 29 send nothing, and 30 sends again.
void GameEventLog::TrackCompleteLevel(int currentLevel) {
  static constexpr std::array<int, 10> kMilestones = {10, 15, 20, 30, 50, 70, 100, 150, 200, 300};
  // Every level up to 20, then the milestones; each clear sends its event once (10, 15
  // and 20 are in both sets and used to be sent twice).
  if (currentLevel <= 20 || Contains(kMilestones, currentLevel))
    General("CompleteLevel" + std::to_string(currentLevel));
}

void GameEventLog::TrackLevelCompleteWithDuration(int objectCount, float remainTime) {
  General("Level" + std::to_string(objectCount) + "ObjectsComplete",
          {{"Duration", FloatText(remainTime)}});
}

void GameEventLog::TrackMatchSpeed(float timeFinish, int numObjects, int level) {
  // The first level (index 0) is left out of the speed figures.
  if (level == 0) return;
  // Guards the division below.
  if (numObjects <= 0) {
    engine::Log::Warning("Match speed of a level without objects is not reported");
    return;
  }
  // Average seconds per object: 90 seconds for 60 objects gives 1.5.
  float s = timeFinish / static_cast<float>(numObjects);
  int shown = level + 1;
  // Indexes 1 to 3 share one event and carry the shown level in the value, such as "level_2_1.5".
  // From shown level 5 on, the difficulty is in the event name and the level is not sent.
  if (shown <= 4) {
    General("MATCH_SPEED_BEFORE_5",
            {{"speed", "level_" + std::to_string(shown) + "_" + FormatOneDecimal(s)}});
    return;
  }
  // Multiples of ten are tested first because they are even too and would otherwise count as
  // MEDIUM. Shown level 20 is HARD, 12 is MEDIUM and 13 is EASY.
  const char* difficulty = shown % 10 == 0 ? "HARD" : shown % 2 == 0 ? "MEDIUM" : "EASY";
  General(std::string("MATCH_SPEED_") + difficulty, {{"speed", FormatOneDecimal(s)}});
}

void GameEventLog::LogCompleteTutorialEvent(int /*success*/) {
  engine::Log::Info("LogCompleteTutorialEvent");
  Limited("CompletedTutorial");
}

void GameEventLog::LogAchieveLevelEvent(const std::string& level) {
  engine::Log::Info("LogAchieveLevelEvent: " + level);
  Limited("AchievedLevel", {{"level", level}});
}

void GameEventLog::TrackTimeUp() {
  static constexpr std::array<int, 4> kMilestones = {5, 10, 15, 20};
  CountMilestone(KEY_TIME_UP_COUNT, kMilestones, "TimeUp_");
}

void GameEventLog::TrackContinue(bool useCoin) {
  static constexpr std::array<int, 5> kMilestones = {2, 4, 6, 8, 10};
  General("CONTINUE_GAME", {{"continue_type", useCoin ? "coin" : "video"}});
  CountMilestone(KEY_CONTINUE_COUNT, kMilestones, "Continue_");
  General("CONTINUE");
}

// Counts outside 1 to 15 send nothing, which bounds the number of different parameter values.
void GameEventLog::TrackFailTime(int failCount) {
  if (failCount >= 1 && failCount <= 15)
    General("FAIL_X_TIMES", {{"fail_count", std::to_string(failCount)}});
}

void GameEventLog::TrackRestartAtPause() { General("PAUSE_RESTART"); }
void GameEventLog::TrackRestartAtFail() { General("FAIL_RESTART"); }
void GameEventLog::TrackNextLevel() { General("COMPLETE_NEXT"); }

// Two events per skip: one common to both ways of paying, then one that tells coins from video.
void GameEventLog::TrackSkipLevel(bool useCoin) {
  General("SKIP_NORMAL_LEVEL");
  General(useCoin ? "SKIP_LEVEL_COIN" : "SKIP_LEVEL_VIDEO");
}

void GameEventLog::TrackSpendVirtualCurrency(const std::string& currencyName, int value,
                                             const std::string& itemName) {
  General(EVENT_SPEND_VIRTUAL_CURRENCY, {{PARAM_VIRTUAL_CURRENCY_NAME, currencyName},
                                         {PARAM_VALUE, static_cast<long long>(value)},
                                         {PARAM_ITEM_NAME, itemName}});
}

void GameEventLog::TrackEarnVirtualCurrency(const std::string& currencyName, int value) {
  General(EVENT_EARN_VIRTUAL_CURRENCY, {{PARAM_VIRTUAL_CURRENCY_NAME, currencyName},
                                        {PARAM_VALUE, static_cast<long long>(value)}});
}

// Takes the direct route to the social service, since the dispatcher's general events are held
// back there while `enableTrack` is off. The amount travels as the value to sum and the reason as
// a parameter.
void GameEventLog::LogSpendCreditsEvent(const std::string& reason, float totalValue) {
  engine::Log::Info("LogSpendCreditsEvent");
  const std::string name = "fb_mobile_spent_credits";
  if (auto* m = Dispatcher(name)) m->TrackSocialDirect(name, totalValue, {{"reason", reason}});
}

void GameEventLog::LogRate() { Limited("Rated"); }

void GameEventLog::LogSession(int value) {
  // Session counts not in the list are ignored; 10 sends "user_play_SS10" and 11 sends nothing.
  if (!Contains(sessions, value)) return;
  const std::string name = "user_play_SS" + std::to_string(value);
  if (auto* m = Dispatcher(name)) m->TrackAnalyticsDirect(name);
}

// Reports the stored total first and only then handles the focus change, so the stretch that is
// just ending counts toward the next report. Calls should alternate: a loss of focus does not move
// the start, so a second one in a row would add the same stretch again.
void GameEventLog::TrackSessionDuration(bool pause) {
  auto now = engine::WallClock::Current().Now();
  if (!g_sessionStartTime) g_sessionStartTime = now;  // the class's first use
  engine::Log::Info(std::string("OnApplicationPause pause ") + BoolText(pause));

  if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(KEY_SESSION_DURATION_FLAG)) {
    float d = engine::PlayerPrefs::GetFloat(KEY_SESSION_DURATION, 0);
    engine::Log::Info("OnResetTime " + FloatText(d));
    int c = CheckPointOf(d);
    engine::Log::Info("Check Point: " + std::to_string(c));
    // The total restarts and the day is marked reported together, so a crash in
    // between can neither report the same play time twice nor lose the mark.
    auto& store = engine::PlayerPrefs::Store();
    engine::PrefStore::Transaction tx(store);
    // The steps stop at the first failure, and the commit comes last, so the reset and the mark
    // are kept together or not at all. The event is sent after the commit, when the total it
    // describes has already been cleared.
    bool ok = store.SetFloat(KEY_SESSION_DURATION, 0) &&
              TimeFromEventHelper::OnEventExecute(KEY_SESSION_DURATION_FLAG) && tx.Commit();
    if (!ok) {
      tx.Rollback();
      engine::Log::Warning("Play time report not recorded; it is tried again later");
    } else if (c > 0) {
      General("DUR_" + std::to_string(c));
    }
  }

  // A gain of focus starts a new stretch, so time spent in the background is not counted.
  if (!pause) {
    g_sessionStartTime = now;
    return;
  }
  if (g_isFirstTimeStartSession) {
    g_isFirstTimeStartSession = false;
    return;
  }
  // A wall clock set back must not take play time away.
  double elapsed = std::max(0.0, std::chrono::duration<double>(now - *g_sessionStartTime).count());
  // With 1500 seconds stored and a stretch of 300 seconds, the new total is 1800.
  float total =
      engine::PlayerPrefs::GetFloat(KEY_SESSION_DURATION, 0) + static_cast<float>(elapsed);
  engine::PlayerPrefs::SetFloat(KEY_SESSION_DURATION, total);
  engine::Log::Info("OnApplicationPause true " + FloatText(total));
}

void GameEventLog::ImpressionSuccessEvent(const AdImpressionData* data) {
  engine::Log::Info(data ? data->ToString() : std::string("null impression"));
  if (!data) return;
  // A missing revenue is sent as 0 instead of dropping the impression. A revenue of 0.0123 gives
  // "valuemicros" 12300 and "value" 0.0123.
  double revenue = data->revenue.value_or(0);
  // "valuemicros" is the revenue in millionths of a dollar, as its name says.
  General("ad_revenue_sdk", {{"mediation_type", std::string("ironSource")},
                             {"ad_unit", data->adUnit},
                             {"ad_network", data->adNetwork},
                             {"country", data->country},
                             {"instance_name", data->instanceName},
                             {"instance_id", data->instanceId},
                             {"placement", data->placement},
                             {"precision", data->precision},
                             {"ab", data->ab},
                             {"encrypted_cpm", data->encryptedCPM},
                             {"segment_name", data->segmentName},
                             {"lifetime_revenue", data->lifetimeRevenue.value_or(0)},
                             {"conversion_value", static_cast<long long>(data->conversionValue.value_or(0))},
                             {"valuemicros", revenue * 1e6},
                             {PARAM_VALUE, revenue},
                             {PARAM_CURRENCY, std::string("USD")}});
  // The same impression under a second set of names: the ad unit becomes "ad_format" and the
  // instance name "ad_unit_name". Both events carry the full revenue, so adding them together
  // would count it twice.
  General("ad_impression", {{"ad_platform", std::string("ironSource")},
                            {"ad_source", data->adNetwork},
                            {"ad_unit_name", data->instanceName},
                            {"ad_format", data->adUnit},
                            {PARAM_VALUE, revenue},
                            {PARAM_CURRENCY, std::string("USD")}});
}

void GameEventLog::TrackCoinContinue() { General("CoinContinue"); }
void GameEventLog::TrackGameOver() { General("GAME_OVER"); }

void GameEventLog::TrackClaimChest(bool starChest) {
  General(starChest ? "ClaimStarChest" : "ClaimLevelChest");
}

void GameEventLog::TrackStarRewardNormal() { General("MULTI_NORMAL"); }

void GameEventLog::TrackStarRewardVideo(int multiplier) {
  // These are numbers of claims, not multipliers: the third claim at multiplier 3 sends
  // "StarVideo3_3".
  static constexpr std::array<int, 5> kMilestones = {3, 4, 5, 6, 10};
  if (multiplier < 3 || multiplier > 5) return;
  General("ua_claim_star_video_" + std::to_string(multiplier));
  if (multiplier == 3) CountMilestone(KEY_STAR_VIDEO_3_COUNT, kMilestones, "StarVideo3_");
}

void GameEventLog::TrackBuyBooster(int booster, bool generalShop) {
  static const char* kNames[] = {"Hint", "Freeze", "Magnet", "ExtraTime"};
  // Must come before the lookup, as the value indexes the four names directly.
  if (booster < 0 || booster > 3) return;
  std::string name = std::string("Buy") + kNames[booster];
  General(name);
  // The attribution service hears of every sale of the general shop, and of hints and
  // freezes from their own shops.
  if (generalShop || booster <= 1) Limited(name);
}

void GameEventLog::TrackNotNowATT() { General("NotNowATTClicked"); }

void GameEventLog::TrackReaskATT(bool allowed) {
  General("ShowReaskATT", {{"allow", std::string(allowed ? "true" : "false")}});
}

void GameEventLog::SetReachabilityProbe(std::function<bool()> probe) {
  g_reachability = std::move(probe);
}

// Leaves the stored play time, its daily mark and the reachability probe as they are.
void GameEventLog::ResetSessionTracking() {
  g_sessionStartTime.reset();
  g_isFirstTimeStartSession = true;
}
