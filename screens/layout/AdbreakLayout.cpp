/*
 * Builds the ad-break popup as a titled window with an icon and a bar, and keeps the bar's fill
 * image for the screen's code before registering the popup.
 */
#include "screens/StateAdbreak.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateAdbreak* StateAdbreak::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* adbreak = MakeScreen<StateAdbreak>(scene, nullptr, "StateAdbreak", true, parts);
  GameObject* w = Window(parts.frame, "adbreak.title", {800, 600});
  Picture(w, "Icon", "video", {0, 60}, {200, 200});
  Picture(w, "Track", "bar_track", {0, -150}, {560, 48}, ImageType::Sliced);
  // Same place and size as the track.
  Image* fill = Picture(w, "Fill", "bar_fill", {0, -150}, {560, 48}, ImageType::Filled);
  adbreak->Fill = fill;
  RegisterPopup(states, adbreak);
  return adbreak;
}
