/*
 * Reads the remote parameters into static fields, refuses values the game can't use and derives
 * further settings from the rest. Init hands the source its defaults and starts a fetch, whose end
 * calls OnFetchComplete: activate, ReadValues, UpdatePara, then isFinish. Each key has a reader
 * that opens a report, checks the value, stores it or refuses it, and notes the value then in
 * force. Packed texts are stored whole and taken apart later in UpdatePara, so the readers check
 * their numbers beforehand. A failed fetch takes the same path without the activation.
 */
#include "data/FirebaseRemoteConfigMgr.h"

#include "core/Constant.h"
#include "core/LevelFailSupporter.h"
#include "core/LevelHelper.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

using Mgr = FirebaseRemoteConfigMgr;
using Report = FirebaseRemoteConfigMgr::KeyReport;
using Source = RemoteConfigSource;

// Stricter than a number parser: an empty text, a sign or a space makes it false, so "-1" and " 5"
// are refused.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The parts are views into the text, which must outlive them. Empty parts are kept: "1||2" gives
// three, and an empty text gives one empty part, so parts[0] exists.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the end so that the last part, which no separator follows, is added too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// "\d+,\d+"
bool IsDigitPair(std::string_view s) {
  auto parts = Split(s, ',');
  return parts.size() == 2 && AllDigits(parts[0]) && AllDigits(parts[1]);
}

// The whole text must be the number. On failure *out may already be changed: "12a" writes 12 and
// returns false, so the result has to be checked before the value is used.
bool ParseInt32(std::string_view s, int* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A part that is not a 32-bit number stores 0, as the derived values always have.
int PartOrZero(const std::vector<std::string_view>& parts, size_t i) {
  int v = 0;
  if (i >= parts.size() || !ParseInt32(parts[i], &v)) return 0;
  return v;
}

// Gives the shortest text that reads back as the same float. to_chars writes no terminating zero,
// so the string is built from the end pointer.
std::string FloatText(float f) {
  char buffer[32];
  auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  return std::string(buffer, p);
}

std::string BoolText(bool b) { return b ? "true" : "false"; }

// Bookkeeping for one key: where its value came from, or why it was refused.
class KeyReader {
 public:
  KeyReader(const Source& source, std::vector<Report>& reports)
      : source_(source), reports_(reports) {}

  // The reference points into the vector and holds only until the next Begin, which may move the
  // reports. A reader therefore finishes its report before another key is begun.
  Report& Begin(const char* key) {
    Report r;
    r.key = key;
    r.status = source_.SourceOf(key) == Source::ValueSource::Remote ? Report::Status::Remote
                                                                    : Report::Status::Default;
    reports_.push_back(std::move(r));
    return reports_.back();
  }
  // Logs the fixed rejection line and marks the report; the caller keeps the old value.
  static void Reject(Report& r, const std::string& logLine, std::string reason) {
    engine::Log::Error(logLine);
    r.status = Report::Status::Rejected;
    r.reason = std::move(reason);
  }
  // For a value the source couldn't deliver in the type asked for. Readers tell this by a problem
  // text that is no longer empty.
  static void Unreadable(Report& r, const std::string& problem) {
    Reject(r, std::string(r.key) + ": " + problem + ", the previous value stays", problem);
  }
  const Source& source() const { return source_; }

 private:
  // Both members are references, so the source and the report list must outlive the reader.
  const Source& source_;
  std::vector<Report>& reports_;
};

void ReadBool(KeyReader& in, const char* key, bool* field) {
  Report& r = in.Begin(key);
  std::string problem;
  bool v = in.source().GetBoolean(key, &problem);
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else {
    *field = v;
  }
  // Taken from the field after the decision, so a refused key reports the value that stays in
  // force, not the one that came in. The other readers end the same way.
  r.value = BoolText(*field);
}

// Interstitial intervals: whole seconds, never negative.
void ReadInterval(KeyReader& in, const char* key, float* field) {
  // The check runs on the 64-bit number before it becomes a float. There is no upper limit, and 0
  // is accepted.
  Report& r = in.Begin(key);
  std::string problem;
  int64_t v = in.source().GetLong(key, &problem);
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (v < 0) {
    KeyReader::Reject(r, std::string(key) + ": " + std::to_string(v) + " is incorrect format",
                      "negative interval");
  } else {
    *field = static_cast<float>(v);
  }
  r.value = FloatText(*field);
}

// A price: not negative, and a 32-bit number (truncating 2^32 + 1 would make it 1).
void ReadCoinToContinue(KeyReader& in) {
  const char* key = Mgr::COIN_TO_CONTINUE;
  Report& r = in.Begin(key);
  std::string problem;
  int64_t v = in.source().GetLong(key, &problem);
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (v < 0 || v > std::numeric_limits<int>::max()) {
    KeyReader::Reject(r, std::string(key) + ": " + std::to_string(v) + " is incorrect format",
                      "not a price from 0 to 2147483647");
  } else {
    Mgr::coinToContinue = static_cast<int>(v);
  }
  r.value = std::to_string(Mgr::coinToContinue);
}

// Seconds per pair: a finite time, not negative.
void ReadMinTimeMatchObject(KeyReader& in) {
  const char* key = Mgr::MIN_TIME_MATCH_OBJECT;
  Report& r = in.Begin(key);
  std::string problem;
  // Narrowed before the checks, so a double too large for a float arrives as infinity and is
  // refused below.
  float v = static_cast<float>(in.source().GetDouble(key, &problem));
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (!std::isfinite(v) || v < 0 || v > Mgr::MAX_MIN_TIME_MATCH_OBJECT) {
    KeyReader::Reject(r, std::string(key) + ": " + FloatText(v) + " is incorrect format",
                      "not a time from 0 to " + FloatText(Mgr::MAX_MIN_TIME_MATCH_OBJECT) + " s per pair");
  } else {
    Mgr::minTimeMatchObject = v;
  }
  r.value = FloatText(Mgr::minTimeMatchObject);
}

// Outside 0..2 becomes 0, judged on the full value before any narrowing.
void ReadOptionLimitVideoContinue(KeyReader& in) {
  const char* key = Mgr::OPTION_LIMIT_VIDEO_CONTINUE;
  Report& r = in.Begin(key);
  std::string problem;
  // The one reader that changes its field on a refusal: 3 or -1 stores 0 and is still reported as
  // rejected. An unreadable value leaves the field alone, as elsewhere.
  int64_t v = in.source().GetLong(key, &problem);
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (v < 0 || v > 2) {
    Mgr::optionLimitVideoContinue = 0;
    KeyReader::Reject(r,
                      std::string(key) + ": " + std::to_string(v) + " is out of range, 0 is used",
                      "outside 0..2, 0 is used");
  } else {
    Mgr::optionLimitVideoContinue = static_cast<int>(v);
  }
  r.value = std::to_string(Mgr::optionLimitVideoContinue);
}

// Stored only when greater than 0 (and finite as a float).
void ReadPercentTimeLevel(KeyReader& in) {
  const char* key = Mgr::PERCENT_TIME_LEVEL;
  Report& r = in.Begin(key);
  std::string problem;
  // A positive number too small for a float becomes 0 here and is refused with the rest. Writing
  // the test as !(v > 0) catches NaN as well.
  float v = static_cast<float>(in.source().GetDouble(key, &problem));
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (!(v > 0) || !std::isfinite(v) || v > Mgr::MAX_PERCENT_TIME_LEVEL) {
    KeyReader::Reject(r, std::string(key) + ": " + FloatText(v) + " is incorrect format",
                      "not greater than 0 and at most " + FloatText(Mgr::MAX_PERCENT_TIME_LEVEL));
  } else {
    Mgr::percentTimeLevel = v;
  }
  r.value = FloatText(Mgr::percentTimeLevel);
}

// The first field divides the fail counter: besides the format it must fit in 32 bits.
void ReadOptionLevelFail(KeyReader& in) {
  Report& r = in.Begin(Mgr::OPTION_LEVEL_FAIL);
  std::string problem;
  std::string v = in.source().GetString(Mgr::OPTION_LEVEL_FAIL, &problem);
  // The numbers serve only as a check. The field keeps the text, and UpdatePara parses it again.
  int minCount = 0, bonus = 0, skip = 0;
  bool valid = problem.empty() && Mgr::IsValidOptionLevelFail(v);
  if (valid) {
    // The format test comes first because it guarantees the three parts indexed here. It lets
    // "1|4000000000|0" through, which ParseInt32 then refuses as too large for 32 bits.
    auto parts = Split(v, '|');
    valid = ParseInt32(parts[0], &minCount) && ParseInt32(parts[1], &bonus) && ParseInt32(parts[2], &skip) &&
            minCount <= Mgr::MAX_MIN_LEVEL_FAIL_COUNT && bonus <= Mgr::MAX_FAIL_BONUS_SECONDS;
  }
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (!valid) {
    KeyReader::Reject(r, "level fail option: " + v + " is incorrect format",
                      "not \"minFails|bonusSeconds|skip\" with minFails from 1 to " +
                          std::to_string(Mgr::MAX_MIN_LEVEL_FAIL_COUNT) + " and bonusSeconds at most " +
                          std::to_string(Mgr::MAX_FAIL_BONUS_SECONDS));
  } else {
    Mgr::optionLevelFail = v;
  }
  r.value = Mgr::optionLevelFail;
}

void ReadRepeatObject(KeyReader& in) {
  Report& r = in.Begin(Mgr::REPEAT_OBJECT);
  std::string problem;
  std::string v = in.source().GetString(Mgr::REPEAT_OBJECT, &problem);
  // The order of the tests in the next branch matters: IsValidRepeatObject proves there are two
  // parts before either is indexed. The first number may be anything that fits, so "5,3" is
  // stored, though UpdatePara takes only 1 as enabled.
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (int enabled = 0, loops = 0; !Mgr::IsValidRepeatObject(v) || !ParseInt32(Split(v, ',')[0], &enabled) ||
                                         !ParseInt32(Split(v, ',')[1], &loops) ||
                                         loops > Mgr::MAX_LOOP_OBJECT_IN_LEVEL) {
    KeyReader::Reject(r, "Repeat object: " + v + " is incorrect format",
                      "not \"enabled,loopCount\" with loopCount at most " +
                          std::to_string(Mgr::MAX_LOOP_OBJECT_IN_LEVEL));
  } else {
    Mgr::repeatObject = v;
  }
  r.value = Mgr::repeatObject;
}

// Stored as read; LoadLevelData decides what of it is usable.
void ReadCustomLevel(KeyReader& in) {
  Report& r = in.Begin(Mgr::CUSTOM_LEVEL);
  std::string problem;
  std::string v = in.source().GetString(Mgr::CUSTOM_LEVEL, &problem);
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else {
    Mgr::customLevel = v;
  }
  r.value = Mgr::customLevel;
}

// Besides the format, every number must fit in 32 bits, or the relief table would lose rows.
void ReadSupportRestartTimeUp(KeyReader& in) {
  Report& r = in.Begin(Mgr::SUPPORT_RESTART_TIME_UP);
  std::string problem;
  std::string v = in.source().GetString(Mgr::SUPPORT_RESTART_TIME_UP, &problem);
  bool valid = problem.empty() && Mgr::IsValidSupportRestartTimeUp(v);
  // A text that has already failed is replaced by an empty list, so the loop is skipped. Once one
  // number fails, valid stays false for the remaining ones.
  for (auto row : valid ? Split(v, '|') : std::vector<std::string_view>{})
    for (auto n : Split(row, ',')) {
      int ignored = 0;
      valid = valid && ParseInt32(n, &ignored);
    }
  if (!problem.empty()) {
    KeyReader::Unreadable(r, problem);
  } else if (!valid) {
    KeyReader::Reject(r, "SupportRestartTimeUp: " + v + " is incorrect format",
                      "not \"objects,pairs|objects,pairs...\"");
  } else {
    Mgr::SupportRestartTimeUp = v;
  }
  r.value = Mgr::SupportRestartTimeUp;
}

// Times and pair counts a level cannot have: the level rules use the limit instead.
void ReportRulesBeyondLimits(const CustomLevel& node, const std::string& path, std::vector<std::string>* problems) {
  // Only adds messages and leaves the node as it is.
  for (int t : node.ArrayTimes)
    if (t > LevelHelper::MAX_LEVEL_SECONDS)
      problems->push_back(path + ": time " + std::to_string(t) + " is above " +
                          std::to_string(static_cast<int>(LevelHelper::MAX_LEVEL_SECONDS)) + " s, which is used");
  for (int c : node.ObjectCounts)
    if (c > Constant::MAX_LEVEL_OBJECT_COUNT)
      problems->push_back(path + ": count " + std::to_string(c) + " is above " +
                          std::to_string(Constant::MAX_LEVEL_OBJECT_COUNT) + " pairs, which is used");
  // Children are visited with their key added to the path, so a message names the place in the
  // tree, such as "level/" followed by the child's key. Null children are skipped.
  for (const auto& child : node.subCustomLevels)
    if (child) ReportRulesBeyondLimits(*child, path + "/" + child->dataKey, problems);
}

}  // namespace

void FirebaseRemoteConfigMgr::SetSource(std::shared_ptr<RemoteConfigSource> source) {
  source_ = std::move(source);
}

// Null until SetSource has been given a source. The pointer is borrowed: source_ keeps the
// ownership, and a later SetSource can end the object's life.
RemoteConfigSource* FirebaseRemoteConfigMgr::Source() { return source_.get(); }

void FirebaseRemoteConfigMgr::Awake() { StartCoroutine(WaitUntilFirebaseInitialized()); }

engine::Routine FirebaseRemoteConfigMgr::WaitUntilFirebaseInitialized() {
  engine::Log::Info("FirebaseRemoteConfigMgr: waiting for the configuration service");
  // Holds Init back until the singleton can be reached.
  co_await engine::WaitUntil([] { return HasInstance(); });
  Init();
}

std::map<std::string, RemoteConfigSource::Value> FirebaseRemoteConfigMgr::InAppDefaults() {
  // The defaults are the fields' present values, so the built-in numbers needn't be written twice.
  // Called after a read, this would hand over the values read. The custom level has no entry here.
  return {
      {TIME_BETWEEN_2_INTERS_GAMEPLAY, static_cast<double>(AdBreakTime)},
      {TIME_BETWEEN_2_INTERS_GENERAL, static_cast<double>(AdInterTime)},
      {COIN_TO_CONTINUE, int64_t{coinToContinue}},
      {CONTINUE_WITH_TWO_OPTION, continueWithTwoOption},
      {MIN_TIME_MATCH_OBJECT, static_cast<double>(minTimeMatchObject)},
      {ENABLE_COLLECTION, enableCollection},
      {OPTION_LEVEL_FAIL, optionLevelFail},
      {OPTION_LIMIT_VIDEO_CONTINUE, int64_t{optionLimitVideoContinue}},
      {REPEAT_OBJECT, repeatObject},
      {PERCENT_TIME_LEVEL, static_cast<double>(percentTimeLevel)},
      {SUPPORT_RESTART_TIME_UP, SupportRestartTimeUp},
  };
}

void FirebaseRemoteConfigMgr::Init() {
  RemoteConfigSource* source = Source();
  // Without a source no fetch starts, so isFinish isn't set from here.
  if (!source) return;
  // Set before the fetch, so that a key the server doesn't send already has a value when the
  // readers ask for it.
  source->SetDefaults(InAppDefaults());
  engine::Log::Info("FirebaseRemoteConfigMgr: fetching the remote parameters");
  // Cache expiry 0: always ask the server.
  source->FetchAsync(0, [](bool success) { OnFetchComplete(success); });
}

std::vector<FirebaseRemoteConfigMgr::KeyReport> FirebaseRemoteConfigMgr::OnFetchComplete(
    bool success) {
  RemoteConfigSource* source = Source();
  std::vector<KeyReport> reports;
  if (!success) {
    engine::Log::Warning("Load Config Failed.");
  } else {
    engine::Log::Warning("Load Config Completed.");
    // Fetched values take effect only once activated, so this must come before ReadValues.
    if (source) source->Activate();
  }
  // Also runs after a failed fetch: the source then answers with its defaults or with what was
  // activated earlier.
  if (source) {
    engine::Log::Info("Remote config values: " + std::to_string(source->ValueCount()));
    reports = ReadValues(*source);
  }
  // Runs even without a source, so the derived settings still come from the texts in the fields.
  UpdatePara();
  // Raised after the derived settings are in place, so code that waits for it finds them ready.
  isFinish = true;
  LogValues();
  return reports;
}

std::vector<FirebaseRemoteConfigMgr::KeyReport> FirebaseRemoteConfigMgr::ReadValues(
    const RemoteConfigSource& source) {
  // Keys are handled one by one, and a refusal doesn't stop the others. The reports come back in
  // the order of the calls below.
  std::vector<Report> reports;
  KeyReader in(source, reports);
  ReadBool(in, CONTINUE_WITH_TWO_OPTION, &continueWithTwoOption);
  ReadInterval(in, TIME_BETWEEN_2_INTERS_GAMEPLAY, &AdBreakTime);
  ReadInterval(in, TIME_BETWEEN_2_INTERS_GENERAL, &AdInterTime);
  ReadCoinToContinue(in);
  ReadMinTimeMatchObject(in);
  ReadBool(in, ENABLE_COLLECTION, &enableCollection);
  ReadOptionLimitVideoContinue(in);
  ReadPercentTimeLevel(in);
  ReadOptionLevelFail(in);
  ReadRepeatObject(in);
  ReadCustomLevel(in);
  ReadSupportRestartTimeUp(in);
  return reports;
}

void FirebaseRemoteConfigMgr::UpdatePara() {
  // "2|30|1" becomes a minimum of 2 fails, a bonus of 30 and a skip value of 1.
  auto fail = Split(optionLevelFail, '|');
  // The minimum fail count divides the fail counter: never below 1.
  minLevelFailCount = std::max(1, PartOrZero(fail, 0));
  bonusTime = PartOrZero(fail, 1);
  enableSkip = PartOrZero(fail, 2);
  engine::Log::Info("minLevelFailCount: " + std::to_string(minLevelFailCount));
  engine::Log::Info("bonusTime: " + std::to_string(bonusTime));
  engine::Log::Info("enableSkip: " + std::to_string(enableSkip));

  auto repeat = Split(repeatObject, ',');
  // Exactly 1 switches the repeat on. "0,1" therefore means off, with a loop count of 1.
  enableRepeatObject = PartOrZero(repeat, 0) == 1;
  loopObjectInLevel = PartOrZero(repeat, 1);
  engine::Log::Info("enableRepeatObject: " + BoolText(enableRepeatObject));
  engine::Log::Info("loopObjectInLevel: " + std::to_string(loopObjectInLevel));

  LoadLevelData();
  // Handed over on each update, whereas LoadLevelData does its work just once.
  LevelFailSupporter::Init(SupportRestartTimeUp);
}

void FirebaseRemoteConfigMgr::LoadLevelData() {
  // The level data is built once. A later fetch may replace customLevel, but the parsed tree stays
  // until ResetToBuiltInDefaults clears the flag.
  if (CustomLevelDataLoaded) return;
  // Set before parsing, so a text that fails isn't tried again on the next update.
  CustomLevelDataLoaded = true;
  std::vector<std::string>* problems = &customLevelProblems;
  problems->clear();
  engine::Log::Info("LoadLevelData");
  engine::Log::Info("json: " + customLevel + " " + BoolText(customLevel.empty()));
  if (customLevel.empty()) return;
  // ordered_json keeps the members in the order of the text. With exceptions off, a syntax error
  // gives a discarded value, tested next.
  auto root = nlohmann::ordered_json::parse(customLevel, nullptr, false);
  if (root.is_discarded()) {
    CustomLevelData.reset();
    engine::Log::Warning("CustomLevel: not valid JSON, levels use their built-in values");
    problems->push_back("not valid JSON, levels use their built-in values");
    return;
  }
  if (root.is_object()) {
    for (auto it = root.begin(); it != root.end(); ++it) {
      // Other members at the top are passed over without a message.
      if (it.key() != CustomLevel::RootCustomLevelKey) continue;
      CustomLevelData = CustomLevel::CreateCustomLevelFromJson(it.key(), it.value(), problems);
      engine::Log::Info("LoadLevelDataIfNeed " + CustomLevelData->ToString());
    }
  }
  // Reached by valid JSON without the wanted member and also by a root that isn't an object, such
  // as an array.
  if (!CustomLevelData) {
    problems->push_back("no member \"level\", levels use their built-in values");
    return;
  }
  // Done last, on the finished tree, so its messages follow those from parsing.
  ReportRulesBeyondLimits(*CustomLevelData, "level", problems);
}

bool FirebaseRemoteConfigMgr::IsValidOptionLevelFail(std::string_view value) {
  auto parts = Split(value, '|');
  if (parts.size() != 3) return false;
  // The first number must contain a digit other than 0, because it is used as a divisor: "0|30|1"
  // and "00|30|1" fail. An empty part fails here too.
  bool nonZero = parts[0].find_first_not_of('0') != std::string_view::npos;
  // The last two parts may have up to 10 digits, the length of the largest 32-bit number. The
  // first has no length limit here; ReadOptionLevelFail refuses it when it doesn't fit.
  return AllDigits(parts[0]) && nonZero && AllDigits(parts[1]) && parts[1].size() <= 10 &&
         AllDigits(parts[2]) && parts[2].size() <= 10;
}

bool FirebaseRemoteConfigMgr::IsValidRepeatObject(std::string_view value) {
  return IsDigitPair(value);
}

bool FirebaseRemoteConfigMgr::IsValidSupportRestartTimeUp(std::string_view value) {
  // An empty text splits into one empty row and so fails, as does a trailing '|'. "20,4|15,2|10,1"
  // gives three good rows.
  for (auto row : Split(value, '|'))
    if (!IsDigitPair(row)) return false;
  return true;
}

// Logs the fields as read. The numbers taken from the packed texts are logged in UpdatePara, where
// they are derived.
void FirebaseRemoteConfigMgr::LogValues() {
  using engine::Log;
  Log::Info("continueWithTwoOption: " + BoolText(continueWithTwoOption));
  Log::Info("AdsLimiter.AdBreakTime: " + FloatText(AdBreakTime));
  Log::Info("AdsLimiter.AdInterTime: " + FloatText(AdInterTime));
  Log::Info("coinToContinue: " + std::to_string(coinToContinue));
  Log::Info("minTimeMatchObject: " + FloatText(minTimeMatchObject));
  Log::Info("enableCollection: " + BoolText(enableCollection));
  Log::Info("optionLevelFail: " + optionLevelFail);
  Log::Info("optionLimitVideoContinue: " + std::to_string(optionLimitVideoContinue));
  Log::Info("repeatObject: " + repeatObject);
  Log::Info("customLevel: " + customLevel);
  Log::Info("percentTimeLevel: " + FloatText(percentTimeLevel));
  Log::Info("SupportRestartTimeUp: " + SupportRestartTimeUp);
}

// Restores the fields but keeps the source, so a new fetch can follow at once.
void FirebaseRemoteConfigMgr::ResetToBuiltInDefaults() {
  AdBreakTime = 100;
  AdInterTime = 30;
  coinToContinue = 100;
  continueWithTwoOption = true;
  minTimeMatchObject = 2;
  enableCollection = false;
  optionLimitVideoContinue = 0;
  percentTimeLevel = 0.5f;
  optionLevelFail = "1|0|0";
  repeatObject = "0,1";
  customLevel.clear();
  SupportRestartTimeUp = "20,4|15,2|10,1";
  // The derived settings are written directly, without UpdatePara. This minimum of 5 holds until
  // UpdatePara next runs, which takes 1 from "1|0|0".
  minLevelFailCount = 5;
  bonusTime = 0;
  enableSkip = 0;
  enableRepeatObject = false;
  loopObjectInLevel = 1;
  CustomLevelData.reset();
  // Cleared together with the data, or LoadLevelData would return at once and leave the levels
  // without their custom values.
  CustomLevelDataLoaded = false;
  customLevelProblems.clear();
  isFinish = false;
}
