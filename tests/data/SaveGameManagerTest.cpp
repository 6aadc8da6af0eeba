/*
 * Exercises saving and loading of the keyed save container against real files in the test world's
 * data folder. Tests register SaveTestRecord objects, then save or load and compare either the
 * file's decoded text or the texts the records were handed. The fixture's helpers encode and
 * decode with the install id of that folder, so a test can plant or inspect a group file without
 * going through Save. LoadAds uses a container of its own, so its answer comes from disk and not
 * from the fixture's records.
 */
#include <gtest/gtest.h>

#include "data/SaveGameManager.h"
#include "engine/platform/InstallId.h"
#include "engine/storage/DataFolder.h"
#include "tests/data/SaveTestRecord.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using data_test::SaveTestRecord;

namespace {

const std::string kMain = SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kBackup = std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kOptional = SaveGameManager::OPTIONAL_SAVE_NAME;

class SaveGameManagerTest : public ::testing::Test {
 protected:
  engine::DataFolder& folder() { return world.data(); }

  // The plain text of a group file, as the container would read it.
  std::string Plain(const std::string& file) {
    std::string bytes = folder().Read(file).value_or("");
    // The same call serves both directions: WriteGroupFile encodes with it and this decodes, so
    // both must use the same key.
    SaveGameManager::SimpleObfuscate(bytes, engine::InstallId::Get(folder()));
    return bytes;
  }
  // Writes a group file the way any earlier version did: the text, obfuscated.
  void WriteGroupFile(const std::string& file, std::string plain) {
    SaveGameManager::SimpleObfuscate(plain, engine::InstallId::Get(folder()));
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(folder().WriteAtomic(file, plain));
  }
  // A fresh container and "ads" record that load what is on disk.
  std::string LoadAds() {
    // Declared before the record, which holds a reference to it, so the container is destroyed
    // last.
    SaveGameManager fresh;
    SaveTestRecord ads(fresh, "ads");
    ads.RegisterSaveData();
    fresh.Load(true, true);
    EXPECT_EQ(ads.received().size(), 1u);
    // The EXPECT above does not stop the function, so an empty list must be caught here before
    // last() reads its back element.
    return ads.received().empty() ? "?" : ads.last();
  }

  // Members are built in this order and destroyed in reverse, so the world is in place for the
  // container's whole life.
  testing_support::HeadlessWorld world;
  SaveGameManager manager;
};

TEST_F(SaveGameManagerTest, RoundTripKeepsTheStoredFormat) {
  SaveTestRecord ads(manager, "ads"), zeta(manager, "zeta"), extra(manager, "extra", false);
  ads.RegisterSaveData();
  zeta.RegisterSaveData();
  extra.RegisterSaveData();
  ads.Set(R"({"RewardAdsViewed":3})");
  zeta.Set(R"({"name":"星 \"quoted\""})");
  extra.Set("{}");
  ASSERT_TRUE(manager.Save(true, true, true));
  EXPECT_FALSE(ads.DataChanged());

  // On disk: obfuscated, and underneath the dictionary of parallel arrays.
  std::string bytes = folder().Read(kMain).value_or("");
  EXPECT_EQ(bytes.find("RewardAdsViewed"), std::string::npos);
  // Each value is a JSON text stored as a JSON string, so it is escaped once more: a plain quote
  // becomes \" and the already escaped quote around "quoted" becomes \\\".
  EXPECT_EQ(Plain(kMain),
            R"({"_keys":["ads","zeta"],)"
            R"("_values":["{\"RewardAdsViewed\":3}","{\"name\":\"星 \\\"quoted\\\"\"}"]})");
  EXPECT_EQ(Plain(kOptional), R"({"_keys":["extra"],"_values":["{}"]})");

  SaveGameManager next;
  SaveTestRecord ads2(next, "ads"), zeta2(next, "zeta"), extra2(next, "extra", false),
      absent(next, "absent");
  for (auto* r : {&ads2, &zeta2, &extra2, &absent}) r->RegisterSaveData();
  next.Load(true, true);
  EXPECT_EQ(ads2.last(), R"({"RewardAdsViewed":3})");
  EXPECT_EQ(zeta2.last(), R"({"name":"星 \"quoted\""})");
  EXPECT_EQ(extra2.last(), "{}");
  // A record without an entry in the file is still handed a text, an empty one, so it can tell
  // that loading took place.
  EXPECT_EQ(absent.last(), "");
}

TEST_F(SaveGameManagerTest, FileWrittenByAnEarlierVersionLoads) {
  WriteGroupFile(kMain, R"({"_keys":["ads","empty"],"_values":["{\"RewardAdsViewed\":12}",""]})");
  SaveTestRecord ads(manager, "ads"), empty(manager, "empty");
  ads.RegisterSaveData();
  empty.RegisterSaveData();
  manager.Load(true, false);
  EXPECT_EQ(ads.last(), R"({"RewardAdsViewed":12})");
  EXPECT_EQ(empty.last(), "");
}

TEST_F(SaveGameManagerTest, OnlyChangedGroupsAreWrittenAndTheWholeGroupIsRewritten) {
  SaveTestRecord ads(manager, "ads"), other(manager, "other");
  ads.RegisterSaveData();
  other.RegisterSaveData();
  other.SetData(R"({"kept":true})");  // loaded, unchanged
  // Having nothing to write counts as success.
  EXPECT_TRUE(manager.SaveChanged());
  EXPECT_FALSE(folder().Exists(kMain));  // nothing changed: nothing written

  ads.Set(R"({"RewardAdsViewed":1})");
  // Pausing saves changed groups just as SaveChanged does. The unchanged "other" must appear too,
  // because the file is replaced as a whole and would otherwise lose it.
  manager.OnApplicationPause(true);
  EXPECT_EQ(Plain(kMain),
            R"({"_keys":["ads","other"],"_values":["{\"RewardAdsViewed\":1}","{\"kept\":true}"]})");
  EXPECT_FALSE(folder().Exists(kOptional));

  // Saving twice with a backup: the newer under the name, the older under "_" + name.
  ads.Set(R"({"RewardAdsViewed":2})");
  ASSERT_TRUE(manager.SaveChanged());
  // Inside the file the quote after the name is escaped, so the text searched for is
  // RewardAdsViewed\":2, backslash included.
  EXPECT_NE(Plain(kMain).find("RewardAdsViewed\\\":2"), std::string::npos);
  EXPECT_NE(Plain(kBackup).find("RewardAdsViewed\\\":1"), std::string::npos);
}

// Whatever happened to the main file, a good backup is what loads.
TEST_F(SaveGameManagerTest, DamagedOrMissingMainFileFallsBackToTheBackup) {
  // The two texts differ only in the number, so a result of 7 shows the backup was read and 8 the
  // main file.
  const std::string good = R"({"_keys":["ads"],"_values":["{\"RewardAdsViewed\":7}"]})";
  const std::string newer = R"({"_keys":["ads"],"_values":["{\"RewardAdsViewed\":8}"]})";
  // A fixed seed gives the same noise bytes on every run.
  std::mt19937 random(5);
  std::string noise(300, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    const char* what;
    std::function<void()> damage;  // leaves the main file in that state
  };
  // Each action runs after both files were written intact. The truncated case cuts nine
  // characters, which ends the text inside the name RewardAdsViewed and leaves its string and both
  // brackets open.
  const std::vector<Case> cases = {
      {"missing", [&] { folder().Remove(kMain); }},
      {"empty", [&] { folder().WriteAtomic(kMain, ""); }},
      {"truncated", [&] { WriteGroupFile(kMain, newer.substr(0, newer.size() - 9)); }},
      {"not the dictionary", [&] { WriteGroupFile(kMain, R"({"_keys":["ads"],"_values":[8]})"); }},
      {"arrays of different length",
       [&] { WriteGroupFile(kMain, R"({"_keys":["ads","x"],"_values":["1"]})"); }},
      {"random bytes", [&] { folder().WriteAtomic(kMain, noise); }},
      {"written with another key",
       [&] {
         std::string s = newer;
         SaveGameManager::SimpleObfuscate(s, "another-installation");
         folder().WriteAtomic(kMain, s);
       }},
  };
  for (const auto& c : cases) {
    WriteGroupFile(kBackup, good);
    WriteGroupFile(kMain, newer);
    c.damage();
    EXPECT_EQ(LoadAds(), R"({"RewardAdsViewed":7})") << c.what;
    // With no backup either, the record starts empty and the game goes on.
    folder().Remove(kBackup);
    // The empty result also shows that the load before it did not copy the backup into the main
    // file's place; otherwise 7 would come back.
    EXPECT_EQ(LoadAds(), "") << c.what;
  }
  // The log gathers over all the cases, so one match is enough here.
  EXPECT_TRUE(world.logs().ContainsSubstring("is damaged; loaded its backup"));
}

TEST_F(SaveGameManagerTest, DamagedMainFileDoesNotPushOutTheGoodBackup) {
  WriteGroupFile(kBackup, R"({"_keys":["ads"],"_values":["{\"RewardAdsViewed\":7}"]})");
  ASSERT_TRUE(folder().WriteAtomic(kMain, "garbage"));
  SaveTestRecord ads(manager, "ads");
  ads.RegisterSaveData();
  ads.Set(R"({"RewardAdsViewed":9})");
  ASSERT_TRUE(manager.SaveChanged());
  // A save normally turns the old main file into the backup. Here the old main file cannot be
  // read, so the 7 has to stay while the 9 goes to the main file.
  EXPECT_NE(Plain(kBackup).find("RewardAdsViewed\\\":7"), std::string::npos);
  EXPECT_EQ(LoadAds(), R"({"RewardAdsViewed":9})");
}

TEST_F(SaveGameManagerTest, EmptyDeviceKeyLeavesTheTextAsItIs) {
  manager.OverrideDeviceKey("");
  SaveTestRecord ads(manager, "ads");
  ads.RegisterSaveData();
  ads.Set(R"({"RewardAdsViewed":4})");
  ASSERT_TRUE(manager.SaveChanged());
  EXPECT_EQ(folder().Read(kMain).value_or(""),
            R"({"_keys":["ads"],"_values":["{\"RewardAdsViewed\":4}"]})");
  // Replaces the record's text, so the 4 expected below can only come from the load.
  ads.SetData("");
  manager.Load(true, true);
  EXPECT_EQ(ads.last(), R"({"RewardAdsViewed":4})");
}

TEST_F(SaveGameManagerTest, FailedWriteIsReportedAndTriedAgain) {
  // The main file's place is taken by a folder: the temporary file cannot be renamed over it.
  std::filesystem::create_directory(folder().root() + "/" + kMain);
  SaveTestRecord ads(manager, "ads");
  ads.RegisterSaveData();
  ads.Set(R"({"RewardAdsViewed":5})");
  EXPECT_FALSE(manager.SaveChanged());
  // The flag is what makes the second SaveChanged write again without another Set.
  EXPECT_TRUE(ads.DataChanged());  // still to be saved
  EXPECT_TRUE(world.logs().ContainsSubstring("not written"));
  // This removes a directory only if it is empty, so the failed write must have left nothing
  // inside.
  std::filesystem::remove(folder().root() + "/" + kMain);
  EXPECT_TRUE(manager.SaveChanged());
  EXPECT_FALSE(ads.DataChanged());
  EXPECT_EQ(LoadAds(), R"({"RewardAdsViewed":5})");

  // A data folder that cannot exist (its parent is a file).
  ASSERT_TRUE(folder().WriteAtomic("plain-file", "x"));
  engine::DataFolder impossible(folder().root() + "/plain-file/data");
  SaveGameManager elsewhere(&impossible);
  SaveTestRecord other(elsewhere, "ads");
  other.RegisterSaveData();
  other.Set("{}");
  EXPECT_FALSE(elsewhere.SaveChanged());
  EXPECT_TRUE(other.DataChanged());
}

TEST_F(SaveGameManagerTest, DestroyedComponentLeavesTheContainer) {
  SaveTestRecord ads(manager, "ads");
  ads.RegisterSaveData();
  {
    // SaveTestRecord has no destructor of its own, so leaving the container is the work of its
    // base class.
    SaveTestRecord shortLived(manager, "shortLived");
    shortLived.RegisterSaveData();
    shortLived.Set("{}");
  }
  ads.Set("{}");
  ASSERT_TRUE(manager.SaveChanged());
  EXPECT_EQ(Plain(kMain), R"({"_keys":["ads"],"_values":["{}"]})");
  manager.Load(true, true);  // would call the destroyed one if it were still there
  // Set does not add to the received texts, so the one entry comes from the load above.
  EXPECT_EQ(ads.received().size(), 1u);

  // A container that goes first leaves its components unharmed.
  auto container = std::make_unique<SaveGameManager>();
  // Outlives its container, so its manager reference dangles after the reset and its destruction
  // must not reach into the container.
  SaveTestRecord survivor(*container, "survivor");
  survivor.RegisterSaveData();
  container.reset();
}

// Random and mutated files never crash or hang the loader; each record gets exactly
// one text per load.
TEST_F(SaveGameManagerTest, FuzzedFilesLoadWithoutHarm) {
  const std::string valid =
      R"({"_keys":["ads","b"],"_values":["{\"RewardAdsViewed\":3}","[1,2]"]})";
  // Shapes that random edits hardly reach: very deep nesting, invalid UTF-8, embedded zero bytes
  // (hence the explicit length 5), wrong types, a repeated key and a value of one mebibyte.
  std::vector<std::string> fixed = {
      std::string(100000, '['),
      "{\"_keys\":" + std::string(50000, '['),
      std::string("{\"_keys\":[\"ads\"],\"_values\":[\"\xff\xfe\"]}"),
      std::string("\0\0\0{}", 5),
      R"({"_keys":"ads","_values":"x"})",
      R"({"_keys":["ads","ads"],"_values":["1","2"]})",
      R"({"_keys":[null],"_values":[null]})",
      R"([{"_keys":["ads"],"_values":["1"]}])",
      "{\"_keys\":[\"ads\"],\"_values\":[\"" + std::string(1 << 20, 'v') + "\"]}",
  };
  // With the seed fixed, the round number printed on failure is enough to reproduce the file.
  std::mt19937 random(20240501);
  auto byte = [&] { return static_cast<char>(random() & 0xFF); };
  SaveTestRecord ads(manager, "ads"), b(manager, "b");
  ads.RegisterSaveData();
  b.RegisterSaveData();
  const std::string key = engine::InstallId::Get(folder());
  const int iterations = 1500;
  // Rounds 0 to 1499 are random; from 1500 on, the fixed texts follow, with round 1500 taking
  // fixed[0].
  for (int i = 0; i < iterations + static_cast<int>(fixed.size()); ++i) {
    std::string plain;
    if (i >= iterations) {
      plain = fixed[static_cast<size_t>(i - iterations)];
    } else if (i % 3 == 0) {
      plain.resize(random() % 400);
      for (char& c : plain) c = byte();
    } else {
      plain = valid;
      int edits = 1 + static_cast<int>(random() % 6);
      // Stops once the text is empty, since the modulo by its size would then divide by zero.
      for (int e = 0; e < edits && !plain.empty(); ++e) {
        size_t at = random() % plain.size();
        switch (random() % 4) {
          case 0:
            plain[at] = byte();
            break;
          case 1:
            plain.erase(at, 1 + random() % 8);
            break;
          case 2:
            // The literal holds eight characters, all with a meaning in JSON, matching the modulo.
            plain.insert(at, 1, "{}[]\",:\\"[random() % 8]);
            break;
          default:
            plain.resize(at);
            break;
        }
      }
    }
    std::string bytes = plain;
    // Even rounds decode back to the text built above; odd rounds write it unencoded, so the
    // loader's decoding turns it into other bytes.
    if (i % 2 == 0) SaveGameManager::SimpleObfuscate(bytes, key);
    ASSERT_TRUE(folder().WriteAtomic(kMain, bytes));
    if (i % 5 == 0)
      WriteGroupFile(kBackup, valid);
    else
      folder().Remove(kBackup);
    // One count serves both records, as each gets one text per load.
    size_t before = ads.received().size();
    manager.Load(true, false);
    ASSERT_EQ(ads.received().size(), before + 1) << i;
    ASSERT_EQ(b.received().size(), before + 1) << i;
  }
}

}  // namespace
