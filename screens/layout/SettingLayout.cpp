#include "screens/StateSetting.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateSetting* StateSetting::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* screen = MakeScreen<StateSetting>(scene, nullptr, "Setting", true, parts);
  Ref<StateSetting> ref(screen);
  Picture(Window(parts.frame, "setting.title", {800, 760},
                 [ref] {
                   if (ref) ref->OnCloseClicked();
                 }),
          "Icon", "settings", {0, 40}, {280, 280});
  RegisterPopup(states, screen);
  return screen;
}
