/*
 * Lets the save tests play both sides of a component. Set acts as the game changing its data and
 * raises the changed flag; SetData acts as the load and leaves the flag alone, so loaded data does
 * not count as changed.
 */
#pragma once

#include "data/ISaveData.h"
#include "data/SaveGameManager.h"

#include <string>
#include <vector>

namespace data_test {

// A component of the keyed save container that keeps one JSON text and remembers
// every text it was handed on load.
class SaveTestRecord : public ISaveData {
 public:
  SaveTestRecord(SaveGameManager& manager, std::string name, bool mandatory = true)
      : manager_(manager), name_(std::move(name)), mandatory_(mandatory) {}

  void Set(std::string json) {
    json_ = std::move(json);
    changed_ = true;
  }
  const std::vector<std::string>& received() const { return received_; }
  // Needs at least one earlier SetData; on an empty list back() is undefined.
  const std::string& last() const { return received_.back(); }

  std::string GetData() const override { return json_; }
  void SetData(const std::string& data) override {
    received_.push_back(data);
    json_ = data;
  }
  // Not called by the constructor, so a test must call it before saving or loading.
  void RegisterSaveData() override {
    if (mandatory_)
      manager_.RegisterMandatoryData(name_, this);
    else
      manager_.RegisterOptionalData(name_, this);
  }
  bool DataChanged() const override { return changed_; }
  void SetDataChanged(bool changed) override { changed_ = changed; }

 private:
  SaveGameManager& manager_;
  std::string name_;
  bool mandatory_;
  std::string json_;
  bool changed_ = false;
  std::vector<std::string> received_;
};

}  // namespace data_test
