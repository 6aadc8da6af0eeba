/*
 * Builds the loading screen: a sky backdrop, a title, a progress bar with two labels, and a
 * first-launch panel that starts hidden. The parts that change are stored in StateLoading's
 * fields, which drive the bar and the panel afterwards. Unlike the popups, it is not registered
 * with a StateManager.
 */
#include "screens/StateLoading.h"

#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateLoading* StateLoading::BuildLayout(Scene& scene) {
  ScreenParts parts;
  StateLoading* loading = MakeScreen<StateLoading>(scene, nullptr, "Loading", false, parts);
  // Runs before barFill, the two labels and firstSplashPanel are assigned below, so Init must not
  // rely on them.
  loading->Init();
  // Above every screen the game builds while this one is shown.
  parts.root->GetComponent<engine::Canvas>()->sortingOrder = 100;
  RectTransform* back = Stretch(parts.root, "Sky");
  // Later siblings draw on top, so index 0 keeps the sky behind the frame.
  back->transform().SetSiblingIndex(0);
  Go(back)->AddComponent<Image>()->color = Color::Hex(0x8f9fd0);
  GameObject* f = parts.frame;

  Text* title = Label(f, "Title", "", 150, {0, 420}, {1000, 200}, kGold);
  Localize(title, "startup.title");
  AddTextShadow(title, 8);

  // The bar is drawn without art: the pictures are part of what is loading.
  Box(f, "BarTrack", kPlum, {0, -420}, {BAR_WIDTH + 24, 70}, 35);
  // The pivot is at the left edge, so widening the fill extends it to the right only. It starts 1
  // unit wide at the track's inner left end; the track's extra 24 units leave a 12 unit border on
  // both sides.
  RectTransform* fill =
      Element(f, "BarFill", {0.5f, 0.5f}, {0, 0.5f}, {-BAR_WIDTH / 2, -420}, {1, 46});
  Image* fillImage = Go(fill)->AddComponent<Image>();
  fillImage->color = kGold;
  fillImage->cornerRadius = 23;
  fillImage->raycastTarget = false;
  loading->barFill = fill;
  loading->percentText = Label(f, "Percent", "", 52, {0, -520}, {600, 80});
  loading->stepText = Label(f, "Step", "", 44, {0, -340}, {900, 70});

  // The first-launch panel.
  Image* panel = Box(f, "FirstSplash", kCream, {0, 20}, {860, 560}, 48);
  GameObject* p = Go(panel);
  Text* head = Label(p, "Head", "", 66, {0, 180}, {760, 100}, kInk);
  Localize(head, "startup.first_title");
  Text* body = Label(p, "Body", "", 42, {0, 20}, {740, 220}, kInk);
  body->horizontalOverflow = HorizontalWrapMode::Wrap;
  Localize(body, "startup.first_body");
  Ref<StateLoading> ref(loading);
  FaceButton(p, "ButtonAccept", "green", "startup.accept", "check", {0, -190}, {460, 150}, [ref] {
    if (ref) ref->AcceptClicked();
  });
  loading->firstSplashPanel = p;
  p->SetActive(false);
  return loading;
}
