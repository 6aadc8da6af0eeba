#include "screens/StateBoosterSelection.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/CustomBaseButton.h"

using namespace engine;
using namespace layout;

StateBoosterSelection* StateBoosterSelection::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* select =
      MakeScreen<StateBoosterSelection>(scene, nullptr, "StateBoosterSelect", true, parts);
  Ref<StateBoosterSelection> ref(select);
  GameObject* w = Window(parts.frame, "booster_select.title", {800, 820});
  select->LevelText = Label(w, "LevelText", "", 64, {0, 230}, {600, 100}, kInk);
  Picture(w, "Magnet", "magnet", {-130, 40}, {170, 170});
  Picture(w, "ExtraTime", "extra_time", {130, 40}, {170, 170});
  select->ButtonPlay =
      FaceButton(w, "ButtonPlay", "green", "common.play", "play", {0, -220}, {560, 160}, [ref] {
        if (ref) ref->OnPlayClicked();
      });
  select->ButtonClose =
      Go(RoundButton(w, "ButtonClose", "round_red", "close", {370, 386}, 124, [ref] {
        if (ref) ref->OnCloseClicked();
      }));
  RegisterPopup(states, select);
  return select;
}
