/*
 * Builds the home screen: sky, title, turning emblem, play button, coin counter, round buttons and
 * two empty places for the chests. Pieces needed later are kept in StateHome fields, and clicks go
 * to its handlers through a Ref. The finished screen is stored as states.stateHome and also added
 * to the list of states.
 */
#include "screens/StateHome.h"

#include "engine/tween/TransformTweens.h"
#include "screens/CoinPart.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/CustomBaseButton.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateHome* StateHome::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  StateHome* home = MakeScreen<StateHome>(scene, nullptr, "Home", false, parts);
  RectTransform* back = Stretch(parts.root, "Sky");
  // MakeScreen has already added the panel, so the sky must move to index 0 or it would cover it.
  // It hangs on the root, not the frame, to fill the whole screen.
  back->transform().SetSiblingIndex(0);
  Image* sky = Go(back)->AddComponent<Image>();
  sky->color = Color::Hex(0x8f9fd0);
  GameObject* f = parts.frame;
  Ref<StateHome> ref(home);
  Text* title = Label(f, "Title", "", 150, {0, 560}, {1000, 200}, kGold);
  Localize(title, "home.title");
  AddTextShadow(title, 8);
  // The light behind the emblem turns slowly and glows over the sky.
  Image* rays = Picture(f, "Rays", "rays", {0, 250}, {560, 560});
  rays->additive = true;
  // A turn of -360 ends where it began, so without FastBeyond360 nothing would move. Linear easing
  // hides the seam between the endless 16-second loops.
  DOLocalRotate(rays->transform(), {0, 0, -360}, 16, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
  Picture(f, "Emblem", "star", {0, 250}, {340, 340});
  home->TextLevel = Label(f, "TextLevel", "", 64, {0, -10}, {600, 100});
  FaceButton(f, "ButtonPlay", "green", "common.play", "play", {0, -190}, {560, 170}, [ref] {
    if (ref) ref->OnPlayClicked();
  });

  // The chests' places: the chest screens fill them.
  Element(f, "LevelChest", {0.5f, 0.5f}, {0.5f, 0.5f}, {-250, -500}, {320, 320});
  // The returned rects are dropped, so these places can only be reached through the tree.
  Element(f, "StarChest", {0.5f, 0.5f}, {0.5f, 0.5f}, {250, -500}, {320, 320});

  Text* coins = nullptr;
  CoinPart* coinPart = CoinCounter(scene, f, {30, -110}, &coins);
  home->CoinQuanlity = coins;
  home->coinPart = coinPart;
  home->Coin = coinPart->Coin;
  // A child of the counter, so it follows it when the counter moves.
  RoundButton(Go(coinPart), "ButtonShop", "round_green", "plus", {150, 0}, 84, [ref] {
    if (ref) ref->OnShopClicked();
  });

  // One holder for both corner buttons, so they can be moved together.
  RectTransform* tr = Element(f, "TRButton", {1, 1}, {1, 1}, {-30, -100}, {300, 140});
  CustomBaseButton* setting =
      RoundButton(Go(tr), "ButtonSetting", "round_blue", "settings", {80, 0}, 130, [ref] {
        if (ref) ref->OnSettingClicked();
      });
  home->ImageSetting = Go(setting)->GetComponent<Image>();
  RoundButton(Go(tr), "ButtonLeaderboard", "round_orange", "leaderboard", {-70, 0}, 130, [ref] {
    if (ref) ref->OnLeaderboardClicked();
  });
  home->TRButton = Go(tr);

  CustomBaseButton* collection =
      RoundButton(f, "ButtonCollection", "round_purple", "chest", {-400, -820}, 130, [ref] {
        if (ref) ref->OnButtonCollectionClicked();
      });
  Localize(Label(Go(collection), "Caption", "", 34, {0, -90}, {260, 50}), "home.collection");

  states.stateHome = home;
  RegisterState(states, home);
  return home;
}
