/*
 * Throws seeded random remote documents, level rules and short strings at the remote config code
 * and checks that what the game reads afterwards stays in range. Generator builds the input; one
 * test puts a rule text straight into Mgr::customLevel, another sends a whole document through a
 * file, a RemoteConfigSource and OnFetchComplete. The results land in static members, so both of
 * those tests reset them to the built-in values in each round before loading, and only then run
 * the range checks. The last test compares the format checks with std::regex on the same strings.
 */
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/LevelFailSupporter.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/HeadlessWorld.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <random>
#include <regex>

using Mgr = FirebaseRemoteConfigMgr;
using Json = nlohmann::ordered_json;

namespace {

// Bounded, seeded: the same inputs on every run. More iterations with
// TWINFALL_FUZZ_ITERATIONS for a longer soak.
int Iterations(int fallback) {
  // atoi reads text that is not a number as 0, and the lower bound of 1 still gives one round:
  // "abc", "0" and "-5" all run once.
  if (const char* v = std::getenv("TWINFALL_FUZZ_ITERATIONS")) return std::max(1, std::atoi(v));
  return fallback;
}

// All draws share one engine, so adding, removing or reordering a draw shifts the inputs that
// follow it for the same seed. Standard libraries may also implement uniform_int_distribution
// differently, so a seed's inputs can differ between them.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }

  std::string Text(const std::string& alphabet, int maxLength) {
    std::string s;
    int n = Int(0, maxLength);
    for (int i = 0; i < n; ++i)
      s += alphabet[static_cast<size_t>(Int(0, static_cast<int>(alphabet.size()) - 1))];
    return s;
  }

  std::string Key() {
    static const std::vector<std::string> fixed = {"odd",  "even",   "hard", "level", "count",
                                                   "time", "upto30", "%",    "from",  "to",
                                                   "",     "FROM",   "%-3",  "%0",    "to-1"};
    switch (Int(0, 5)) {
      case 0:
        return Pick(fixed);
      case 1:
        return std::to_string(Int(-5, 60));
      case 2:
        return "%" + std::to_string(Int(-3, 12));
      case 3:
        return "from" + std::to_string(Int(-5, 60));
      case 4:
        return "to" + std::to_string(Int(-5, 60));
      default:
        return Text("0123456789%fromtTOodevnhar -+", 8);
    }
  }

  Json Number() {
    switch (Int(0, 6)) {
      case 0:
        return Int(-200, 400);
      case 1:
        return Int(-4, 4) + 0.5;
      case 2:
        return INT_MAX;
      case 3:
        // Widened before the multiplication, which would overflow int; with a 32-bit int the
        // result is 17179869176, too large for an int to hold.
        return static_cast<long long>(INT_MAX) * 8;
      case 4:
        return 1e300;
      case 5:
        return -0.0;
      default:
        return Int(0, 130);
    }
  }

  Json List() {
    switch (Int(0, 6)) {
      case 0:
        return Number();
      case 1: {
        Json a = Json::array();
        for (int i = Int(0, 5); i > 0; --i)
          a.push_back(Chance(80) ? Number() : Json(Text("ab,1", 3)));
        return a;
      }
      case 2:
        return Text("0123456789,;/?:\"!@#$%^&*(){}[]|\\ .-+eE", 24);
      case 3:
        return Chance(50) ? Json(true) : Json(nullptr);
      case 4:
        return Json::parse("[[1,[2,[3]]],4]");
      case 5:
        return Json{{"x", Number()}};
      default:
        return std::to_string(Int(1, 120)) + ";" + std::to_string(Int(1, 600));
    }
  }

  // Recursion ends because a node at depth 6 gets no children, which makes at most seven levels.
  // Key can repeat itself or return "count" or "time"; the later value then replaces the earlier
  // one, so a node may hold fewer entries than were drawn.
  Json Node(int depth) {
    Json node = Json::object();
    if (Chance(85)) node["count"] = List();
    if (Chance(85)) node["time"] = List();
    int children = depth > 5 ? 0 : Int(0, 3);
    for (int i = 0; i < children; ++i) node[Key()] = Chance(90) ? Node(depth + 1) : Number();
    return node;
  }

  std::string RuleText() {
    Json doc{{Chance(95) ? "level" : Key(), Node(0)}};
    if (Chance(20)) doc["other"] = List();
    std::string text = doc.dump();
    if (Chance(15)) {  // damage it: the reader must refuse, never crash
      // Text with a limit of 1 is empty about half the time, and c_str()[0] is then the
      // terminating zero, so the damage includes zero bytes as well as stray characters.
      for (int i = Int(1, 4); i > 0 && !text.empty(); --i)
        text[static_cast<size_t>(Int(0, static_cast<int>(text.size()) - 1))] =
            Text("{}[]\",:x0", 1).c_str()[0];
    }
    if (Chance(5))
      text = text.substr(0, static_cast<size_t>(Int(0, static_cast<int>(text.size()))));
    return text;
  }

  std::string ParameterText() {
    switch (Int(0, 4)) {
      case 0:
        return Text("0123456789|,", 14);
      case 1:
        return Text("0123456789|,;- x\n", 20);
      case 2:
        return std::to_string(Int(0, 3)) + "|" + std::to_string(Int(0, 99)) + "|" +
               std::to_string(Int(0, 1));
      case 3:
        return std::to_string(Int(0, 40)) + "," + std::to_string(Int(0, 40));
      default: {
        std::string s;  // long texts: the checks must not recurse per character
        // Five characters a turn, so up to 100,000; about half of these texts end in a complete
        // "4,5" pair, the others in a trailing bar.
        for (int i = Int(1, 20000); i > 0; --i) s += "12,3|";
        return Chance(50) ? s + "4,5" : s;
      }
    }
  }

 private:
  std::mt19937 rng_;
};

// An ASSERT in a helper returns from the helper only, so the callers look at HasFatalFailure to
// stop their loop. The label carries the input, or the start of it, to trace a failure to its
// round.
void ExpectValuesInRange(const std::string& label) {
  ASSERT_GE(Mgr::minLevelFailCount, 1) << label;
  ASSERT_GE(Mgr::bonusTime, 0) << label;
  ASSERT_GE(Mgr::enableSkip, 0) << label;
  ASSERT_GE(Mgr::loopObjectInLevel, 0) << label;
  ASSERT_TRUE(Mgr::optionLimitVideoContinue >= 0 && Mgr::optionLimitVideoContinue <= 2) << label;
  ASSERT_TRUE(std::isfinite(Mgr::percentTimeLevel) && Mgr::percentTimeLevel > 0) << label;
  ASSERT_TRUE(std::isfinite(Mgr::minTimeMatchObject) && Mgr::minTimeMatchObject >= 0) << label;
  ASSERT_GE(Mgr::coinToContinue, 0) << label;
  ASSERT_GE(Mgr::AdBreakTime, 0) << label;
  ASSERT_GE(Mgr::AdInterTime, 0) << label;
  for (const auto& row : LevelFailSupporter::SupportLevelFailDatas) {
    ASSERT_GE(row.ObjectRemain, 0) << label;
    ASSERT_GE(row.ObjectToSubtract, 0) << label;
  }
}

void ExpectLevelsInRange(Generator& g, const std::string& label) {
  for (int i = 0; i < 40; ++i) {
    // Levels 1 to 30 are all checked, then ten drawn from 31 to 100000. Those draws use the same
    // generator and so belong to the seeded sequence.
    int index = i < 30 ? i + 1 : g.Int(31, 100000);
    int pairs = LevelHelper::GetObjectCountByLevel(index);
    float time = LevelHelper::GetTimeByLevel(index);
    ASSERT_TRUE(pairs >= 1 && pairs <= Constant::MAX_LEVEL_OBJECT_COUNT)
        << label << " @" << index << ": " << pairs;
    ASSERT_TRUE(std::isfinite(time) && time > 0 && time <= LevelHelper::MAX_LEVEL_SECONDS)
        << label << " @" << index << ": " << time;
    ASSERT_GE(LevelHelper::GetBonusTime(), 0) << label;
    ASSERT_LE(LevelHelper::GetBonusTime(), LevelHelper::MAX_BONUS_SECONDS) << label;
  }
}

class RemoteParameterFuzz : public ::testing::Test {
 protected:
  RemoteParameterFuzz() {
    engine::Log::SetEnabled(false);
    prefs_ = engine::PrefStore::Open(":memory:");
    engine::PlayerPrefs::SetStore(prefs_.get());
    Mgr::ResetToBuiltInDefaults();
  }
  ~RemoteParameterFuzz() override {
    Mgr::SetSource(nullptr);
    Mgr::ResetToBuiltInDefaults();
    // This body runs before the members are destroyed, so the static store pointer is cleared
    // while prefs_ still exists.
    engine::PlayerPrefs::SetStore(nullptr);
  }
  void Apply(const Json& doc) {
    std::string path = dir_.path() + "/remote.json";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the source reads it.
    std::ofstream(path, std::ios::trunc)
        << doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    RemoteConfigSource::Options o;
    o.localFile = path;
    // Three parameter texts of about 100,000 characters each fit under 1 MiB; together they would
    // exceed 256 KiB.
    o.maxBytes = 1 << 20;
    auto source = std::make_shared<RemoteConfigSource>(o, nullptr);
    Mgr::SetSource(source);
    source->SetDefaults(Mgr::InAppDefaults());
    Mgr::OnFetchComplete(source->FetchBlocking(0));
  }
  testing_support::TempDir dir_;
  std::unique_ptr<engine::PrefStore> prefs_;
};

TEST_F(RemoteParameterFuzz, RuleTextsNeverCrashOrLeaveTheField) {
  Generator g(20240611);
  const int n = Iterations(1500);
  for (int i = 0; i < n; ++i) {
    std::string text = g.RuleText();
    Mgr::ResetToBuiltInDefaults();
    // Set directly, without a file or a JSON document around it, so a damaged text reaches
    // LoadLevelData exactly as generated.
    Mgr::customLevel = text;
    Mgr::LoadLevelData();
    engine::PlayerPrefs::SetInt("levelFailCount", g.Int(0, 50));
    ExpectLevelsInRange(g, "rules #" + std::to_string(i) + " " + text);
    if (HasFatalFailure()) return;
  }
}

TEST_F(RemoteParameterFuzz, StringParametersNeverCrashOrBreakTheirRanges) {
  Generator g(7);
  const int n = Iterations(400);
  const char* keys[] = {"OptionLevelFail", "RepeatObject", "SupportRestartTimeUp"};
  for (int i = 0; i < n; ++i) {
    // Starts as null and turns into an object at the first key; a round that draws no key writes
    // the text null to the file.
    Json doc;
    for (const char* key : keys)
      if (g.Chance(70)) doc[key] = g.ParameterText();
    if (g.Chance(30)) doc["OptionLimitVideoContinue"] = g.Number();
    if (g.Chance(30)) doc["PercentTimeLevel"] = g.Number();
    if (g.Chance(30)) doc["MinTimeMatchObject"] = g.Number();
    if (g.Chance(30)) doc["CoinToContinue"] = g.Number();
    if (g.Chance(30))
      doc["TimeBetween2IntersGameplay"] = g.Chance(50) ? g.Number() : Json(g.Text("12x-", 4));
    if (g.Chance(20)) doc["CustomLevel"] = g.RuleText();
    Mgr::ResetToBuiltInDefaults();
    Apply(doc);
    std::string label = "document #" + std::to_string(i) + " " + doc.dump().substr(0, 300);
    ExpectValuesInRange(label);
    ExpectLevelsInRange(g, label);
    for (int objects : {0, 21, 41, 1000, INT_MAX})
      ASSERT_GE(LevelFailSupporter::GetObjectWillSubtract(objects), 0);
    if (HasFatalFailure()) return;
  }
}

// The hand-written format checks accept exactly what the documented patterns accept.
TEST_F(RemoteParameterFuzz, FormatChecksAgreeWithTheirPatterns) {
  const std::regex optionLevelFail(Mgr::regexPatternOptionLevelFail);
  const std::regex repeatObject(Mgr::regexPatternRepeatObject);
  const std::regex supportRestart(Mgr::regexPatternSupportRestartTimeUp);
  Generator g(99);
  for (int i = 0; i < Iterations(20000); ++i) {
    // About 40% of the strings use only digits and separators, 30% add characters such as a
    // newline, and 30% are parameter texts. Those are cut to 40 characters because
    // std::regex_match can recurse with the length of its input and exhaust the stack.
    std::string s = g.Chance(40)   ? g.Text("0123456789|,", 12)
                    : g.Chance(50) ? g.Text("01|,;x \n", 8)
                                   : g.ParameterText().substr(0, 40);
    ASSERT_EQ(Mgr::IsValidOptionLevelFail(s), std::regex_match(s, optionLevelFail))
        << "[" << s << "]";
    ASSERT_EQ(Mgr::IsValidRepeatObject(s), std::regex_match(s, repeatObject)) << "[" << s << "]";
    ASSERT_EQ(Mgr::IsValidSupportRestartTimeUp(s), std::regex_match(s, supportRestart))
        << "[" << s << "]";
  }
}

}  // namespace
