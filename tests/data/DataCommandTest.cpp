/*
 * Runs the built twinfall program as a child process and checks its `data show` and `data erase`
 * commands by exit code, printed JSON and effect on the data folder. The tests fill or damage a
 * temporary folder in-process, start the program through RunTwinfall, then parse what it printed.
 * FilesOf snapshots taken before and after a run show that `show` changed no file. The exit codes
 * expected here are 0 for a full report, 1 for a damaged store or unreadable row, and 2 for
 * erasing a folder that does not exist.
 */
#include <gtest/gtest.h>

#include "data/SaveGameManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "tests/data/SaveTestRecord.h"
#include "tests/support/HeadlessWorld.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProcessResult {
  // Stays -1 when the pipe cannot be made and is set to -1 when a signal ends the child, so it
  // never equals a real exit status (0 to 255).
  int exitCode = -1;
  std::string out;
};

// Runs the real executable with `args` (no shell) and collects its standard output.
ProcessResult RunTwinfall(const std::vector<std::string>& args) {
  const std::string exe = std::string(TWINFALL_BINARY_DIR) + "/app/twinfall";
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    // execv takes pointers to non-const char but does not modify the strings, so the casts are
    // sound. The list must end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, and 127 differs from every code the tests expect.
    _exit(127);
  }
  // The parent must drop its own write end, or the read loop would never see end of file after the
  // child exits.
  close(fds[1]);
  ProcessResult run;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after reading to the end: a child that prints more than the pipe can hold would
  // block, and waiting first would then hang both processes.
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Every file of a folder with the size and a hash of its bytes.
std::map<std::string, std::string> FilesOf(const std::string& root) {
  std::map<std::string, std::string> files;
  engine::DataFolder folder(root);
  for (const auto& name : folder.List()) {
    // A file that cannot be read is recorded as "?". The hash catches a change that keeps the
    // size; std::hash is only comparable within one process, which is enough as both snapshots are
    // taken here.
    std::string bytes = folder.Read(name).value_or("?");
    files[name] = std::to_string(bytes.size()) + " bytes, hash " +
                  std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

TEST(DataCommand, ShowPrintsEveryPreferenceAndChangesNothing) {
  testing_support::TempDir dir;
  engine::DataFolder folder(dir.path());
  // The game is still running: its store is open, so recent writes sit in the write-ahead log.
  auto prefs = engine::PrefStore::Open(dir.path() + "/prefs.db");
  prefs->SetInt("level", 12);
  prefs->SetInt("diamond", -5);
  prefs->SetFloat("SessionDuration", 0.1f);
  prefs->SetString("gameData", R"({"remainTime":3.5})");
  prefs->SetString("name \"quoted\"", "星 ★");
  {
    SaveGameManager container(&folder);
    data_test::SaveTestRecord ads(container, "ads");
    ads.RegisterSaveData();
    ads.Set(R"({"RewardAdsViewed":1})");
    ASSERT_TRUE(container.SaveChanged());
  }
  // Taken after the last write, so a later difference can only come from the command.
  auto before = FilesOf(dir.path());

  ProcessResult run = RunTwinfall({"data", "show", "--data-dir", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // With exceptions turned off, bad JSON gives a discarded value, and the assertion can then print
  // the raw output.
  auto report = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << run.out;
  // The stored float 0.1f widens to about 0.100000001, which is not equal to the double 0.1, so
  // the report has to print the short form. The quoted key and the non-ASCII text check escaping
  // and encoding.
  const nlohmann::json expectedPrefs = {{"level", 12},
                                        {"diamond", -5},
                                        {"SessionDuration", 0.1},
                                        {"gameData", R"({"remainTime":3.5})"},
                                        {"name \"quoted\"", "星 ★"}};
  EXPECT_EQ(report["preferences"], expectedPrefs);
  // The JSON library treats 12 and 12.0 as equal, so the comparison above would not notice an int
  // printed as a float.
  EXPECT_TRUE(report["preferences"]["level"].is_number_integer());
  EXPECT_EQ(report["unfinishedLevel"], true);
  EXPECT_EQ(report["saveContainer"], true);
  EXPECT_EQ(report["saveContainerFiles"],
            nlohmann::json::array({SaveGameManager::MANDATORY_SAVE_NAME}));
  EXPECT_EQ(report["dataDirExists"], true);
  EXPECT_EQ(FilesOf(dir.path()), before);

  // With the game closed and the unfinished level cleared.
  prefs->SetString("gameData", "");
  prefs.reset();
  // The folder is given as one `--data-dir=` argument this time; both spellings must work.
  run = RunTwinfall({"data", "show", "--data-dir=" + dir.path()});
  ASSERT_EQ(run.exitCode, 0);
  report = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_EQ(report["unfinishedLevel"], false);
  EXPECT_EQ(report["preferences"]["level"], 12);
}

TEST(DataCommand, MissingFolderIsReportedEmptyAndNotCreated) {
  testing_support::TempDir dir;
  const std::string absent = dir.path() + "/never-played";
  ProcessResult run = RunTwinfall({"data", "show", "--data-dir", absent});
  ASSERT_EQ(run.exitCode, 0);
  auto report = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_EQ(report["dataDirExists"], false);
  EXPECT_EQ(report["preferences"], nlohmann::json::object());
  EXPECT_EQ(report["unfinishedLevel"], false);
  EXPECT_EQ(report["saveContainer"], false);
  EXPECT_FALSE(fs::exists(absent));

  // `show` treats a missing folder as an empty result, but `erase` fails on it, and neither may
  // create it.
  EXPECT_EQ(RunTwinfall({"data", "erase", "--data-dir", absent}).exitCode, 2);
  EXPECT_FALSE(fs::exists(absent));
}

}  // namespace

namespace {

// A damaged store is an error, never an empty one; rows that do not decode are
// listed and make the command fail, the rest is still shown. Nothing is repaired.
TEST(DataCommand, DamagedStoresAreErrorsAndUnreadableRowsAreListed) {
  testing_support::TempDir dir;
  const std::string db = dir.path() + "/prefs.db";
  {
    auto prefs = engine::PrefStore::Open(db);
    // The values alone take 30,000 bytes, so the file reaches well past the 12,288 bytes touched
    // by the overwrite further down.
    for (int i = 0; i < 300; ++i) prefs->SetString("k" + std::to_string(i), std::string(100, 'x'));
    prefs->SetInt("level", 12);
  }
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    // Plain SQL is used to plant a row that claims to be an int but holds NULL.
    ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO prefs VALUES ('diamond', 'int', NULL)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  ProcessResult rows = RunTwinfall({"data", "show", "--data-dir", dir.path()});
  EXPECT_EQ(rows.exitCode, 1);
  auto report = nlohmann::json::parse(rows.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << rows.out;
  EXPECT_EQ(report["preferences"]["level"], 12);
  EXPECT_EQ(report["unreadablePreferences"], nlohmann::json::array({"diamond"}));

  {
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // Zeroes bytes 8192 to 12287. Opening for both input and output keeps the rest of the file;
    // output alone would truncate it.
    f.seekp(2 * 4096);
    std::string zeros(4096, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  auto before = FilesOf(dir.path());
  ProcessResult damaged = RunTwinfall({"data", "show", "--data-dir", dir.path()});
  EXPECT_EQ(damaged.exitCode, 1);
  // The exit code is 1 as for an unreadable row, but here no partial report may be printed.
  EXPECT_TRUE(damaged.out.empty()) << damaged.out;
  EXPECT_EQ(FilesOf(dir.path()), before);
}

}  // namespace
