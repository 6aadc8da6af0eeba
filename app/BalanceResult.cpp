/*
 * Turns the outcome of one unit into a JSON line and back. The writer puts the unit's fields
 * first, then either the error text or the numbers of the play, depending on the result. The
 * reader follows the same split: it checks the unit and the result word, and asks for the numbers
 * only when the unit did not fail. A key renamed on one side must be renamed on the other.
 */
#include "app/BalanceResult.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using Json = nlohmann::ordered_json;

const std::set<std::string> kResults = {"cleared", "timeup", "stuck", "failed"};

// Leaves *out untouched on a missing key, a value out of range or a number written with a
// fraction: 3.0 is not an integer here.
bool ReadInt(const Json& j, const char* key, long long min, long long max, long long* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  long long v = it->get<long long>();
  if (v < min || v > max) return false;
  *out = v;
  return true;
}

// Takes integers too, so a skill written as 3 reads as 3.0.
bool ReadNumber(const Json& j, const char* key, double* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  *out = it->get<double>();
  return std::isfinite(*out);
}

bool ReadString(const Json& j, const char* key, std::string* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

}  // namespace

BalanceResult BalanceResult::Failed(const BalanceUnit& unit, std::string error) {
  BalanceResult r;
  r.unit = unit;
  r.result = "failed";
  r.error = std::move(error);
  return r;
}

// A clear with 30 s left of 120 gives 0.25 and a level that timed out gives 0. A failed unit gives
// no value at all, so it cannot be mistaken for a level played badly.
std::optional<double> BalanceResult::TimeLeftShare() const {
  if (failed() || !(levelTime > 0)) return std::nullopt;
  return cleared() ? std::clamp(timeLeft / levelTime, 0.0, 1.0) : 0.0;
}

std::string BalanceResult::ToJsonLine() const {
  Json j;
  j["config"] = unit.config;
  j["remote_config"] = unit.remoteConfig;
  j["level"] = unit.level;
  j["skill"] = unit.skill;
  j["seed"] = unit.seed;
  j["error_rate"] = unit.errorRate;
  j["result"] = result;
  if (failed()) {
    j["error"] = error;
  } else {
    j["pairs"] = pairs;
    j["level_time"] = levelTime;
    j["time_left"] = timeLeft;
    j["stars"] = stars;
    j["matches"] = matches;
    j["pairs_left"] = pairsLeft;
  }
  // Text that is not UTF-8 (a file name) is replaced rather than failing the whole line.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<BalanceResult> BalanceResult::FromJsonLine(const std::string& line, std::string* error) {
  // The last argument turns exceptions off: broken text comes back as a discarded value, which the
  // next check catches.
  Json j = Json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "not a JSON object";
    return std::nullopt;
  }
  BalanceResult r;
  long long level = 0, seed = 0;
  // The chain stops at the first field that is missing or wrong. A failed line needs its unit
  // fields as well, since they tell which unit it belongs to.
  bool ok = ReadString(j, "config", &r.unit.config) && ReadString(j, "remote_config", &r.unit.remoteConfig) &&
            ReadInt(j, "level", 1, INT32_MAX, &level) && ReadNumber(j, "skill", &r.unit.skill) &&
            ReadInt(j, "seed", 0, INT64_MAX, &seed) && ReadNumber(j, "error_rate", &r.unit.errorRate) &&
            ReadString(j, "result", &r.result) && kResults.count(r.result) &&
            (r.unit.config == BalanceUnit::kBase || r.unit.config == BalanceUnit::kCompare);
  if (!ok) {
    *error = "not a balance result line";
    return std::nullopt;
  }
  r.unit.level = static_cast<int>(level);
  r.unit.seed = static_cast<uint64_t>(seed);
  if (r.failed()) {
    // The return value is ignored on purpose of the format: a failed line without an error text is
    // still accepted, with an empty error.
    ReadString(j, "error", &r.error);
    return r;
  }
  long long pairs = 0, stars = 0, matches = 0, pairsLeft = 0;
  ok = ReadInt(j, "pairs", 0, INT32_MAX, &pairs) && ReadNumber(j, "level_time", &r.levelTime) &&
       ReadNumber(j, "time_left", &r.timeLeft) && ReadInt(j, "stars", 0, INT32_MAX, &stars) &&
       ReadInt(j, "matches", 0, INT32_MAX, &matches) && ReadInt(j, "pairs_left", 0, INT32_MAX, &pairsLeft);
  if (!ok) {
    *error = "a result line without its numbers";
    return std::nullopt;
  }
  // These casts lose nothing, because ReadInt has already held each value within 0..INT32_MAX.
  r.pairs = static_cast<int>(pairs);
  r.stars = static_cast<int>(stars);
  r.matches = static_cast<int>(matches);
  r.pairsLeft = static_cast<int>(pairsLeft);
  return r;
}
