#pragma once

#include "screens/SimplePopup.h"

// The popup "Rating", offered now and then by the clear popup's Next: asks for a store
// rating. Either answer goes on to the booster selection of the next level; Rate also
// opens the store page and remembers that the player was sent there.
class StateRating : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/RatingLayout.cpp) and hands it to the state machine.
  static StateRating* BuildLayout(engine::Scene& scene, StateManager& states);

  void OnEnter(bool isAnim) override;
  void OnRateClicked();
  void OnCloseClicked();

 private:
  bool TakeChoice();
  bool choiceMade_ = false;
};
