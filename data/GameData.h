#pragma once

#include "data/ChestReward.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The player's stored progress and settings, by name: level, coins, boosters,
// chests, tutorial and settings flags, sessions and the unfinished level. A
// stateless facade over the preference store (engine::PlayerPrefs): every read
// goes to the store and every write lands at once. The key names, types and
// defaults are a stored format that other readers rely on.
//
// Changes that touch several keys (advancing the level, claiming a chest, a coin
// spend with what it buys) go through one store transaction: they land wholly or
// not at all, and their analytics events are queued only once they have landed.
// Writers return false when the store refused the write (then nothing changed).
class GameData {
 public:
  // ----- keys (booleans are stored as 1 / 0)
  static constexpr const char* keyLevelFailCount = "levelFailCount";  // int, 0
  static constexpr const char* KEY_LEVEL = "level";                   // int, 0
  static constexpr const char* KEY_START_INDEX = "startIndex";        // int, 0
  static constexpr const char* KEY_DIAMOND = "diamond";               // int, 0
  static constexpr const char* KEY_HINT = "hint";                     // int, 5
  static constexpr const char* KEY_FREEZE = "freeze";                 // int, 5
  static constexpr const char* KEY_MAGNET = "magnet";                 // int, 3
  static constexpr const char* KEY_TIME_BOOSTER = "timeBooster";      // int, 3
  static constexpr const char* KEY_SPEND_CREDITS = "spendCredits";    // int, 0
  // bool, 0
  static constexpr const char* KEY_DID_TRACK_SPEND_CREDITS = "DidTrackFacebookSpendCredits";
  static constexpr const char* KEY_STAR_CHEST_PROGRESS = "StarChestProgress";       // int, 0
  static constexpr const char* KEY_CLAIM_STAR_CHEST_TIME = "ClaimStarChestTime";    // int, 0
  static constexpr const char* KEY_LEVEL_CHEST_REWARD = "LevelChestReward";         // int, 1
  static constexpr const char* KEY_CLAIM_LEVEL_CHEST_TIME = "ClaimLevelChestTime";  // int, 0
  static constexpr const char* KEY_STAR_MULTIPLE_COUNT = "StarMultipleCount";       // int, 3
  static constexpr const char* KEY_USED_HINT = "usedHint";                          // bool, 0
  static constexpr const char* KEY_USED_FREEZE = "usedFreeze";                      // bool, 0
  static constexpr const char* KEY_FINISH_TUTORIAL = "finishTut";                   // bool, 0
  static constexpr const char* KEY_FIRST_SPLASH = "firstSplash";                    // bool, 1
  static constexpr const char* KEY_LOGIN_LB = "isLoginLB";                          // bool, 0
  static constexpr const char* KEY_SESSION = "session";                             // int, 0
  static constexpr const char* KEY_SOUND = "sound";                                 // bool, 1
  static constexpr const char* KEY_VIBRATE = "vibrate";                             // bool, 1
  static constexpr const char* KEY_GAME_DATA = "gameData";                          // string, ""
  static constexpr const char* KEY_FREEZE_BOOSTER_ANIM = "FreezeBoosterAnim";       // bool, 0
  static constexpr const char* KEY_OLD_USER = "isOld";                              // bool, 0
  static constexpr const char* KEY_AUTO_FILL = "autoFill";                          // bool, 1
  static constexpr const char* KEY_LIVE_MODE = "liveMode";                          // bool, 1
  static constexpr const char* KEY_SHARED_FACEBOOK = "sharedFacebook";              // bool, 0
  static constexpr const char* KEY_SHARED_TWITTER = "sharedTwitter";                // bool, 0
  // string, "": a chest reward drawn when its chest was opened and not claimed yet
  static constexpr const char* KEY_PENDING_CHEST_REWARD = "PendingChestReward";

  // ----- sane ranges of the stored numbers
  // A stored value comes from a file the player (or damage) can change: each int key
  // is read into its range (a value outside it reads as the nearest end), and the
  // increase operations saturate at the ends, so no arithmetic on a stored value
  // can overflow. Keys not listed are flags (compared with 1) or free counters.
  //
  //   key                    range               why
  //   "level"                0 .. 999999         level index; 10^6 levels is beyond any play
  //   "levelFailCount"       0 .. 1000000        consecutive fails of one level
  //   "startIndex"           0 .. 1000000000     catalogue offset, used modulo the catalogue
  //   "diamond"              ±999999999          coins (a negative balance is left to the callers)
  //   "hint", "freeze",
  //   "magnet", "timeBooster" 0 .. 999999        booster stocks
  //   "spendCredits"         0 .. 1000000000     coins spent, for one milestone
  //   "StarChestProgress"    0 .. 1000           stars towards the chest (STAR_CHEST_MAX)
  //   "ClaimStarChestTime",
  //   "ClaimLevelChestTime"  0 .. 1000000        chests claimed
  //   "LevelChestReward"     1 .. 200001         next level chest number (level / 5 + 1 at most)
  //   "StarMultipleCount"    0 .. 1000000000     plain claims counter (3 after a video claim)
  //   "session"              0 .. 1000000000     sessions counted
  struct IntRange {
    const char* key;
    int defaultValue;
    int min;
    int max;
  };
  static constexpr int MAX_LEVEL_INDEX = 999999;
  static constexpr IntRange INT_RANGES[] = {
      {KEY_LEVEL, 0, 0, MAX_LEVEL_INDEX},
      {keyLevelFailCount, 0, 0, 1000000},
      {KEY_START_INDEX, 0, 0, 1000000000},
      {KEY_DIAMOND, 0, -999999999, 999999999},
      {KEY_HINT, 5, 0, 999999},
      {KEY_FREEZE, 5, 0, 999999},
      {KEY_MAGNET, 3, 0, 999999},
      {KEY_TIME_BOOSTER, 3, 0, 999999},
      {KEY_SPEND_CREDITS, 0, 0, 1000000000},
      {KEY_STAR_CHEST_PROGRESS, 0, 0, 1000},
      {KEY_CLAIM_STAR_CHEST_TIME, 0, 0, 1000000},
      {KEY_LEVEL_CHEST_REWARD, 1, 1, MAX_LEVEL_INDEX / 5 + 2},
      {KEY_CLAIM_LEVEL_CHEST_TIME, 0, 0, 1000000},
      {KEY_STAR_MULTIPLE_COUNT, 3, 0, 1000000000},
      {KEY_SESSION, 0, 0, 1000000000},
  };
  // The range of an int key, or none for a key without one.
  static const IntRange* RangeOf(std::string_view key);

  static constexpr int STAR_CHEST_MAX = 1000;
  static constexpr int LEVEL_CHEST_INTERVAL = 5;
  static constexpr int SPEND_CREDITS_MILESTONE = 300;
  static constexpr int STAR_MULTIPLE_COUNT_RESET = 3;

  // A save point: values the store could not write are tried again, and the last
  // good copy of the store is refreshed (after each level, when the game leaves).
  static bool SavePoint();

  // ----- level and failures
  static int GetCurrentLevel();
  static bool SetCurrentLevel(int level);
  // Clears the fail counter and moves to the next level, together; a save point.
  static bool IncreaseLevel();
  static int GetLevelFailCount();
  static bool SetLevelFailCount(int value);
  // One more failure of this level; a save point.
  static bool IncreaseLevelFailCount();
  static bool ResetLevelFailCount();
  static int GetCurrentStartIndex();
  static bool IncreaseStartIndex(int amount);

  // ----- coins and boosters (no clamping: callers check stocks before spending)
  static int GetGem();
  // Adds `amount` (negative spends) and queues the spend or earn event.
  static bool IncreaseGem(int amount, const std::string& spendOnItem);
  static int GetHint();
  static bool IncreaseHint(int amount);
  static int GetFreeze();
  static bool IncreaseFreeze(int amount);
  static int GetMagnet();
  static bool IncreaseMagnet(int amout);
  static bool SetMagnet(int amout);
  static int GetTimeBooster();
  static bool IncreaseExtraTime(int amount);
  static bool SetTimeBooster(int amount);
  static bool AddSpendCredits(int amount);
  static int GetSpendCredits();
  static bool SetSpendCredits(int value);
  static bool DidTrackFacebookSpendCredits();
  static bool SetTrackFacebookSpendCredits();

  // A coin spend on something the player keeps, in one step: the balance is
  // checked and lowered, the goods are granted by `alongWith` (preference writes
  // only, e.g. IncreaseHint(3) or IncreaseLevel(); it returns false to abort),
  // and, when `creditsReason` is not empty, the spend counts towards the
  // spend-credits milestone ("BuyHint", "TimeUp"...). Events are queued after the
  // whole change has landed. False (and nothing changed) when the balance is
  // below `price`, `alongWith` fails or the store refuses a write.
  struct CoinSpend {
    int price = 0;
    std::string itemName;       // item of the spend event: "ShopHint", "Continue", "SkipLevel"...
    std::string creditsReason;  // empty: not counted (a level skip)
  };
  static bool SpendCoins(const CoinSpend& spend, const std::function<bool()>& alongWith = nullptr);
  // A coin gain with what it goes with (the record of a free gift, a video counted), in
  // one step; the earn event is queued once it has landed. False, nothing changed, when
  // `alongWith` fails or the store refuses a write.
  static bool EarnCoins(int amount, const std::function<bool()>& alongWith = nullptr);

  // ----- chests and star multiplier
  static int GetStarChestProgress();
  // Saturates at STAR_CHEST_MAX.
  static bool IncreaseStarChestProgress(int amount);
  // Star chest claimed: progress back to 0 and one more claim counted, together.
  static bool ResetStarChestProgress();
  static int GetLevelChestRewardNext();
  // Level chest claimed: the next chest and the claim count move together.
  static bool OnClaimLevelChest();
  static int GetStarMultipleCount();
  static bool IncreaseStarMultipleCount(int amount);
  static bool ResetStarMultipleCount();
  // A claim of the star multiplier: `stars` reach the chest (saturating) and, together,
  // "StarMultipleCount" counts the plain claims since the last claim with a video (+1 for
  // a plain claim, back to 3 for one with a video).
  static bool BankMultipliedStars(int stars, bool withVideo);

  // ----- chest rewards: drawn at the opening, kept until claimed, granted once
  // The chest is opened: its progress is consumed (as ResetStarChestProgress or
  // OnClaimLevelChest) and `reward` is stored as pending, in one transaction; a save
  // point. Refused (false, nothing changed) while another reward is pending.
  static bool OpenStarChest(const ChestReward& reward);
  static bool OpenLevelChest(const ChestReward& reward);
  static bool HasPendingChestReward();
  // The pending reward, read as the nearest one the rule allows; none when nothing is
  // pending (or the stored text is unreadable).
  static std::optional<ChestReward> GetPendingChestReward();
  // Claim: the pending reward's coins and boosters are added and the reward is forgotten,
  // in one transaction (a save point), then the coin earning is reported. None when
  // nothing was pending (a second claim grants nothing) or the store refused the change.
  static std::optional<ChestReward> ClaimPendingChestReward();

  // ----- flags and settings
  static bool IsFinishTutorial();
  static bool FinishTutorial();
  static bool ClearTutorialData();
  static bool IsFirstSplash();
  static bool FirstSplash();
  static bool IsLoginedLB();
  static bool LoginLB();
  static bool NotLoginLB();
  static bool GetIsSound();
  // 1 = sound on, 0 = off (despite the parameter's name).
  static bool SetIsSound(int isMute);
  static bool GetIsVibrate();
  static bool SetIsViBrate(int isVibrate);
  static bool UsedToUseHint();
  static bool SaveUsedToUsedHint();
  static bool UsedToUseFreeze();
  static bool SaveUsedTouseFreeze();
  static bool ShouldShowFreezeBoosterAnim();
  static bool ShowFreezeBoosterAnim();
  static bool IsOldUser();
  static bool SetOldUser();
  static bool IsAutoFill();
  static bool SetAutoFill(int isAutoFill);
  static bool IsLiveMode();
  static bool SetLiveMode(int isLiveMode);
  static bool IsSharedFacebook();
  static bool ShareFacebook();
  static bool IsShareTwitter();
  static bool ShareTwitter();

  // ----- sessions
  static int GetSessions();
  // Counts a session and queues the session milestone.
  static bool IncreaseSession();

  // ----- unfinished level
  static bool HasSaveGame();
  static std::string GetGameData();
  static bool SaveGame(const std::string& gameData);
  static bool ClearSaveGame();
  // Per-pack slot under the key packID + level index.
  static bool SaveGame(const std::string& packID, int levelIndex, const std::string& gamedata);
  static std::string GetSaveGame(const std::string& packID, int levelIndex);
};
