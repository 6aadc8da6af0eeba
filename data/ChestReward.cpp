/*
 * Draws a chest's contents from a random generator, writes them as JSON and reads them back
 * corrected. FromText limits each amount by itself, then Sane restores the rule between the
 * amounts. The case isn't stored, because Sane derives it from the boosters that remain.
 */
#include "data/ChestReward.h"

#include "engine/platform/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// A stored amount as an int in 0..limit (anything else, or not a number, is 0 or the limit).
int Amount(const nlohmann::json& j, const char* key, int limit) {
  if (!j.contains(key) || !j[key].is_number()) return 0;
  // Read as a double so that the limit is applied before narrowing: a hint count of 1e12 gives 2,
  // and 1.9 gives 1.
  double v = j[key].get<double>();
  if (!(v > 0)) return 0;  // also NaN
  return v >= limit ? limit : static_cast<int>(v);
}

}  // namespace

ChestReward ChestReward::Draw(engine::RandomGenerator& random, bool isStarChest) {
  ChestReward r;
  r.isStarChest = isStarChest;
  // The upper bound is exclusive, hence the + 1 here and the 4 for cases 1 to 3. The order of the
  // draws matters: changing it changes what a given seed yields.
  r.coins = random.Range(MIN_COINS, MAX_COINS + 1);
  r.caseIndex = random.Range(1, 4);
  bool heads = random.Value() > 0.5f;
  switch (r.caseIndex) {
    case 1:
      (heads ? r.freeze : r.hint) = 1;
      (heads ? r.magnet : r.extraTime) = 1;
      break;
    case 2:
      (heads ? r.freeze : r.hint) = 2;
      break;
    default:
      (heads ? r.magnet : r.extraTime) = 2;
      break;
  }
  return r;
}

std::string ChestReward::ToText() const {
  nlohmann::ordered_json j;
  j["chest"] = isStarChest ? "star" : "level";
  j["coins"] = coins;
  j["hint"] = hint;
  j["freeze"] = freeze;
  j["magnet"] = magnet;
  j["extraTime"] = extraTime;
  return j.dump();
}

std::optional<ChestReward> ChestReward::FromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // With exceptions off, broken text gives a discarded value, which the object test below turns
  // away.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  ChestReward r;
  r.isStarChest = j.contains("chest") && j["chest"] == "star";
  r.coins = Amount(j, "coins", MAX_COINS);
  r.hint = Amount(j, "hint", MAX_OF_ONE_KIND);
  r.freeze = Amount(j, "freeze", MAX_OF_ONE_KIND);
  r.magnet = Amount(j, "magnet", MAX_OF_ONE_KIND);
  r.extraTime = Amount(j, "extraTime", MAX_OF_ONE_KIND);
  return r.Sane();
}

ChestReward ChestReward::Sane() const {
  ChestReward r = *this;
  r.coins = std::clamp(coins, MIN_COINS, MAX_COINS);
  auto clampKind = [](int v) { return std::clamp(v, 0, MAX_OF_ONE_KIND); };
  r.hint = clampKind(hint);
  r.freeze = clampKind(freeze);
  r.magnet = clampKind(magnet);
  r.extraTime = clampKind(extraTime);
  // One kind per slot: the larger one stays (a hint on a tie: the draw's "otherwise").
  if (r.freeze > r.hint) r.hint = 0; else r.freeze = 0;
  if (r.magnet > r.extraTime) r.extraTime = 0; else r.magnet = 0;
  // Hint 2 with extra time 2 fills both slots, so each drops to 1 and the case is 1. With no
  // booster left the case is 2.
  int first = r.hint + r.freeze, second = r.magnet + r.extraTime;
  if (first > 0 && second > 0) {
    r.hint = std::min(r.hint, 1);
    r.freeze = std::min(r.freeze, 1);
    r.magnet = std::min(r.magnet, 1);
    r.extraTime = std::min(r.extraTime, 1);
    r.caseIndex = 1;
  } else {
    r.caseIndex = second > 0 ? 3 : 2;
  }
  return r;
}
