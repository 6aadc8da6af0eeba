#include "screens/StateHome.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateHome* StateHome::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  StateHome* home = MakeScreen<StateHome>(scene, nullptr, "Home", false, parts);
  RectTransform* back = Stretch(parts.root, "Sky");
  back->transform().SetSiblingIndex(0);
  Image* sky = Go(back)->AddComponent<Image>();
  sky->color = Color::Hex(0x8f9fd0);
  GameObject* f = parts.frame;
  Text* title = Label(f, "Title", "", 150, {0, 520}, {1000, 200}, kGold);
  Localize(title, "home.title");
  AddTextShadow(title, 8);
  Picture(f, "Emblem", "star_chest", {0, 150}, {420, 420});
  home->TextLevel = Label(f, "TextLevel", "", 64, {0, -140}, {600, 100});
  Ref<StateHome> ref(home);
  FaceButton(f, "ButtonPlay", "green", "common.play", "play", {0, -330}, {560, 170}, [ref] {
    if (ref) ref->OnPlayClicked();
  });

  Text* coins = nullptr;
  CoinCounter(scene, f, {30, -110}, &coins);
  home->CoinQuanlity = coins;

  RectTransform* tr = Element(f, "TRButton", {1, 1}, {1, 1}, {-30, -100}, {140, 140});
  RoundButton(Go(tr), "ButtonSetting", "round_blue", "settings", {0, 0}, 130,
              [] { StateManager::I()->LoadPopup("Setting"); });
  home->TRButton = Go(tr);
  states.stateHome = home;
  RegisterState(states, home);
  return home;
}
