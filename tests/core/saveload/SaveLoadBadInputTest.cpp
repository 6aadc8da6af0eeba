/*
 * Feeds damaged, extreme and random save records to the level restore and checks that a refused
 * one costs the player only the record itself. PlayerStore fills a preference store, PlayWith
 * builds a scene over it, plants a record and presses Play. The first test compares each refused
 * record in its table with a control run that had no record. The second draws texts from
 * RecordMutator, passes each to ReadRecord directly and sends a sample through PlayWith too, where
 * the scene must agree with the reader's verdict. Refusal shows in a scene only through the log
 * line that starts with kRefused.
 */
#include <gtest/gtest.h>

#include "core/ObjectLoader.h"
#include "tests/core/saveload/SaveLoadSession.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using engine::PrefStore;
using saveload_test::GameSession;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kLevel = 3;
constexpr int kFreshPairs = 4;  // the relief trims a fresh level to this, to keep it cheap
const char* kRefused = "Unable to restore gameData: ";

// A store as a player's might look: progress, boosters and a key of another owner.
std::unique_ptr<PrefStore> PlayerStore(int level = kLevel) {
  // The values are non-zero, so a refusal that wiped or reset one of these keys would show up in
  // the OtherKeys comparison.
  auto store = PrefStore::Open(":memory:");
  store->SetInt(GameData::KEY_LEVEL, level);
  store->SetInt(GameData::KEY_START_INDEX, 17);
  store->SetInt(GameData::KEY_DIAMOND, 450);
  store->SetInt(GameData::KEY_HINT, 2);
  store->SetInt(GameData::KEY_STAR_CHEST_PROGRESS, 640);
  store->SetString("someoneElsesKey", "kept");
  return store;
}

// Home screen's Play with `record` stored (none when null), run until the level
// has started and landed.
std::unique_ptr<GameSession> PlayWith(PrefStore& store, const std::string* record) {
  // The session comes first because its constructor installs `store` as the one behind
  // PlayerPrefs; a record saved earlier would not go to this store. The seed is fixed, so runs
  // with and without a record can be compared.
  auto session = std::make_unique<GameSession>(store, 5);
  if (record) GameData::SaveGame(*record);
  // Subtracting all but kFreshPairs leaves 4 pairs, which is 8 objects. The value is static and
  // outlives the session, so it is set back to 0 as soon as Play has used it.
  GameLogicController::ObjectCountToSubtract = LevelHelper::GetObjectCountByLevel(kLevel) - kFreshPairs;
  session->gm->OnPlayClicked();
  GameLogicController::ObjectCountToSubtract = 0;
  // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  EXPECT_TRUE(session->WaitSpawned(0.2));
  return session;
}

// Builds a record whose clock and pair count are sound, so that only the entries can be the cause
// of a refusal. A count of 2 puts `entry` twice in the list with one comma between; a count of 0
// leaves the list empty.
std::string Objects(int count, const std::string& entry) {
  std::string s = R"({"remainTime":50,"maxTime":90,"objectCount":5,"dragableObjs":[)";
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + entry;
  return s + "]}";
}

// A sound entry. Two of them make a matching pair, while one or three leave an object without a
// partner, which the last cases of the table rely on.
const std::string kGood = R"({"posx":0.5,"posy":0.6,"posz":0.5,"rotx":0,"roty":90,"rotz":0,"index":3})";

// A refused record changes nothing but itself: the level starts as it would with
// no record at all.
TEST(SaveLoadBadInput, ARefusedRecordStartsAFreshLevelAndTouchesNoOtherKey) {
  auto controlStore = PlayerStore();
  std::unique_ptr<GameSession> control = PlayWith(*controlStore, nullptr);
  const std::vector<std::string> expectedKeys = saveload_test::OtherKeys(*controlStore);
  const size_t freshObjects = control->Live().size();
  const float freshTime = control->clock->RemainTime();
  ASSERT_EQ(freshObjects, 2u * kFreshPairs);
  // The scene's controllers are reached through static accessors such as GameManager::I(), so the
  // control scene is torn down before the next one is built. What the loop needs from it has been
  // copied by now.
  control.reset();

  // `record` is a std::string and not a char pointer because one case carries a zero byte inside
  // its length. `level` defaults to kLevel, so a case names it only to differ.
  struct Case {
    const char* name;
    std::string record;
    int level = kLevel;
  } cases[] = {
      {"truncated text", R"({"remainTime":12.5,"maxTime":9)"},
      {"not text at all", std::string("\x01\x02\xff\xfe garbage", 13)},
      {"a JSON array", "[1,2,3]"},
      {"a JSON string", "\"remainTime\""},
      {"time as a string", R"({"remainTime":"12","maxTime":90})"},
      {"stars as a fraction", R"({"remainTime":12,"starCount":2.5})"},
      {"objects as an object", R"({"dragableObjs":{"posx":1}})"},
      {"an entry that is a number", R"({"dragableObjs":[5]})"},
      {"a position as null", Objects(1, R"({"posx":null,"index":1})")},
      {"a model number as text", Objects(1, R"({"index":"3"})")},
      {"a negative model number", Objects(2, R"({"index":-1})")},
      {"a model number past the catalogue", Objects(2, R"({"index":100000})")},
      {"a model number past 64 bits", Objects(1, R"({"index":123456789012345678901234567890})")},
      {"a position beyond the float range", Objects(1, R"({"posx":1e39,"index":1})")},
      {"a position beyond the double range", Objects(1, R"({"posx":1e999,"index":1})")},
      {"a position far outside the field", Objects(1, R"({"posz":-5000,"index":1})")},
      {"an angle of 1e30 degrees", Objects(1, R"({"roty":1e30,"index":1})")},
      {"half an exact rotation", Objects(1, R"({"quatx":0,"quaty":0.7071,"index":1})")},
      {"an exact rotation that is not unit", Objects(1, R"({"quatx":0,"quaty":0,"quatz":0,"quatw":0.5,"index":1})")},
      {"NaN written as a word", Objects(1, R"({"posx":NaN,"index":1})")},
      {"one object more than a level can hold", Objects(SaveLoadManager::MAX_SAVED_OBJECTS + 1, kGood)},
      {"a million objects", Objects(1000000, "{}")},
      {"a negative remaining time", R"({"remainTime":-1,"maxTime":90})"},
      {"a negative maximum time", R"({"remainTime":10,"maxTime":-90})"},
      {"an endless clock", R"({"remainTime":1e20,"maxTime":1e20})"},
      {"negative stars", R"({"remainTime":10,"starCount":-4})"},
      {"stars past 32 bits", R"({"remainTime":10,"starCount":4294967396})"},
      {"more pairs than any level", R"({"remainTime":10,"objectCount":100000})"},
      {"a collected entry of an unknown model", R"({"remainTime":10,"collectedObjects":[{"index":99999}]})"},
      {"collected entries as numbers", R"({"remainTime":10,"collectedObjects":[1,2]})"},
      {"deeply nested arrays", std::string(200000, '[') + std::string(200000, ']')},
      // Sound values, but a level that could not be played to its clear:
      {"objects beyond the walls", Objects(2, R"({"posx":40,"posy":0.6,"posz":0.5,"index":3})")},
      {"objects under the floor", Objects(2, R"({"posx":0.5,"posy":-20,"posz":0.5,"index":3})")},
      {"objects high above the pile", Objects(2, R"({"posx":0.5,"posy":900,"posz":0.5,"index":3})")},
      {"three objects of one model", Objects(3, kGood)},
      {"one object of each of two models",
       Objects(1, kGood).substr(0, Objects(1, kGood).size() - 2) +
           R"(,{"posx":0.5,"posy":0.6,"posz":0.5,"index":4}]})"},
      {"a sound record on a negative level", Objects(2, kGood), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so nothing one record leaves behind can reach the next.
    auto store = PlayerStore(c.level);
    std::unique_ptr<GameSession> s = PlayWith(*store, &c.record);
    if (c.level < 0) {
      // A stored level below 0 reads as the tutorial, which spawns its own layout.
      EXPECT_EQ(GameData::GetCurrentLevel(), 0);
      EXPECT_EQ(s->gm->CurrentLevel(), 0);
      continue;
    }
    EXPECT_TRUE(s->world.logs().ContainsSubstring(kRefused));
    // The refused record must also be gone from the store, or the next Play would meet it again.
    EXPECT_FALSE(GameData::HasSaveGame());
    if (c.level != kLevel) continue;  // a different level starts differently; the rest is shown above
    EXPECT_EQ(saveload_test::OtherKeys(*store), expectedKeys);
    EXPECT_EQ(s->Live().size(), freshObjects);
    EXPECT_EQ(s->gm->ObjectCount(), kFreshPairs);
    // Exact equality of floats is sound here, since both runs use the same seed and go through the
    // same steps in PlayWith.
    EXPECT_EQ(s->clock->RemainTime(), freshTime);
    EXPECT_EQ(s->game->StarCount, 0);
  }
}

// ---------------------------------------------------------------- fuzzing the reader

// Random and mutated texts of a genuine record.
class RecordMutator {
 public:
  RecordMutator(std::string genuine, uint32_t seed) : genuine_(std::move(genuine)), rng_(seed) {}

  // One text in five is raw bytes, one is shuffled tokens, one is the genuine text with byte
  // edits, and two are tree edits. Tree edits are serialized from a parsed document, so they get
  // past the syntax and test the checks on members and values.
  std::string Next() {
    switch (Pick(5)) {
      case 0:
        return RandomBytes();
      case 1:
        return RandomTokens();
      case 2:
        return EditBytes(genuine_);
      default:
        return EditTree();
    }
  }

 private:
  // Gives 0 to n - 1. The modulo is taken on unsigned values, so the result can't be negative; n
  // must be above 0.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  const std::string& Token() {
    static const std::vector<std::string> tokens = {"{",
                                                    "}",
                                                    "[",
                                                    "]",
                                                    ",",
                                                    ":",
                                                    "\"",
                                                    "\"posx\"",
                                                    "\"index\"",
                                                    "\"dragableObjs\"",
                                                    "\"remainTime\"",
                                                    "\"collectedObjects\"",
                                                    "0",
                                                    "-0",
                                                    "1.5",
                                                    "-1",
                                                    "1e308",
                                                    "1e999",
                                                    "-1e39",
                                                    "NaN",
                                                    "Infinity",
                                                    "true",
                                                    "null",
                                                    "\"\\u0000\"",
                                                    "18446744073709551616",
                                                    "2147483648",
                                                    " ",
                                                    "\n",
                                                    "\"\\ud800\""};
    return tokens[static_cast<size_t>(Pick(static_cast<int>(tokens.size())))];
  }
  std::string RandomBytes() {
    // The length is 0 to 199, so an empty text can come out; the fuzz test treats that as no
    // record.
    std::string s(static_cast<size_t>(Pick(200)), '\0');
    for (char& ch : s) ch = static_cast<char>(rng_());
    return s;
  }
  std::string RandomTokens() {
    std::string s;
    for (int n = Pick(60); n > 0; --n) s += Token();
    return s;
  }
  std::string EditBytes(std::string s) {
    // Makes one to four edits. An erase or a cut at position 0 can empty the string, and the check
    // for that keeps the modulo below from dividing by zero.
    for (int n = 1 + Pick(4); n > 0 && !s.empty(); --n) {
      size_t at = rng_() % s.size();
      switch (Pick(5)) {
        case 0:
          s[at] = static_cast<char>(rng_());
          break;
        case 1:
          s.erase(at, 1 + rng_() % 20);
          break;
        case 2:
          s.insert(at, Token());
          break;
        case 3:
          // Repeats up to 40 bytes in place, which can double a member or a bracket. substr
          // returns a copy and stops at the end of the text, so inserting into the same string is
          // fine.
          s.insert(at, s.substr(at, 1 + rng_() % 40));
          break;
        default:
          s.resize(at);
          break;
      }
    }
    return s;
  }
  Json Leaf() {
    switch (Pick(10)) {
      case 0:
        return -1;
      case 1:
        return 1e30;
      case 2:
        return -0.0;
      case 3:
        return "text";
      case 4:
        return nullptr;
      case 5:
        return Json::array({1, 2});
      case 6:
        return Json::object();
      case 7:
        // Gives multiples of 2^33, too large for 32 bits unless the result is 0: a draw of 1
        // becomes 8589934592.
        return static_cast<uint64_t>(rng_()) << 33;
      case 8:
        // Scales a 32-bit draw down to a fraction from 0 to just under 4096; 1572864 becomes 1.5.
        return std::ldexp(static_cast<double>(rng_()), -20);
      default:
        return Pick(100);
    }
  }
  std::string EditTree() {
    // Parsed afresh on each call, so edits never pile up from one text to the next.
    Json j = Json::parse(genuine_);
    for (int n = 1 + Pick(3); n > 0; --n) {
      Json* at = &j;
      // Walk down to a random member or element, then replace or drop it.
      while ((at->is_object() || at->is_array()) && !at->empty() && Pick(4) != 0) {
        size_t k = rng_() % at->size();
        // Members of an object can't be reached by number, so the iterator is advanced k steps; an
        // array is indexed directly. The walk stops early one time in four at each level, so even
        // the root may be replaced.
        at = at->is_object() ? &std::next(at->begin(), static_cast<std::ptrdiff_t>(k)).value() : &(*at)[k];
      }
      *at = Leaf();
    }
    return j.dump();
  }

  std::string genuine_;
  // The standard fixes the output of mt19937 for a given seed, so the raw draws are the same on
  // every platform. Adding or reordering a draw changes all the texts that follow.
  std::mt19937 rng_;
};

// The reader takes any text: it refuses or restores, never crashes or hangs, and
// whatever it accepts restores in a live scene as written.
TEST(SaveLoadBadInput, FuzzedRecordsAreRefusedOrRestoredCleanly) {
  // Only the presence of the variable counts, not its value. A normal run plays 6000 / 150 = 40
  // texts in a scene, a soak run 200000 / 100 = 2000.
  const int kIterations = std::getenv("TWINFALL_SOAK") ? 200000 : 6000;
  const int kInSceneEvery = std::getenv("TWINFALL_SOAK") ? 100 : 150;
  std::string genuine;
  int catalogue = 0;
  {
    auto store = PlayerStore();
    GameSession s(*store, 11);
    s.StartLevel(kLevel, 6);
    ASSERT_TRUE(s.WaitSpawned());
    s.save->UpdateGameData();
    genuine = GameData::GetGameData();
    catalogue =
        static_cast<int>(ObjectLoader::I()->GetPrefabs().size() + ObjectLoader::I()->GetTempPrefabs().size());
  }
  // The unedited record has to pass first, or refusals of its mutations would say nothing about
  // the edits.
  ASSERT_TRUE(SaveLoadManager::ReadRecord(SaveLoadManager::ParseText(genuine), catalogue, nullptr));

  RecordMutator mutator(genuine, 20240611);
  int accepted = 0, inScene = 0, inSceneAccepted = 0;
  for (int it = 0; it < kIterations; ++it) {
    std::string text = mutator.Next();
    std::string why;
    auto record = SaveLoadManager::ReadRecord(SaveLoadManager::ParseText(text), catalogue, &why);
    // `why` starts empty for each text, so a reason must be given exactly when the record is
    // refused.
    EXPECT_EQ(record.has_value(), why.empty()) << text;
    if (record) {
      ++accepted;
      for (const auto& o : record->dragableObjs) {
        ASSERT_TRUE(o.index >= 0 && o.index < catalogue) << text;
        ASSERT_TRUE(std::isfinite(o.position.x) && std::isfinite(o.position.y) && std::isfinite(o.position.z))
            << text;
      }
      ASSERT_GE(record->remainTime, 0) << text;
    }
    if (it % kInSceneEvery != 0) continue;
    ++inScene;
    SCOPED_TRACE(text.substr(0, 200));
    auto store = PlayerStore();
    std::unique_ptr<GameSession> s = PlayWith(*store, &text);
    const testing_support::LogRecorder& logs = s->world.logs();
    if (record) {
      ++inSceneAccepted;
      EXPECT_FALSE(logs.ContainsSubstring(kRefused));
      size_t n = record->dragableObjs.size();
      // A completed level also counts as restored, because an accepted record without objects ends
      // as a clear at once.
      EXPECT_TRUE(s->Live().size() == n || s->logic->IsComplete());
    } else {
      // An empty text is no record at all: the level starts without a word.
      EXPECT_EQ(logs.ContainsSubstring(kRefused), !text.empty());
      EXPECT_EQ(s->Live().size(), 2u * kFreshPairs);
    }
  }
  // The mix must exercise both outcomes, or it shows nothing. About 5 % is accepted, and
  // not the same 5 % in every build: the genuine record is a settled pile whose last digits
  // differ where Bullet and the maths library round differently (the browser build), so the
  // byte edits land elsewhere. The floor sits well below that share, not at it.
  EXPECT_GT(accepted, kIterations / 40);
  // With 6000 texts, accepted must lie above 150 and below 3000. Half or more would mean that the
  // edits hardly damage the record.
  EXPECT_LT(accepted, kIterations / 2);
  EXPECT_GT(inScene, 10);
  // At about 5 % of 40 scenes only around two are expected here, so a new seed or sampling step
  // can change whether this holds.
  EXPECT_GT(inSceneAccepted, 0);
}

}  // namespace
