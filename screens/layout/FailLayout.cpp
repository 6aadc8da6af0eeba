/*
 * Builds the fail popup: a dimmed screen with one window holding a sad star, the fail count, and
 * the restart, home and skip buttons. Widgets whose text or visibility can change later go into
 * StateFail fields, and clicks reach its handlers through a Ref that is tested first. The popup is
 * registered last, when its fields are filled.
 */
#include "screens/StateFail.h"

#include "engine/ui/Button.h"
#include "screens/CoinPart.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateFail* StateFail::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* fail = MakeScreen<StateFail>(scene, nullptr, "Fail", true, parts);
  Ref<StateFail> ref(fail);
  GameObject* w = Window(parts.frame, "fail.title", {820, 960});
  Picture(w, "StarSad", "star_sad", {0, 230}, {260, 260});
  fail->TextFailCount = Label(w, "TextFailCount", "", 44, {0, 60}, {740, 60}, kInk);
  FaceButton(w, "ButtonRestart", "green", "fail.restart", "restart", {0, -70}, {560, 150}, [ref] {
    if (ref) ref->OnRestartClicked();
  });
  fail->ButtonHome = Go(FaceButton(w, "ButtonHome", "blue", "fail.home", "home", {0, -250},
                                   {560, 150}, [ref] {
                                     if (ref) ref->OnHomeClicked();
                                   }));
  // Skip has the same place and size as Home, so with both active it covers Home as the later
  // sibling. It passes no icon, which keeps the caption centred; the video picture is added by
  // hand below.
  fail->ButtonSkip = FaceButton(w, "ButtonSkip", "orange", "fail.skip", "", {0, -250}, {560, 150}, [ref] {
    if (ref) ref->OnSkipClicked();
  });
  GameObject* face = Go(fail->ButtonSkip.get());
  RectTransform* video = Element(face, "PanelSkipVideo", {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 6}, {100, 100});
  Picture(Go(video), "Video", "video", {0, 0}, {96, 96});
  fail->PanelSkipVideo = Go(video);
  RectTransform* coin = Element(face, "PanelSkipCoin", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -112}, {220, 60});
  Picture(Go(coin), "Coin", "coin", {-46, 0}, {56, 56});
  fail->TextCoinToSkip = Label(Go(coin), "TextCoinToSkip", "", 44, {28, 0}, {120, 60}, kInk);
  fail->PanelSkipCoin = Go(coin);
  Text* noVideo = Label(w, "NoVideoText", "", 38, {0, -390}, {760, 60}, kInk);
  Localize(noVideo, "fail.no_video");
  fail->NoVideoText = Go(noVideo);
  Text* coins = nullptr;
  // CoinCounter pins itself to its parent's top left, so this holder is what brings it to the
  // right corner.
  RectTransform* corner = Element(parts.frame, "CoinCorner", {1, 1}, {1, 1}, {-30, -110}, {300, 90});
  fail->PanelCoin = CoinCounter(scene, Go(corner), {0, 0}, &coins);
  RegisterPopup(states, fail);
  return fail;
}
