// Every file the game reads from outside refuses a named pipe (which would block a
// plain open for ever) and a file beyond its stated size, at once, with a message
// naming the file and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/RemoteConfigSource.h"
#include "data/SaveGameManager.h"
#include "engine/assets/ModelLoader.h"
#include "engine/platform/Settings.h"
#include "engine/storage/BoundedFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Reader {
  const char* what;
  std::string fileName;
  size_t limit;
  // Reads the file at `path`; false with `error` set when it is refused.
  std::function<bool(const std::string& path, const std::string& folder, std::string* error)> read;
};

std::vector<Reader> Readers() {
  return {
      {"preference store", "prefs.db", engine::BoundedFile::PREFERENCES_MAX_BYTES,
       [](const std::string& path, const std::string&, std::string* error) {
         return engine::PrefStore::Open(path, error) != nullptr;
       }},
      {"save container", SaveGameManager::MANDATORY_SAVE_NAME, engine::DataFolder::DEFAULT_MAX_READ_BYTES,
       [](const std::string& path, const std::string& folder, std::string* error) {
         engine::DataFolder data(folder);
         SaveGameManager manager(&data);
         std::string bytes;
         bool read = manager.LoadFromFile(fs::path(path).filename().string(), bytes, false);
         if (!read) data.Read(fs::path(path).filename().string(), engine::DataFolder::DEFAULT_MAX_READ_BYTES, error);
         return read;
       }},
      {"settings", "settings.json", engine::BoundedFile::SETTINGS_MAX_BYTES,
       [](const std::string& path, const std::string&, std::string* error) {
         return engine::Settings::Load(path, false, error).has_value();
       }},
      {"remote configuration file", "remote.json", 256 * 1024,
       [](const std::string& path, const std::string&, std::string* error) {
         RemoteConfigSource::Options o;
         o.localFile = path;
         RemoteConfigSource source(o, nullptr);
         bool ok = source.FetchBlocking(0);
         *error = source.lastError();
         return ok;
       }},
      {"model", "Model.glb", engine::ModelLoader::MAX_FILE_BYTES,
       [](const std::string& path, const std::string&, std::string* error) {
         engine::MeshData mesh;
         return engine::ModelLoader::LoadFile(path, mesh, *error);
       }},
  };
}

class FileRefusal : public ::testing::Test {
 protected:
  // A plain open of a pipe with no writer would wait for ever: end the test run
  // instead of hanging it.
  void SetUp() override { alarm(60); }
  void TearDown() override { alarm(0); }
  testing_support::TempDir dir_;
};

TEST_F(FileRefusal, NamedPipesAreRefusedWithoutBlocking) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.what);
    std::string path = dir_.path() + "/" + r.fileName;
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(r.read(path, dir_.path(), &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_NE(error.find(r.fileName), std::string::npos) << error;
    fs::remove(path);
  }
}

TEST_F(FileRefusal, FilesBeyondTheirSizeAreRefusedUnread) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.what);
    std::string path = dir_.path() + "/" + r.fileName;
    // A sparse file: its size says too large, without writing the bytes.
    { std::ofstream(path, std::ios::binary) << "{"; }
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(r.limit) + 1), 0);
    std::string error;
    EXPECT_FALSE(r.read(path, dir_.path(), &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_NE(error.find(r.fileName), std::string::npos) << error;
    fs::remove(path);
  }
}

TEST_F(FileRefusal, FoldersAndMissingFilesAreToldApart) {
  std::string error;
  bool missing = false;
  EXPECT_FALSE(engine::BoundedFile::Read(dir_.path() + "/none", 10, &error, &missing));
  EXPECT_TRUE(missing);
  EXPECT_NE(error.find("no such file"), std::string::npos);
  EXPECT_FALSE(engine::BoundedFile::Read(dir_.path(), 10, &error, &missing));
  EXPECT_FALSE(missing);
  EXPECT_NE(error.find("is a folder"), std::string::npos);
  { std::ofstream(dir_.path() + "/ok", std::ios::binary) << "0123456789"; }
  EXPECT_EQ(engine::BoundedFile::Read(dir_.path() + "/ok", 10).value_or(""), "0123456789");
  EXPECT_FALSE(engine::BoundedFile::Read(dir_.path() + "/ok", 9, &error));
  EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos);
  // A missing optional settings file is no error; a missing remote file named by the designer is.
  EXPECT_TRUE(engine::Settings::Load(dir_.path() + "/settings.json", false, &error).has_value());
}

}  // namespace
