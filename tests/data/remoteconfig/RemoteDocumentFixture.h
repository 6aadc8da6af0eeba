#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/FirebaseRemoteConfigMgr.h"
#include "data/RemoteConfigSource.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace remoteconfig_test {

// Feeds the game's fetch handling a designer's remote document from a file, starting
// from (and going back to) the built-in values.
class RemoteDocumentTest : public ::testing::Test {
 protected:
  using Mgr = FirebaseRemoteConfigMgr;

  RemoteDocumentTest() { Mgr::ResetToBuiltInDefaults(); }
  ~RemoteDocumentTest() override {
    Mgr::SetSource(nullptr);
    Mgr::ResetToBuiltInDefaults();
  }
  // The game's fetch handling over a designer's file holding `doc`.
  std::vector<Mgr::KeyReport> Apply(const nlohmann::ordered_json& doc) {
    std::string path = world.data().root() + "/remote.json";
    std::ofstream(path, std::ios::trunc) << doc.dump();
    RemoteConfigSource::Options o;
    o.localFile = path;
    auto source = std::make_shared<RemoteConfigSource>(o, nullptr);
    Mgr::SetSource(source);
    source->SetDefaults(Mgr::InAppDefaults());
    return Mgr::OnFetchComplete(source->FetchBlocking(0));
  }
  static const Mgr::KeyReport* Find(const std::vector<Mgr::KeyReport>& reports, const std::string& key) {
    for (const auto& r : reports)
      if (r.key == key) return &r;
    return nullptr;
  }
  testing_support::HeadlessWorld world;
};

}  // namespace remoteconfig_test
