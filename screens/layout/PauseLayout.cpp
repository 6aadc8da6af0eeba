#include "screens/StatePause.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StatePause* StatePause::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  StatePause* pause = MakeScreen<StatePause>(scene, nullptr, "Pause", true, parts);
  Ref<StatePause> ref(pause);
  GameObject* w = Window(parts.frame, "暂停", {820, 1000}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Label(w, "Hint", "休息一下吧!", 50, {0, 300}, {700, 80}, kInk);
  FaceButton(w, "ButtonResume", "green", "继续", "play", {0, 130}, {600, 160}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  FaceButton(w, "ButtonRestart", "orange", "重新开始", "restart", {0, -70}, {600, 160}, [ref] {
    if (ref) ref->OnRestartClicked();
  });
  FaceButton(w, "ButtonHome", "blue", "主页", "home", {0, -270}, {600, 160}, [ref] {
    if (ref) ref->OnHomeClicked();
  });
  RegisterPopup(states, pause);
  return pause;
}
