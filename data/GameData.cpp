/*
 * Reads and writes the player's saved progress, coins, boosters, chest records, settings and
 * unfinished levels through PlayerPrefs, with no copy kept in this code, so a getter sees what the
 * store holds now. Plain numbers pass through Read, Write and Add, which keep them inside their
 * key's range. Changes that belong together run inside Atomically, and these groups can nest: a
 * chest opening wraps a claim that has its own group. Analytics events are sent after the writes
 * they describe have succeeded, because an event cannot be rolled back. Opening a chest only
 * stores a pending reward; claiming it later pays it out and deletes the record in one step.
 */
#include "data/GameData.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/GameEventLog.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

using engine::PlayerPrefs;

// Takes 64 bits so that a caller can pass a sum that no longer fits an int and still get the
// nearest allowed value instead of a wrapped one.
int64_t Clamp(const char* key, int64_t value) {
  if (const GameData::IntRange* r = GameData::RangeOf(key)) return std::clamp<int64_t>(value, r->min, r->max);
  // A key without a listed range is still held to the int limits, which keeps the casts to int in
  // Read and Write lossless.
  return std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
// A stored number, brought into its key's range.
int Read(const char* key, int defaultValue) {
  // The default is clamped as well as the stored number. The corrected value is only returned, not
  // written back.
  return static_cast<int>(Clamp(key, PlayerPrefs::GetInt(key, defaultValue)));
}
// Out-of-range input is not an error: it is stored at the nearest bound, and the result only tells
// whether the store accepted the write.
bool Write(const char* key, int64_t value) { return PlayerPrefs::SetInt(key, static_cast<int>(Clamp(key, value))); }
// Only a stored 1 counts as true; 0, 2 or -1 all read as false. The number is compared as stored,
// without the range clamp.
bool Flag(const char* key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue) == 1; }
// Read, add, write: in 64 bits and saturated at the key's range.
bool Add(const char* key, int defaultValue, int amount) {
  // A key that was never written starts from the default, so the first IncreaseHint(2) stores 5 +
  // 2 = 7. The default passed here must therefore match the one in the key's getter.
  return Write(key, int64_t{Read(key, defaultValue)} + amount);
}

// Runs `writes` in one store transaction: all of them land, or (when one fails) none.
// Inside a caller's transaction it joins that one, and a failure reaches the caller.
bool Atomically(const std::function<bool()>& writes) {
  auto& store = PlayerPrefs::Store();
  engine::PrefStore::Transaction tx(store);
  if (!writes()) {
    // The false must be passed on by an enclosing group. In OpenStarChest a failed claim makes the
    // outer lambda false too, which also undoes the reward stored just before.
    tx.Rollback();
    return false;
  }
  return tx.Commit();
}

template <size_t N>
bool IsMilestone(const std::array<int, N>& milestones, int value) {
  return std::find(milestones.begin(), milestones.end(), value) != milestones.end();
}

// Without a dispatcher the event is dropped with a warning, so tracking never changes the result
// of the save that triggered it.
void TrackGeneral(const std::string& name) {
  if (auto* tracking = TrackingManager::I())
    tracking->TrackEvent(name);
  else
    engine::Log::Warning("No analytics dispatcher; event dropped: " + name);
}

}  // namespace

// Compares the key's text, not its address. The result points into INT_RANGES and must not be
// freed; null means that the key has no range of its own.
const GameData::IntRange* GameData::RangeOf(std::string_view key) {
  for (const IntRange& r : INT_RANGES)
    if (key == r.key) return &r;
  return nullptr;
}

bool GameData::SavePoint() { return PlayerPrefs::Save(); }

// ------------------------------------------------------------------ level and failures

int GameData::GetCurrentLevel() { return Read(KEY_LEVEL, 0); }
bool GameData::SetCurrentLevel(int level) { return Write(KEY_LEVEL, level); }

bool GameData::IncreaseLevel() {
  // Both writes land together, so a new level cannot start with the failures of the previous one,
  // nor can the failures be cleared without the level moving on.
  bool ok = Atomically(
      [] { return ResetLevelFailCount() && Write(KEY_LEVEL, int64_t{GetCurrentLevel()} + 1); });
  // Runs whether or not the writes landed; the returned value reports the writes, not this save.
  SavePoint();
  return ok;
}

int GameData::GetLevelFailCount() { return Read(keyLevelFailCount, 0); }
bool GameData::SetLevelFailCount(int value) { return Write(keyLevelFailCount, value); }
bool GameData::IncreaseLevelFailCount() {
  bool ok = Add(keyLevelFailCount, 0, 1);
  SavePoint();
  return ok;
}
bool GameData::ResetLevelFailCount() { return Write(keyLevelFailCount, 0); }
int GameData::GetCurrentStartIndex() { return Read(KEY_START_INDEX, 0); }
bool GameData::IncreaseStartIndex(int amount) { return Add(KEY_START_INDEX, 0, amount); }

// ------------------------------------------------------------------ coins and boosters

int GameData::GetGem() { return Read(KEY_DIAMOND, 0); }

// The sign of the amount selects the event: -30 reports a spend of 30, while 0 or more reports a
// gain. The balance is not compared with the amount first; SpendCoins is the call that refuses a
// price above the balance.
bool GameData::IncreaseGem(int amount, const std::string& spendOnItem) {
  if (!Add(KEY_DIAMOND, 0, amount)) return false;
  if (amount < 0)  // (-INT_MIN does not fit an int: such a spend reports INT_MAX)
    GameEventLog::TrackSpendVirtualCurrency("coin", amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount,
                                            spendOnItem);
  else
    GameEventLog::TrackEarnVirtualCurrency("coin", amount);
  return true;
}

int GameData::GetHint() { return Read(KEY_HINT, 5); }
bool GameData::IncreaseHint(int amount) { return Add(KEY_HINT, 5, amount); }
int GameData::GetFreeze() { return Read(KEY_FREEZE, 5); }
bool GameData::IncreaseFreeze(int amount) { return Add(KEY_FREEZE, 5, amount); }
int GameData::GetMagnet() { return Read(KEY_MAGNET, 3); }
bool GameData::IncreaseMagnet(int amout) { return Add(KEY_MAGNET, 3, amout); }
bool GameData::SetMagnet(int amout) { return Write(KEY_MAGNET, amout); }
int GameData::GetTimeBooster() { return Read(KEY_TIME_BOOSTER, 3); }
bool GameData::IncreaseExtraTime(int amount) { return Add(KEY_TIME_BOOSTER, 3, amount); }
bool GameData::SetTimeBooster(int amount) { return Write(KEY_TIME_BOOSTER, amount); }
bool GameData::AddSpendCredits(int amount) { return Add(KEY_SPEND_CREDITS, 0, amount); }
int GameData::GetSpendCredits() { return Read(KEY_SPEND_CREDITS, 0); }
bool GameData::SetSpendCredits(int value) { return Write(KEY_SPEND_CREDITS, value); }
bool GameData::DidTrackFacebookSpendCredits() { return Flag(KEY_DID_TRACK_SPEND_CREDITS, 0); }
bool GameData::SetTrackFacebookSpendCredits() { return Write(KEY_DID_TRACK_SPEND_CREDITS, 1); }

// Takes the price and runs `alongWith` (what the coins buy) as one unit: if the callback returns
// false, the coins stay. An empty callback is allowed. A negative price or too small a balance
// returns false before anything is written. With 100 coins and a price of 30, 70 is stored.
bool GameData::SpendCoins(const CoinSpend& spend, const std::function<bool()>& alongWith) {
  if (spend.price < 0) {
    engine::Log::Error("A coin spend needs a price of 0 or more");
    return false;
  }
  int balance = GetGem();
  if (balance < spend.price) return false;
  // (Both are within 0..999999999 here, so nothing below can overflow.)
  bool reachedMilestone = false;
  bool landed = Atomically([&] {
    if (!Write(KEY_DIAMOND, balance - spend.price)) return false;
    if (alongWith && !alongWith()) return false;
    // A spend without a credits reason is complete here: it lowers the balance but does not count
    // towards the spend credits total.
    if (spend.creditsReason.empty()) return true;
    int64_t credits = int64_t{GetSpendCredits()} + spend.price;
    if (!Write(KEY_SPEND_CREDITS, credits)) return false;
    // The flag is saved in the same transaction as the total that crossed the milestone, so later
    // spends above it do not report it again.
    if (credits >= SPEND_CREDITS_MILESTONE && !DidTrackFacebookSpendCredits()) {
      if (!SetTrackFacebookSpendCredits()) return false;
      reachedMilestone = true;
    }
    return true;
  });
  // Both events wait for this check, so a spend that was rolled back is not reported.
  if (!landed) return false;
  GameEventLog::TrackSpendVirtualCurrency("coin", spend.price, spend.itemName);
  if (reachedMilestone)
    GameEventLog::LogSpendCreditsEvent(spend.creditsReason, static_cast<float>(spend.price));
  return true;
}

// The counterpart of SpendCoins: the coins and whatever `alongWith` writes land together or not at
// all. The callback is skipped when the coin write fails, and an empty one counts as success.
bool GameData::EarnCoins(int amount, const std::function<bool()>& alongWith) {
  if (amount < 0) {
    engine::Log::Error("A coin gain needs an amount of 0 or more");
    return false;
  }
  if (!Atomically([&] { return Add(KEY_DIAMOND, 0, amount) && (!alongWith || alongWith()); })) return false;
  GameEventLog::TrackEarnVirtualCurrency("coin", amount);
  return true;
}

// ------------------------------------------------------------------ chests and star multiplier

int GameData::GetStarChestProgress() { return Read(KEY_STAR_CHEST_PROGRESS, 0); }

bool GameData::IncreaseStarChestProgress(int amount) {
  // Stars beyond STAR_CHEST_MAX are dropped, not carried over to the next chest.
  return Write(KEY_STAR_CHEST_PROGRESS, std::min<int64_t>(int64_t{GetStarChestProgress()} + amount, STAR_CHEST_MAX));
}

bool GameData::ResetStarChestProgress() {
  static constexpr std::array<int, 5> kMilestones = {4, 8, 12, 16, 20};
  // The count is worked out and clamped up front so that the stored number and the one in the
  // event name agree. A stored 3 becomes 4, a milestone, and sends "ua_claim_star_chest_4"; a
  // stored 4 becomes 5 and sends nothing.
  int claims = static_cast<int>(Clamp(KEY_CLAIM_STAR_CHEST_TIME, int64_t{Read(KEY_CLAIM_STAR_CHEST_TIME, 0)} + 1));
  if (!Atomically([&] {
        return Write(KEY_STAR_CHEST_PROGRESS, 0) && Write(KEY_CLAIM_STAR_CHEST_TIME, claims);
      }))
    return false;
  if (IsMilestone(kMilestones, claims))
    TrackGeneral("ua_claim_star_chest_" + std::to_string(claims));
  return true;
}

int GameData::GetLevelChestRewardNext() { return Read(KEY_LEVEL_CHEST_REWARD, 1); }

bool GameData::OnClaimLevelChest() {
  static constexpr std::array<int, 5> kMilestones = {2, 4, 6, 8, 10};
  // Integer division finds the next reward step from the current level, not from the number of
  // claims. With an interval of 5, for example, level 9 gives 10 / 5 + 1 = 3, and levels 10 to 13
  // give 3 as well.
  int next = (GetCurrentLevel() + 1) / LEVEL_CHEST_INTERVAL + 1;
  int claims = static_cast<int>(Clamp(KEY_CLAIM_LEVEL_CHEST_TIME, int64_t{Read(KEY_CLAIM_LEVEL_CHEST_TIME, 0)} + 1));
  if (!Atomically([&] {
        return Write(KEY_LEVEL_CHEST_REWARD, next) && Write(KEY_CLAIM_LEVEL_CHEST_TIME, claims);
      }))
    return false;
  if (IsMilestone(kMilestones, claims))
    TrackGeneral("ua_claim_level_chest_" + std::to_string(claims));
  return true;
}

int GameData::GetStarMultipleCount() { return Read(KEY_STAR_MULTIPLE_COUNT, 3); }
bool GameData::IncreaseStarMultipleCount(int amount) {
  return Add(KEY_STAR_MULTIPLE_COUNT, 3, amount);
}
bool GameData::ResetStarMultipleCount() {
  return Write(KEY_STAR_MULTIPLE_COUNT, STAR_MULTIPLE_COUNT_RESET);
}

// Banks the stars and moves the multiplier count in one step. A video sets the count back to
// STAR_MULTIPLE_COUNT_RESET; otherwise it grows by 1, from 3 if it was never stored.
bool GameData::BankMultipliedStars(int stars, bool withVideo) {
  return Atomically([&] {
    return IncreaseStarChestProgress(stars) && (withVideo ? ResetStarMultipleCount() : IncreaseStarMultipleCount(1));
  });
}

// ------------------------------------------------------------------ chest rewards

namespace {
// There is a single pending slot and this overwrites it, so callers check HasPendingChestReward
// first.
bool StorePending(const ChestReward& reward) {
  return PlayerPrefs::SetString(GameData::KEY_PENDING_CHEST_REWARD, reward.Sane().ToText());
}
}  // namespace

// Refuses while an earlier reward is unclaimed, since storing a second one would replace it.
bool GameData::OpenStarChest(const ChestReward& reward) {
  if (HasPendingChestReward()) return false;
  // The reward is stored first: the claim below queues its milestone event only once
  // its own writes have landed. A chest opened is a save point.
  bool ok = Atomically([&] { return StorePending(reward) && ResetStarChestProgress(); });
  SavePoint();
  return ok;
}

bool GameData::OpenLevelChest(const ChestReward& reward) {
  if (HasPendingChestReward()) return false;
  bool ok = Atomically([&] { return StorePending(reward) && OnClaimLevelChest(); });
  SavePoint();
  return ok;
}

// True for any non-empty record, including one that cannot be parsed, so such a record blocks
// opening chests until ClaimPendingChestReward deletes it.
bool GameData::HasPendingChestReward() {
  return !PlayerPrefs::GetString(KEY_PENDING_CHEST_REWARD, "").empty();
}

// Looks without claiming: the record stays in place, even when it is unreadable and the result is
// empty.
std::optional<ChestReward> GameData::GetPendingChestReward() {
  std::string text = PlayerPrefs::GetString(KEY_PENDING_CHEST_REWARD, "");
  if (text.empty()) return std::nullopt;
  auto reward = ChestReward::FromText(text);
  if (!reward) engine::Log::Warning("PendingChestReward is incorrect format");
  return reward;
}

std::optional<ChestReward> GameData::ClaimPendingChestReward() {
  auto reward = GetPendingChestReward();
  if (!reward) {
    // An unreadable record grants nothing, and is not offered again.
    if (HasPendingChestReward()) PlayerPrefs::DeleteKey(KEY_PENDING_CHEST_REWARD);
    return std::nullopt;
  }
  const ChestReward& r = *reward;
  // EarnCoins supplies the transaction: coins, boosters and the deletion of the record land
  // together. A reward therefore cannot be paid twice, and if a write fails the record remains for
  // another claim.
  bool ok = EarnCoins(r.coins, [&] {
    return IncreaseHint(r.hint) && IncreaseFreeze(r.freeze) && IncreaseMagnet(r.magnet) &&
           IncreaseExtraTime(r.extraTime) && PlayerPrefs::DeleteKey(KEY_PENDING_CHEST_REWARD);
  });
  SavePoint();
  if (!ok) return std::nullopt;
  return reward;
}

// ------------------------------------------------------------------ flags and settings

bool GameData::IsFinishTutorial() { return Flag(KEY_FINISH_TUTORIAL, 0); }
bool GameData::FinishTutorial() { return Write(KEY_FINISH_TUTORIAL, 1); }
bool GameData::ClearTutorialData() { return Write(KEY_FINISH_TUTORIAL, 0); }
// True until FirstSplash stores 0, because the default is 1.
bool GameData::IsFirstSplash() { return Flag(KEY_FIRST_SPLASH, 1); }
bool GameData::FirstSplash() { return Write(KEY_FIRST_SPLASH, 0); }
bool GameData::IsLoginedLB() { return Flag(KEY_LOGIN_LB, 0); }
bool GameData::LoginLB() { return Write(KEY_LOGIN_LB, 1); }
bool GameData::NotLoginLB() { return Write(KEY_LOGIN_LB, 0); }
bool GameData::GetIsSound() { return Flag(KEY_SOUND, 1); }
// Despite the parameter's name, 1 turns the sound on: GetIsSound tests the stored number for 1.
bool GameData::SetIsSound(int isMute) { return Write(KEY_SOUND, isMute); }
bool GameData::GetIsVibrate() { return Flag(KEY_VIBRATE, 1); }
bool GameData::SetIsViBrate(int isVibrate) { return Write(KEY_VIBRATE, isVibrate); }
bool GameData::UsedToUseHint() { return Flag(KEY_USED_HINT, 0); }
bool GameData::SaveUsedToUsedHint() { return Write(KEY_USED_HINT, 1); }
bool GameData::UsedToUseFreeze() { return Flag(KEY_USED_FREEZE, 0); }
bool GameData::SaveUsedTouseFreeze() { return Write(KEY_USED_FREEZE, 1); }
// Stored the other way round from the question: 0, also the default, means the animation is still
// to be shown, and ShowFreezeBoosterAnim stores 1 to end that.
bool GameData::ShouldShowFreezeBoosterAnim() { return Read(KEY_FREEZE_BOOSTER_ANIM, 0) == 0; }
bool GameData::ShowFreezeBoosterAnim() { return Write(KEY_FREEZE_BOOSTER_ANIM, 1); }
bool GameData::IsOldUser() { return Flag(KEY_OLD_USER, 0); }
bool GameData::SetOldUser() { return Write(KEY_OLD_USER, 1); }
bool GameData::IsAutoFill() { return Flag(KEY_AUTO_FILL, 1); }
bool GameData::SetAutoFill(int isAutoFill) { return Write(KEY_AUTO_FILL, isAutoFill); }
bool GameData::IsLiveMode() { return Flag(KEY_LIVE_MODE, 1); }
bool GameData::SetLiveMode(int isLiveMode) { return Write(KEY_LIVE_MODE, isLiveMode); }
bool GameData::IsSharedFacebook() { return Flag(KEY_SHARED_FACEBOOK, 0); }
bool GameData::ShareFacebook() { return Write(KEY_SHARED_FACEBOOK, 1); }
bool GameData::IsShareTwitter() { return Flag(KEY_SHARED_TWITTER, 0); }
bool GameData::ShareTwitter() { return Write(KEY_SHARED_TWITTER, 1); }

// ------------------------------------------------------------------ sessions

int GameData::GetSessions() { return Read(KEY_SESSION, 0); }

bool GameData::IncreaseSession() {
  // Clamped before the write so that the session number logged is exactly the one stored.
  int n = static_cast<int>(Clamp(KEY_SESSION, int64_t{GetSessions()} + 1));
  if (!Write(KEY_SESSION, n)) return false;
  GameEventLog::LogSession(n);
  return true;
}

// ------------------------------------------------------------------ unfinished level

bool GameData::HasSaveGame() { return !GetGameData().empty(); }
std::string GameData::GetGameData() { return PlayerPrefs::GetString(KEY_GAME_DATA, ""); }
// Saving an empty text is the same as having no save, since HasSaveGame only tests for a non-empty
// one.
bool GameData::SaveGame(const std::string& gameData) {
  return PlayerPrefs::SetString(KEY_GAME_DATA, gameData);
}
bool GameData::ClearSaveGame() { return PlayerPrefs::DeleteKey(KEY_GAME_DATA); }

// The key is the pack ID followed directly by the index, so pack "A" and level 12 use "A12".
// GetSaveGame must build it the same way. These saves are separate from the single KEY_GAME_DATA
// record, and ClearSaveGame does not remove them.
bool GameData::SaveGame(const std::string& packID, int levelIndex, const std::string& gamedata) {
  return PlayerPrefs::SetString(packID + std::to_string(levelIndex), gamedata);
}

std::string GameData::GetSaveGame(const std::string& packID, int levelIndex) {
  return PlayerPrefs::GetString(packID + std::to_string(levelIndex), "");
}
