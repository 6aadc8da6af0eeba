#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <string>

// The game's fixed tuning values. MIN_TIME_MERGE_OBJECT is the one that changes: the
// level parameters overwrite it with the remote "MinTimeMatchObject" each time they
// compute a level time. The leaderboard id, the store links and the store id are
// settings (never in source), read through the functions at the end.
class Constant {
 public:
  static constexpr float DEFAULT_UI_ANIMATION_DURATION = 0.4f;
  static constexpr float DEFAULT_BACKGROUND_OPACITY = 1.0f;
  static constexpr float SETTING_ANIM_IN_DURATION = 0.6f;
  static constexpr float SETTIMG_ANIM_OUT_DURATION = 0.3f;
  static constexpr int COMPLETE_LEVEL_REWARD = 15;
  static constexpr int MUNLTIPLE_REWARD_TIME = 3;
  static constexpr int FREE_COIN = 10;
  static constexpr int VIDEO_COIN = 10;
  static constexpr int VIDEO_COIN_PER_DAY = 10;
  static constexpr int DRAGABLE_LAYER_INDEX = 9;
  static inline const std::string DRAGABLE_TAG = "Dragable";
  static constexpr int LEVEL_CHEST_REWARD_TIME = 5;
  static constexpr int STAR_CHEST_REWARD_TIME = 1000;
  static inline float MIN_TIME_MERGE_OBJECT = 2.0f;
  static constexpr int LEVEL_EASY_OBJECT_COUNT = 64;
  static constexpr int LEVEL_MEDIUM_OBJECT_COUNT = 80;
  static constexpr int LEVEL_HARD_OBJECT_COUNT = 110;
  // The most pairs a custom level rule may ask for. The field has about 10 x 12
  // usable units and an object is about 1.2 units across; 110 pairs (a hard level)
  // is the largest the built-in table makes, and 120 still lands in the field.
  static constexpr int MAX_LEVEL_OBJECT_COUNT = 120;
  static constexpr engine::Vec3 OBJECT_SCALE{33.0f, 11.55f, 33.0f};

  // Shared waits for routines: `co_await Constant::wait500ms;`.
  static inline const engine::WaitSeconds wait100ms{0.1f};
  static inline const engine::WaitSeconds wait250ms{0.25f};
  static inline const engine::WaitSeconds wait300ms{0.3f};
  static inline const engine::WaitSeconds wait500ms{0.5f};
  static inline const engine::WaitSeconds waitStar{0.3f};
  static inline const engine::WaitSeconds waitPerStar{0.1f};
  static inline const engine::WaitSeconds waitBetweenSpawnObjects{0.0015f};
  static inline const engine::WaitSeconds waitBetweenSpawnObjects2{0.0025f};

  // Setting keys of the values below.
  static constexpr const char* kLeaderboardIdSetting = "leaderboard_id";
  static constexpr const char* kRateLinkAndroidSetting = "store_link_android";
  static constexpr const char* kRateLinkIosSetting = "store_link_ios";
  static constexpr const char* kAppStoreIdSetting = "app_store_id";

  // Empty when the setting is absent (the feature then stays off).
  static std::string LeaderboardId();
  // Store page templates; "{0}" is replaced by the application identifier.
  static std::string RateLinkAndroid();
  static std::string RateLinkIos();
  static std::string AppStoreId();
};
