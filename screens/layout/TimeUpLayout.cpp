/*
 * Builds the time-up window and stores the pieces that change at run time in the fields of
 * StateTimeUp. Three pairs of pieces share one place each: the two top panels, the two continue
 * parts and the two captions under the video button. They are alternatives, and this layout does
 * not pick between them. Button clicks go back to the screen's own handlers, and the finished
 * screen is handed to the StateManager at the end.
 */
#include "screens/StateTimeUp.h"

#include "engine/ui/Button.h"
#include "screens/CoinPart.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {
// The price under a coin-continue button.
Text* Price(GameObject* parent, Vec2 pos) {
  // The icon covers x -78 to -22 and the label box -36 to 84, so the pair sits about centred in
  // its holder. The label starts empty because the layout does not know the price.
  RectTransform* r = Element(parent, "Price", {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 60});
  Picture(Go(r), "Coin", "coin", {-50, 0}, {56, 56});
  return Label(Go(r), "TextCoinToContinue", "", 44, {24, 0}, {120, 60}, kInk);
}
}  // namespace

StateTimeUp* StateTimeUp::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* timeUp = MakeScreen<StateTimeUp>(scene, nullptr, "TimeUp", true, parts);
  // Click handlers capture this reference and test it before use, so a click that outlives the
  // screen does nothing.
  Ref<StateTimeUp> ref(timeUp);
  // The window rides on RBackground, whose local y the continue options set (122.1 with
  // one row of options, 226 with the video continue and its banner).
  RectTransform* back = Element(parts.frame, "RBackground", {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0, BACKGROUND_Y_ONE_OPTION}, {860, 980});
  timeUp->RBackground = back;
  GameObject* w = Window(Go(back), "timeup.title", {860, 980});
  // Cancels the background's own offset: 122.1 - 122.1 = 0 puts the window at the middle of the
  // frame with one row of options. When RBackground moves to 226, the window rises with it by
  // 103.9.
  w->GetComponent<RectTransform>()->SetAnchoredPosition({0, -BACKGROUND_Y_ONE_OPTION});

  RectTransform* sixty = Element(w, "Panel60Seconds", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 320}, {760, 150});
  Picture(Go(sixty), "Clock", "clock", {-250, 0}, {130, 130});
  Localize(Label(Go(sixty), "Text", "", 52, {70, 0}, {520, 100}, kInk), "timeup.more_time");
  timeUp->rtPanel60Seconds = sixty;
  // Same place and size as Panel60Seconds, so only one of the two can be readable at a time.
  RectTransform* lose = Element(w, "LoseStar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 320}, {760, 150});
  Localize(Label(Go(lose), "Text", "", 44, {0, 30}, {740, 60}, kInk), "timeup.lose_stars");
  timeUp->textStarLoseQuantity = Label(Go(lose), "TextStarLoseQuantity", "", 56, {0, -36}, {400, 70}, kInk);
  timeUp->rtLoseStar = lose;

  // The video continue, with a coin continue beside it.
  RectTransform* free = Element(w, "FreePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {780, 300});
  Image* banner = Picture(Go(free), "DailyFreeBanner", "ribbon", {0, 120}, {420, 90}, ImageType::Sliced);
  Localize(Label(Go(banner), "Text", "", 40, {0, 6}, {380, 70}), "timeup.daily_free");
  timeUp->DailyFreeBanner = Go(banner);
  timeUp->VideoContinue = FaceButton(Go(free), "VideoContinue", "green", "timeup.continue", "video",
                                     {-190, -10}, {370, 140}, [ref] {
                                       if (ref) ref->OnVideoRewardClicked();
                                     });
  timeUp->ButtonCoinContinueFreePart =
      FaceButton(Go(free), "ButtonCoinContinueFreePart", "orange", "timeup.continue", "coin",
                 {190, -10}, {370, 140}, [ref] {
                   if (ref) ref->OnCoinClicked();
                 });
  // First entry of TextCoinToContinues; the lone coin button's price below is the second. This
  // price is a child of its button, so it moves and hides with it. The button reaches 70 below its
  // centre and the price starts at 80, which leaves a gap of 10.
  timeUp->TextCoinToContinues.emplace_back(Price(Go(timeUp->ButtonCoinContinueFreePart.get()), {0, -110}));
  timeUp->FreePart = Go(free);

  // The coin continue alone.
  RectTransform* coin = Element(w, "CoinPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {780, 300});
  // CoinPart lies exactly over FreePart. Both coin buttons end in OnCoinClicked, so the purchase
  // does not depend on which part is visible.
  timeUp->ButtonCoinContinue = FaceButton(Go(coin), "ButtonCoinContinue", "orange", "timeup.continue",
                                          "coin", {0, 10}, {520, 160}, [ref] {
                                            if (ref) ref->OnCoinClicked();
                                          });
  timeUp->TextCoinToContinues.emplace_back(Price(Go(coin), {0, -110}));
  timeUp->CoinPart_ = Go(coin);

  // Coins for a video.
  timeUp->VideoReward = FaceButton(w, "VideoReward", "purple", "timeup.video_coins", "video",
                                   {0, -140}, {520, 140}, [ref] {
                                     if (ref) ref->OnVideoClicked();
                                   });
  // Both captions are children of the button and share one spot below it: the coin count in
  // ActivePart, the time in InactivePart.
  GameObject* vr = Go(timeUp->VideoReward.get());
  RectTransform* active = Element(vr, "ActivePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {500, 56});
  timeUp->VideoCoinCount = Label(Go(active), "VideoCoinCount", "", 36, {0, 0}, {500, 56}, kInk);
  timeUp->ActivePart = Go(active);
  RectTransform* inactive = Element(vr, "InactivePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {500, 56});
  timeUp->VideoTimeText = Label(Go(inactive), "VideoTimeText", "", 36, {0, 0}, {500, 56}, kInk);
  timeUp->InactivePart = Go(inactive);

  Text* noVideo = Label(w, "NoVideoText", "", 38, {0, -270}, {760, 60}, kInk);
  Localize(noVideo, "timeup.no_video");
  timeUp->NoVideoText = Go(noVideo);

  RectTransform* noThanks = Element(w, "NoThanks", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -370}, {420, 130});
  // The group sits on the holder, not on the button, so one alpha value fades the button's face
  // and label together.
  timeUp->canvasGroupButtonNoThanks = Go(noThanks)->AddComponent<CanvasGroup>();
  FaceButton(Go(noThanks), "ButtonNoThanks", "grey", "timeup.no_thanks", "", {0, 0}, {420, 120}, [ref] {
    if (ref) ref->OnNoThanksClicked();
  });

  // CoinCounter returns its label through this pointer. The counter hangs on the frame and not on
  // RBackground, so it stays in its corner when the window moves.
  Text* coins = nullptr;
  // Top right: the level's own counters stay readable at the top left.
  RectTransform* corner = Element(parts.frame, "CoinCorner", {1, 1}, {1, 1}, {-30, -110}, {300, 90});
  timeUp->coinPart = CoinCounter(scene, Go(corner), {0, 0}, &coins);
  timeUp->CoinValue = coins;
  // Published last, when the fields above are filled, so that code reaching the screen through the
  // manager finds them set.
  states.stateTimeUp = timeUp;
  RegisterPopup(states, timeUp);
  return timeUp;
}
