/*
 * Fills the two chest places of the home screen and ties them to one HomeChests component. Chest
 * builds the same widget for either kind and returns its pieces, which BuildLayout copies into the
 * level or the star fields. The home screen drives the rest through its events: entering it
 * refreshes the progress, leaving it stops the pulses. Both anchors must exist beforehand, as
 * everything visible is parented to them.
 */
#include "screens/HomeChests.h"

#include "engine/ui/Button.h"
#include "screens/StateHome.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {

// Carries the pieces of one chest from Chest to BuildLayout, which needs them under different
// field names for each kind.
struct ChestParts {
  Button* button = nullptr;
  RectTransform* image = nullptr;
  GameObject* incomplete = nullptr;
  GameObject* complete = nullptr;
  Image* fill = nullptr;
  Text* progress = nullptr;
};

// One chest in its 320 x 320 place: its name (or "Open!" when ready) above, the chest
// (glowing when ready) as the button, the progress bar with "count/target" below.
ChestParts Chest(GameObject* anchor, const std::string& kind, const std::string& picture,
                 const std::string& nameKey, std::function<void()> onClick) {
  ChestParts c;
  // Drawn first, so behind the chest: the glow and the "Open!" of a ready chest...
  RectTransform* complete = Element(anchor, kind + "CompletePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 320});
  // Wider than the 320 place on purpose of the glow: at 420 it reaches 50 units past each side.
  Picture(Go(complete), "Glow", "glow", {0, 10}, {420, 420})->color = Color::Hex(0xffd24a);
  Text* open = Label(Go(complete), "Open", "", 46, {0, 145}, {320, 60}, kGold);
  AddTextShadow(open, 4);
  Localize(open, "chest.ready");
  // ...or the chest's name while it fills.
  RectTransform* incomplete = Element(anchor, kind + "IncompletePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 320});
  // The name and "Open!" share the spot {0, 145}, so showing one part means hiding the other.
  Localize(Label(Go(incomplete), "Name", "", 40, {0, 145}, {320, 60}), nameKey);
  c.incomplete = Go(incomplete);
  c.complete = Go(complete);

  // This is the touch area. Picture turns raycastTarget off, so it must be turned on again, and
  // alpha 0 keeps the spriteless image unseen.
  Image* hit = Picture(anchor, "Button" + kind, "", {0, 10}, {300, 230});
  hit->color = Color(1, 1, 1, 0);
  hit->raycastTarget = true;
  c.button = Go(hit)->AddComponent<Button>();
  c.button->transition = SelectableTransition::None;
  c.button->onClick.AddListener(std::move(onClick));
  // The art hangs on its own rect inside the touch area, so moving or scaling this rect leaves the
  // area that takes touches unchanged.
  c.image = Element(Go(hit), kind + "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Picture(Go(c.image), "Chest", picture, {0, 0}, {230, 230});

  Picture(anchor, "Track", "bar_track", {0, -130}, {290, 56}, ImageType::Sliced)->pixelsPerUnitMultiplier = 1.6f;
  // Same rect as the track and created after it, so the fill covers the track and the text covers
  // both.
  c.fill = Picture(anchor, "Progress", "bar_fill_gold", {0, -130}, {290, 56}, ImageType::Filled);
  c.progress = Label(anchor, "TextProgress", "", 40, {0, -128}, {290, 56});
  return c;
}

}  // namespace

HomeChests* HomeChests::BuildLayout(Scene& scene, StateHome& home, GameObject* levelAnchor, GameObject* starAnchor) {
  // The component sits on the home screen's own object, not on the anchors.
  auto* chests = home.gameObject().AddComponent<HomeChests>();
  chests->home = &home;
  Ref<HomeChests> ref(chests);

  ChestParts level = Chest(levelAnchor, "LevelChest", "chest", "chest.level_name", [ref] {
    if (ref) ref->OnLevelChestClicked();
  });
  chests->ButtonLevelChest = level.button;
  chests->LevelChestImage = level.image;
  chests->LevelChestIncompletePart = level.incomplete;
  chests->LevelChestCompletePart = level.complete;
  chests->ImageProgressLevel = level.fill;
  chests->TextLevelChestProgress = level.progress;

  ChestParts star = Chest(starAnchor, "StarChest", "star_chest", "chest.star_name", [ref] {
    if (ref) ref->OnStarChestClicked();
  });
  chests->ButtonStarChest = star.button;
  chests->StarChestImage = star.image;
  chests->StarChestInconpletePart = star.incomplete;
  chests->StarChestCompletePart = star.complete;
  chests->ImageProgressStar = star.fill;
  chests->TextStarChestProgress = star.progress;

  home.onEnter.AddListener([ref] {
    if (ref) ref->UpdateProgressChest();
  });
  home.onExit.AddListener([ref] {
    if (ref) ref->StopPulses();
  });
  return chests;
}
