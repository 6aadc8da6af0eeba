#pragma once

#include <string>
#include <vector>

class SaveGameManager;

// A component whose state is kept in the keyed save container (SaveGameManager)
// rather than in the preference store. It registers under a name; on load it
// receives its stored text, and it reports when its state has changed so that
// the next save writes it.
//
// A registered object that is destroyed takes itself out of the container, so the
// container never calls a dead object.
class ISaveData {
 public:
  ISaveData() = default;
  // A copy is a new object: it is registered nowhere.
  ISaveData(const ISaveData&) {}
  ISaveData& operator=(const ISaveData&) { return *this; }
  virtual ~ISaveData();

  // The record to keep, as JSON text.
  virtual std::string GetData() const = 0;
  // The stored JSON text, or an empty string when nothing (readable) is stored.
  virtual void SetData(const std::string& data) = 0;
  // Registers with the container (SaveGameManager::I()).
  virtual void RegisterSaveData() = 0;
  virtual bool DataChanged() const = 0;
  virtual void SetDataChanged(bool changed) = 0;

 private:
  friend class SaveGameManager;
  std::vector<SaveGameManager*> registeredWith_;
};
