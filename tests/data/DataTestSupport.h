#pragma once

#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"

#include <memory>
#include <string>
#include <vector>

namespace data_test {

// A preference store on a file, installed as the player's for its lifetime, whose
// writes of chosen keys fail inside the database (as a full disk or an I/O error
// would), so that a change of several keys can be caught half-way.
class FailingPrefs {
 public:
  explicit FailingPrefs(const std::string& folder);
  ~FailingPrefs();
  FailingPrefs(const FailingPrefs&) = delete;
  FailingPrefs& operator=(const FailingPrefs&) = delete;

  engine::PrefStore& store() { return *store_; }
  // From now on every insert, update or delete of `key` is refused.
  void FailWritesOf(const std::string& key);
  // The refusals end.
  void StopFailing();
  // What the database file holds, read by another connection ("key=type:value").
  std::vector<std::string> OnDisk() const;

 private:
  std::string path_;
  engine::PrefStore* previous_;
  std::unique_ptr<engine::PrefStore> store_;
  int triggers_ = 0;
};

// Everything stored, as comparable text ("key=type:value").
std::vector<std::string> Snapshot(engine::PrefStore& store);

// Names of the events queued so far in the current scene.
std::vector<std::string> EventNames();

}  // namespace data_test
