#pragma once

#include "core/CustomLevel.h"
#include "data/RemoteConfigSource.h"
#include "engine/routine/Routine.h"
#include "foundation/SingletonMono.h"
#include "services/ads/AdsLimiter.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Two remote keys the game declares but neither sends as defaults nor reads.
struct FRCKeys {
  static constexpr const char* FBASE_NEWGAME = "NewGame";
  static constexpr const char* FBASE_NEWGAME_GIF = "NewGameGif";
};

// The remote tuning parameters: fetched once per start from the remote
// configuration service, checked, and published as static values that the level
// rules, the time-up and fail screens and the interstitial pacing read on the main
// thread. Every value has a built-in default, so the game plays the same offline.
//
// The component only drives the fetch: it exists from application start (the
// loading screen waits for `isFinish`, at most 4 s), waits until the app has
// installed the configuration service (SetSource), sends the in-app defaults and
// fetches. The values are process-wide.
class FirebaseRemoteConfigMgr : public Pelorin::SingletonMono<FirebaseRemoteConfigMgr> {
 public:
  // ----- remote keys
  static constexpr const char* TIME_BETWEEN_2_INTERS_GAMEPLAY = "TimeBetween2IntersGameplay";
  static constexpr const char* TIME_BETWEEN_2_INTERS_GENERAL = "TimeBetween2IntersGeneral";
  static constexpr const char* COIN_TO_CONTINUE = "CoinToContinue";
  static constexpr const char* CONTINUE_WITH_TWO_OPTION = "ContinueWithTwoOption";
  static constexpr const char* MIN_TIME_MATCH_OBJECT = "MinTimeMatchObject";
  static constexpr const char* ENABLE_COLLECTION = "EnableCollection";
  static constexpr const char* OPTION_LEVEL_FAIL = "OptionLevelFail";
  static constexpr const char* OPTION_LIMIT_VIDEO_CONTINUE = "OptionLimitVideoContinue";
  static constexpr const char* REPEAT_OBJECT = "RepeatObject";
  static constexpr const char* CUSTOM_LEVEL = "CustomLevel";
  static constexpr const char* PERCENT_TIME_LEVEL = "PercentTimeLevel";
  static constexpr const char* SUPPORT_RESTART_TIME_UP = "SupportRestartTimeUp";

  // Formats of the string parameters. Matching is done by hand-written matchers
  // equivalent to these patterns (a regex engine that recurses per character
  // cannot be handed a long remote text).
  static inline const std::string regexPatternOptionLevelFail =
      "^(0*[1-9][0-9]*)[|][0-9]{1,10}[|][0-9]{1,10}$";
  static inline const std::string regexPatternRepeatObject = R"(^\d+[,]\d+$)";
  static inline const std::string regexPatternSupportRestartTimeUp =
      R"(^\d+[,]\d+([\|]\d+[,]\d+)*$)";

  // ----- caps: a value beyond them is rejected like a malformed one (the previous
  // value stays), so that every value the game accepts gives levels that can be
  // played and ended. Custom level times and pair counts beyond the level limits
  // (LevelHelper::MAX_LEVEL_SECONDS, Constant::MAX_LEVEL_OBJECT_COUNT) are reported
  // and used at the limit.
  static constexpr float MAX_PERCENT_TIME_LEVEL = 10;     // ten times the built-in time
  static constexpr float MAX_MIN_TIME_MATCH_OBJECT = 60;  // seconds per pair
  static constexpr int MAX_FAIL_BONUS_SECONDS = 3600;     // OptionLevelFail, second field
  static constexpr int MAX_MIN_LEVEL_FAIL_COUNT = 1000000;  // OptionLevelFail, first field
  static constexpr int MAX_LOOP_OBJECT_IN_LEVEL = 120;    // RepeatObject, second field

  // ----- values (built-in defaults until the fetch has been handled)
  // The interstitial intervals in seconds; the ads pacing takes them from here.
  // The pacing limits live with the ads layer; the remote values are written there.
  static inline float& AdBreakTime = Pelorin::Ads::AdsLimiter::AdBreakTime;
  static inline float& AdInterTime = Pelorin::Ads::AdsLimiter::AdInterTime;
  static inline int coinToContinue = 100;
  static inline bool continueWithTwoOption = true;
  static inline float minTimeMatchObject = 2;
  static inline bool enableCollection = false;
  static inline int optionLimitVideoContinue = 0;
  static inline float percentTimeLevel = 0.5f;
  static inline std::string optionLevelFail = "1|0|0";
  static inline std::string repeatObject = "0,1";
  static inline std::string customLevel;
  static inline std::string SupportRestartTimeUp = "20,4|15,2|10,1";

  // ----- derived by UpdatePara
  static inline int minLevelFailCount = 5;
  static inline int bonusTime = 0;
  static inline int enableSkip = 0;
  static inline bool enableRepeatObject = false;
  static inline int loopObjectInLevel = 1;
  static inline std::unique_ptr<CustomLevel> CustomLevelData;
  static inline bool CustomLevelDataLoaded = false;
  static inline bool isFinish = false;

  // ----- the configuration service, installed by the app once it is built
  static void SetSource(std::shared_ptr<RemoteConfigSource> source);
  static RemoteConfigSource* Source();
  static bool HasInstance() { return Source() != nullptr; }

  void Awake() override;
  engine::Routine WaitUntilFirebaseInitialized();
  // Sends the in-app defaults and starts the fetch.
  void Init();

  // What happened to one key when the fetched values were read.
  struct KeyReport {
    enum class Status { Remote, Default, Rejected };
    std::string key;
    std::string value;  // the effective value after the read
    Status status = Status::Default;
    std::string reason;  // for Rejected
  };
  // Reads every key from `source` into the values above, in the fixed order, with
  // their checks; a rejected value is logged and the previous one stays.
  static std::vector<KeyReport> ReadValues(const RemoteConfigSource& source);
  // The fetch has been handled (success or not): activate, read, derive, finish.
  // Returns what happened to each key (empty without a source).
  static std::vector<KeyReport> OnFetchComplete(bool success);
  // The eleven in-app defaults (every key but "CustomLevel"), from the current values.
  static std::map<std::string, RemoteConfigSource::Value> InAppDefaults();

  static void UpdatePara();
  // Builds CustomLevelData from `customLevel`, once per process.
  static void LoadLevelData();
  // Why the custom rule text, or parts of it, were not used by LoadLevelData.
  static inline std::vector<std::string> customLevelProblems;

  // The string checks, exposed for tests and tools.
  static bool IsValidOptionLevelFail(std::string_view value);
  static bool IsValidRepeatObject(std::string_view value);
  static bool IsValidSupportRestartTimeUp(std::string_view value);

  // Every value back to its built-in default, the rule set dropped and `isFinish`
  // cleared (a new process in all but name: tests and tools).
  static void ResetToBuiltInDefaults();

 private:
  static void LogValues();
  static inline std::shared_ptr<RemoteConfigSource> source_;
};
