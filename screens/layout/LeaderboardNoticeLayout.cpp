/*
 * Builds a small popup with an icon and a wrapped, localized not-signed-in message, then registers
 * it.
 */
#include "screens/LeaderboardNotice.h"

#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

LeaderboardNotice* LeaderboardNotice::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  // Takes the same screen name as StateLeaderboard's layout, the name onShowLeaderboard opens, so
  // a rename has to cover both.
  auto* notice = MakeScreen<LeaderboardNotice>(scene, nullptr, "Leaderboard", true, parts);
  Ref<LeaderboardNotice> ref(notice);
  GameObject* w = Window(parts.frame, "leaderboard.title", {800, 640}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Picture(w, "Icon", "leaderboard", {0, 90}, {220, 220});
  Text* text = Label(w, "Text", "", 46, {0, -110}, {700, 140}, kInk);
  text->horizontalOverflow = HorizontalWrapMode::Wrap;
  Localize(text, "leaderboard.not_signed_in");
  RegisterPopup(states, notice);
  return notice;
}
