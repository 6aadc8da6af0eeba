#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ConfigCommand.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/RemoteConfigSource.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

CommandLine Args(std::vector<std::string> words) {
  std::vector<char*> argv;
  std::string program = "twinfall";
  argv.push_back(program.data());
  for (auto& w : words) argv.push_back(w.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

// The game's own start keeps the last good server document, so that an offline start
// plays with it; tools that read the configuration never write it.
TEST(RemoteConfigCacheTest, AGameStartWritesTheCacheAndAnOfflineStartUsesIt) {
  testing_support::HeadlessWorld world;
  testing_support::LoopbackHttpServer server;
  server.SetAnswer({200, R"({"CoinToContinue": 77})"});
  const std::string dir = world.data().root();
  setenv("TWINFALL_REMOTE_CONFIG_URL", server.Url().c_str(), 1);
  std::string error;
  ASSERT_TRUE(LoadRemoteConfigForTools(Args({"--data-dir", dir}), "", &error)) << error;
  EXPECT_EQ(FirebaseRemoteConfigMgr::coinToContinue, 77);
  EXPECT_FALSE(world.data().Exists(RemoteConfigSource::kCacheFileName));  // a tool's read

  ASSERT_TRUE(LoadRemoteConfigForTools(Args({"--data-dir", dir}), "", &error, true)) << error;
  EXPECT_TRUE(world.data().Exists(RemoteConfigSource::kCacheFileName));

  // Offline: the server is gone, the cached value is what the game plays with.
  server.Stop();
  FirebaseRemoteConfigMgr::ResetToBuiltInDefaults();
  EXPECT_EQ(FirebaseRemoteConfigMgr::coinToContinue, 100);
  ASSERT_TRUE(LoadRemoteConfigForTools(Args({"--data-dir", dir}), "", &error, true)) << error;
  EXPECT_EQ(FirebaseRemoteConfigMgr::coinToContinue, 77);
  unsetenv("TWINFALL_REMOTE_CONFIG_URL");
  FirebaseRemoteConfigMgr::ResetToBuiltInDefaults();
}

}  // namespace
