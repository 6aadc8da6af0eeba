#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DragableObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

// A test hook (--probe): prints what a test driving the game from outside needs to
// find and check a match, as one line "twinfall-probe {json}" on stdout whenever it
// changes, and at least once a second. The line tells the level being played, the
// level stored in the player's data, whether objects are still spawning, the objects
// and pairs left, the top popup, whether the tutorial hand shows, whether an object is
// selected ("selected": tapped and held up, waiting for its twin), the button a booster
// tutorial points at ("booster": a point as below, else null), and a pair of twins
// the player can see, as points in the window ("u", "v": 0..1 from its top-left
// corner; null while one of them is hidden). The same pair is reported until both of
// its objects have left the field, or until it lies hidden with neither object held
// (then another is picked); "pairsGone" counts the pairs that left. Each line
// also carries the frames run and the pictures drawn so far ("frame", "drawn"), which
// alone never make a line due. It reads the game's state and changes nothing.
class PairProbe : public engine::Component {
 public:
  void Update() override;

 private:
  nlohmann::ordered_json Describe();
  bool PreviousPairGone() const;
  bool PairInPlay() const;
  bool PairHidden() const;

  std::vector<engine::Ref<DragableObject>> pair_;
  std::string last_;
  int framesSincePrint_ = 0;
  int pairsGone_ = 0;
};
