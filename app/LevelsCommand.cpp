/*
 * Prints one line per level of a range, as a table or as JSON, from the choices LevelHelper makes.
 * The command reads the range, loads the remote parameters, swaps the preference store for a
 * scratch one that holds the fail count, and turns each level into a Row for one of two printers.
 * The parameters and the fail count must be set before the first level is evaluated, and the
 * player's store put back before the scratch one is destroyed.
 */
#include "app/LevelsCommand.h"

#include "app/CommandLine.h"
#include "app/ConfigCommand.h"
#include "core/CustomLevel.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr long long kDefaultFrom = 1;
constexpr long long kDefaultTo = 30;

const char* DifficultyName(LevelDifficulty d) {
  switch (d) {
    case LevelDifficulty::Easy:
      return "Easy";
    case LevelDifficulty::Medium:
      return "Medium";
    case LevelDifficulty::Hard:
      return "Hard";
  }
  return "?";
}

// The shortest text that reads back as the same float: the clock's own value.
std::string FloatText(float f) {
  // The shortest form of any float fits in 32 characters, so the error code is not tested.
  char buffer[32];
  auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  return std::string(buffer, p);
}

struct Row {
  int number;
  LevelDifficulty difficulty;
  int pairs;
  float time;
  int bonus;
  std::string rule;
};

Row Evaluate(int number) {
  // Users count levels from 1, LevelHelper from 0: level 5 is looked up as index 4.
  const int index = number - 1;
  Row row{number, LevelHelper::GetLevelDifficulty(index), 0, 0, 0, "tutorial"};
  // The first level is the guided tutorial: its own layout, no clock.
  if (index == 0) return row;
  auto count = LevelHelper::ChooseObjectCount(index);
  auto time = LevelHelper::ChooseTime(index);
  row.pairs = count.pairs;
  row.time = time.seconds;
  row.bonus = LevelHelper::GetBonusTime();
  // The rule that chose the pairs comes first, else the one that chose the time. When only one of
  // them exists, the suffix added below says which value it decided: a rule for the clock alone
  // ends in " (time)".
  const CustomLevel* rule = count.rule ? count.rule : time.rule;
  if (!rule || !FirebaseRemoteConfigMgr::CustomLevelData) {
    row.rule = "default";
  } else {
    row.rule = FirebaseRemoteConfigMgr::CustomLevelData->GetCustomLevelPath(number);
    if (!count.rule) row.rule += " (time)";
    if (!time.rule) row.rule += " (pairs)";
  }
  return row;
}

void PrintJson(const Row& r) {
  nlohmann::ordered_json line;
  line["level"] = r.number;
  line["difficulty"] = DifficultyName(r.difficulty);
  line["pairs"] = r.pairs;
  // Through its shortest text, so the number printed is the float the clock gets.
  std::string text = FloatText(r.time);
  // Widening the float directly would print 0.1f as 0.10000000149011612; parsing its text "0.1" as
  // a double prints 0.1.
  double time = 0;
  std::from_chars(text.data(), text.data() + text.size(), time);
  line["time"] = time;
  line["bonus"] = r.bonus;
  line["rule"] = r.rule;
  std::printf("%s\n", line.dump().c_str());
}

void PrintText(const Row& r) {
  std::printf("%6d  %-10s %5d  %9s  %5d  %s\n", r.number, DifficultyName(r.difficulty), r.pairs,
              FloatText(r.time).c_str(), r.bonus, r.rule.c_str());
}

bool ReadRange(const CommandLine& cl, long long* from, long long* to, long long* fails,
               std::string* error) {
  // The highest number is one above the highest index. Without --to the range ends at 30 or at
  // --from, whichever is larger: --from 50 alone shows just level 50.
  const long long maxNumber = GameData::MAX_LEVEL_INDEX + 1;
  *from = cl.IntegerIn("--from", 1, maxNumber, error).value_or(kDefaultFrom);
  *to = cl.IntegerIn("--to", 1, maxNumber, error).value_or(std::max(*from, kDefaultTo));
  *fails = cl.IntegerIn("--fails", 0, 1000000, error).value_or(0);
  // Checked only when the options were read without error, so an earlier message is not
  // overwritten.
  if (error->empty() && *to < *from) *error = "--to must not be below --from";
  return error->empty();
}

}  // namespace

int RunLevelsCommand(const CommandLine& cl) {
  long long from = 0, to = 0, fails = 0;
  std::string error;
  if (!ReadRange(cl, &from, &to, &fails, &error)) {
    std::fprintf(stderr, "twinfall levels: %s\n", error.c_str());
    return 2;
  }
  engine::Log::SetEnabled(false);
  if (!LoadRemoteConfigForTools(cl, cl.ValueOr("--remote-config", ""), &error)) {
    std::fprintf(stderr, "twinfall levels: %s\n", error.c_str());
    return 2;
  }
  // The fail streak lives in a scratch store, so the preview never touches the player's.
  engine::PrefStore* previous = &engine::PlayerPrefs::Store();
  auto scratch = engine::PrefStore::Open(":memory:");
  engine::PlayerPrefs::SetStore(scratch.get());
  // Has to follow the swap, or the count would be written to the player's own store.
  GameData::SetLevelFailCount(static_cast<int>(fails));

  bool json = cl.Has("--json");
  if (!json)
    std::printf("%6s  %-10s %5s  %9s  %5s  %s\n", "level", "difficulty", "pairs", "time", "bonus",
                "rule");
  for (long long n = from; n <= to; ++n) {
    Row row = Evaluate(static_cast<int>(n));
    json ? PrintJson(row) : PrintText(row);
  }
  // The scratch store dies when this function returns, so the global must stop pointing at it
  // first. The error returns above come before the swap and have nothing to restore.
  engine::PlayerPrefs::SetStore(previous);
  return 0;
}
