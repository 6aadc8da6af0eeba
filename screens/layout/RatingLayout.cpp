/*
 * Builds the rating popup: a row of stars, a wrapped question, and buttons to rate or put it off.
 * The stars are plain pictures without click handlers.
 */
#include "screens/StateRating.h"

#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateRating* StateRating::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* rating = MakeScreen<StateRating>(scene, nullptr, "Rating", true, parts);
  Ref<StateRating> ref(rating);
  GameObject* w = Window(parts.frame, "rating.title", {820, 860}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  // Centres run from -260 to -260 + 130 * 4 = 260, which keeps the row symmetrical with 10 units
  // between stars.
  for (int i = 0; i < 5; ++i)
    Picture(w, "Star" + std::to_string(i), "star", {-260.0f + 130.0f * static_cast<float>(i), 200}, {120, 120});
  Text* ask = Label(w, "Question", "", 46, {0, 20}, {720, 160}, kInk);
  ask->horizontalOverflow = HorizontalWrapMode::Wrap;
  Localize(ask, "rating.question");
  FaceButton(w, "ButtonRate", "green", "rating.rate", "star", {0, -180}, {560, 150}, [ref] {
    if (ref) ref->OnRateClicked();
  });
  // Later goes through the same handler as closing the window.
  FaceButton(w, "ButtonLater", "grey", "rating.later", "", {0, -330}, {420, 110}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  RegisterPopup(states, rating);
  return rating;
}
