/*
 * Builds the settings popup: two on/off rows, a language row and a column of action buttons.
 * SwitchRow makes the on/off rows and attaches the component type given as its template argument,
 * so sound and vibration share a look but keep their own behaviour. The returned switches are
 * stored in the screen, while clicks go to StateSetting's handlers.
 */
#include "screens/StateSetting.h"

#include "engine/ui/SpriteLibrary.h"
#include "screens/layout/LayoutKit.h"
#include "ui/ButtonSound.h"
#include "ui/ButtonVibrate.h"
#include "ui/CustomBaseButton.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {

// One switch row: a caption and a round button whose icon shows on or off.
template <class Switch>
Switch* SwitchRow(GameObject* w, const std::string& name, const char* captionKey, const char* on,
                  const char* off, float y, std::function<void()> onClick) {
  // The caption and its button share y, so a row moves as one. The caption spans x from -340 to
  // 100 and the button from 180 to 320.
  Localize(Label(w, name + "Caption", "", 52, {-120, y}, {440, 90}, kInk, TextAnchor::MiddleLeft),
           captionKey);
  CustomBaseButton* button = RoundButton(w, name, "round_green", on, {250, y}, 140, std::move(onClick));
  auto* toggle = Go(button)->AddComponent<Switch>();
  // Takes the button's first child as the icon, so this depends on the order in which RoundButton
  // creates its children; a different first child would give the switch the wrong image or none.
  toggle->status = Go(button)->transform().children()[0]->gameObject().GetComponent<Image>();
  // Both sprites are looked up once here, so the switch can swap them without knowing their names.
  // The button itself starts with the on icon, whatever the setting is.
  toggle->onSprite = SpriteLibrary::Default().Get(on);
  toggle->offSprite = SpriteLibrary::Default().Get(off);
  return toggle;
}

}  // namespace

StateSetting* StateSetting::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* screen = MakeScreen<StateSetting>(scene, nullptr, "Setting", true, parts);
  Ref<StateSetting> ref(screen);
  GameObject* w = Window(parts.frame, "setting.title", {840, 1260}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  screen->soundSwitch = SwitchRow<ButtonSound>(w, "ButtonSound", "setting.sound", "sound_on",
                                               "sound_off", 420, [ref] {
                                                 if (ref) ref->OnSoundClicked();
                                               });
  screen->vibrateSwitch = SwitchRow<ButtonVibrate>(w, "ButtonVibrate", "setting.vibrate",
                                                   "vibrate_on", "vibrate_off", 250, [ref] {
                                                     if (ref) ref->OnVibrateClicked();
                                                   });
  Localize(Label(w, "LanguageCaption", "", 52, {-120, 80}, {440, 90}, kInk, TextAnchor::MiddleLeft),
           "setting.language");
  FaceButton(w, "ButtonLanguage", "blue", "setting.language_name", "", {200, 80}, {280, 120}, [ref] {
    if (ref) ref->OnLanguageClicked();
  });
  FaceButton(w, "ButtonRate", "orange", "setting.rate", "star", {0, -70}, {600, 140}, [ref] {
    if (ref) ref->OnRatingClicked();
  });
  FaceButton(w, "ButtonMail", "blue", "setting.feedback", "", {0, -220}, {600, 140}, [ref] {
    if (ref) ref->OnMailUsClicked();
  });
  // The wide buttons are 140 high and 150 apart, leaving gaps of 10. ButtonMoreGames is only 120
  // high, so a step of 140 to -510 keeps the same gap.
  FaceButton(w, "ButtonLeaderboard", "purple", "setting.leaderboard", "leaderboard", {0, -370},
             {600, 140}, [ref] {
               if (ref) ref->OnLeaderboardClicked();
             });
  // Stores the GameObject rather than the button, which lets the screen show or hide the whole
  // entry.
  screen->ButtonMoreGames = Go(FaceButton(w, "ButtonMoreGames", "green", "setting.more_games", "",
                                          {0, -510}, {600, 120}, [ref] {
                                            if (ref) ref->OnMoreGamesClicked();
                                          }));
  RegisterPopup(states, screen);
  return screen;
}
