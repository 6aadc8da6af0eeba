#include "screens/StateGame.h"

#include "core/TutorialManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ShinyEffect.h"
#include "engine/ui/SpriteLibrary.h"
#include "screens/ComboBar.h"
#include "screens/FreezeBoosterButton.h"
#include "screens/HintBoosterButton.h"
#include "screens/LightEffectNoLoop.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/CustomBaseButton.h"
#include "ui/LightEffect.h"
#include "ui/LocalizedText.h"
#include "ui/SafeAreaPanel.h"
#include "ui/ShinyEffectLoop.h"

// The in-game HUD: the top bar (level, stars, clock, pause), the frost of a freeze, the
// combo bar, the hint and freeze buttons, the tutorial's instruction, praise and hand,
// and the points the stars and the extra time fly between.

using namespace engine;
using namespace layout;

namespace {

// The world markers that place the booster buttons and the combo bar: points of the
// floor plane near the bottom and the top of the view.
constexpr Vec3 kBoosterMarker{0, 0, -7.1f};
constexpr Vec3 kComboBarMarker{0, 0, 5.3f};

GameObject* TopBar(StateGame* game, GameObject* hud) {
  RectTransform* top = Element(hud, "Top", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kLayoutWidth, 300});
  FitWidth(top);
  GameObject* bar = Go(top);

  RectTransform* level = Element(bar, "PanelLevel", {0, 1}, {0, 1}, {28, -24}, {250, 86});
  Box(Go(level), "Back", kPlum, {0, 0}, {250, 86}, 43);
  game->TextLevel = Label(Go(level), "TextLevel", "", 48, {0, 2}, {240, 80});
  game->RtPanelLevel = level;

  RectTransform* star = Element(bar, "PanelStar", {0, 1}, {0, 1}, {28, -126}, {250, 86});
  Box(Go(star), "Back", kCream, {14, 0}, {222, 80}, 40);
  Image* icon = Picture(Go(star), "Star", "star", {-82, 2}, {104, 104});
  game->RectTo = &icon->rectTransform();
  game->StarQuanlity = Label(Go(star), "StarQuanlity", "0", 50, {30, 0}, {150, 80}, kInk);
  game->RtPanelStar = star;

  RectTransform* clock = Element(bar, "TimeProgress", {0.5f, 1}, {0.5f, 1}, {0, -22}, {380, 150});
  GameObject* c = Go(clock);
  Box(c, "Back", kCream, {0, 0}, {380, 150}, 48);
  Image* clockIcon = Picture(c, "Clock", "clock", {-128, 4}, {120, 120});
  game->Clock = &clockIcon->rectTransform();
  game->TimeText = Label(c, "TimeText", "00:00", 72, {48, 22}, {230, 90}, kInk);
  Picture(c, "Track", "bar_track", {48, -40}, {230, 30}, ImageType::Sliced)
      ->pixelsPerUnitMultiplier = 1.6f;
  Image* fill = Picture(c, "Fill", "bar_fill_blue", {48, -40}, {230, 30}, ImageType::Filled);
  fill->pixelsPerUnitMultiplier = 1.6f;
  game->TimeFill = fill;
  for (int i = 0; i < 3; ++i) {
    static const Vec2 spots[] = {{-170, 50}, {-80, 62}, {-150, -52}};
    Image* spark = Picture(c, "Sparkle", "sparkle", spots[i], {64, 64});
    game->LightEffectNoLoops.emplace_back(Go(spark)->AddComponent<LightEffectNoLoop>());
  }
  game->TransformTimeProgress = clock;

  RectTransform* tr = Element(bar, "TRButton", {1, 1}, {1, 1}, {-24, -22}, {140, 140});
  Ref<StateGame> ref(game);
  CustomBaseButton* pause =
      RoundButton(Go(tr), "ButtonPause", "round_orange", "pause", {0, 0}, 136, [ref] {
        if (ref) ref->OnPauseClicked();
      });
  game->ImagePause = Go(pause)->GetComponent<Image>();
  game->TRButton = tr;
  return bar;
}

// The frost over the clock and over the whole field while the time is frozen.
void Frost(StateGame* game, GameObject* root, GameObject* clockPanel) {
  RectTransform* screen = Stretch(root, "FrostScreen");
  screen->transform().SetSiblingIndex(0);
  Image* veil = Go(screen)->AddComponent<Image>();
  veil->color = Color::Hex(0xbfefff, 0.3f);
  veil->raycastTarget = false;
  RectTransform* panel =
      Element(clockPanel, "FrostClock", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {380, 150});
  Box(Go(panel), "Ice", Color::Hex(0xd8f6ff, 0.45f), {0, 0}, {380, 150}, 48, false);
  Picture(Go(panel), "Snow", "freeze", {150, 50}, {70, 70});
  for (RectTransform* r : {screen, panel}) {
    auto* group = Go(r)->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    Go(r)->SetActive(false);
    game->FreezeImages.emplace_back(group);
  }
}

void ComboBarWidget(GameObject* hud, GameObject* existing) {
  GameObject* go = existing;
  go->transform().SetParent(&hud->transform(), false);
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta({500, 84});
  rect->SetAnchoredPosition({0, 0});
  FitWidth(rect);
  auto* bar = go->GetComponent<ComboBar>();
  auto* group = go->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  bar->_canvasGroup = group;
  GameObject* body = Go(Stretch(go, "Bar"));  // the first child: hidden on the first levels
  Box(body, "Back", kPlum, {0, 0}, {500, 84}, 42);
  Image* track = Picture(body, "Track", "bar_track", {78, 0}, {270, 34}, ImageType::Sliced);
  track->pixelsPerUnitMultiplier = 1.4f;
  Image* fill = Picture(body, "Fill", "bar_fill_gold", {78, 0}, {270, 34}, ImageType::Filled);
  fill->pixelsPerUnitMultiplier = 1.4f;
  fill->SetFillAmount(bar->fill);
  bar->ComboBackground = fill;
  Text* text = Label(body, "ComboText", bar->text, 42, {-140, 2}, {190, 70}, kGold);
  AddTextShadow(text, 3);
  bar->ComboText = text;
}

BoosterButton* Booster(StateGame* game, GameObject* row, bool hint, Vec2 pos) {
  const char* name = hint ? "ButtonHint" : "ButtonFreeze";
  Ref<StateGame> ref(game);
  std::function<void()> click = [ref, hint] {
    if (!ref) return;
    if (hint)
      ref->OnHintClicked();
    else
      ref->OnFreezeTimeClicked();
  };
  Image* bg =
      UiFactory::CreateImage(row, name, hint ? "round_purple" : "round_blue", pos, {190, 190});
  GameObject* go = Go(bg);
  GameObject* unlock = Go(Stretch(go, "Unlock"));
  Picture(unlock, "Icon", hint ? "hint" : "freeze", {0, 6}, {124, 124});
  // A glint sweeps across the usable button now and then, and its sparkle twinkles.
  auto* glint = Go(Stretch(unlock, "Shine"))->AddComponent<ShinyEffect>();
  glint->brightness = 0.5f;
  auto* sweep = Go(glint)->AddComponent<ShinyEffectLoop>();
  sweep->shinyEffect = glint;
  sweep->playOnEnable = true;
  Image* shine = Picture(unlock, "Overlay", "sparkle", {-46, 50}, {46, 46});
  shine->additive = true;
  auto* twinkle = Go(shine)->AddComponent<LightEffect>();
  twinkle->randomRange = 12;
  twinkle->minSize = 0.7f;
  GameObject* lock = Go(Stretch(go, "Lock"));
  Picture(lock, "Icon", "lock", {0, 18}, {96, 96});
  Box(lock, "CaptionBack", kPlum, {0, -58}, {150, 52}, 26, false);
  Text* required = Label(lock, "TextLevelRequired", "", 34, {0, -57}, {150, 50});
  RectTransform* counter = Element(go, "Counter", {1, 1}, {0.5f, 0.5f}, {-22, -22}, {78, 78});
  Picture(Go(counter), "Badge", "badge", {0, 0}, {78, 78});
  Text* count = Label(Go(counter), "TextCount", "0", 42, {0, 2}, {78, 70});
  RectTransform* oos = Element(go, "OutOfStock", {1, 1}, {0.5f, 0.5f}, {-22, -22}, {80, 80});
  Picture(Go(oos), "Badge", "round_green", {0, 0}, {80, 80});
  Picture(Go(oos), "Plus", "plus", {0, 2}, {50, 50});

  go->SetActive(false);  // the settings are read when the button wakes
  auto* button = go->AddComponent<CustomBaseButton>();
  button->buttonName = hint ? "hint" : "freeze";
  button->enableColorTint = true;
  button->transition = SelectableTransition::None;
  BoosterButton* booster =
      hint ? static_cast<BoosterButton*>(go->AddComponent<HintBoosterButton>())
           : static_cast<BoosterButton*>(go->AddComponent<FreezeBoosterButton>());
  booster->_button = button;
  booster->_lockPart = lock;
  booster->_unlockPart = unlock;
  booster->_outOfStockPart = Go(oos);
  booster->_counter = Go(counter);
  booster->_overlay = Go(shine);
  booster->_textLevelRequired = required;
  booster->_textCount = count;
  // The hint opens with its tutorial at the fifth level, the freeze at the tenth.
  booster->_levelRequired = hint ? 5 : StateGame::FREEZE_LEVEL;
  go->SetActive(true);
  button->onClick.AddListener(std::move(click));
  return booster;
}

// The booster tutorials over the row: the dimming (the row's third child: the button a
// tutorial asks for moves in front of it) with a glow under that button, then the hands
// that sweep towards the buttons and their bubbles.
void BoosterTutorial(StateGame* game, GameObject* row, Vec2 hintAt, Vec2 freezeAt) {
  RectTransform* overlay =
      Element(row, "BoosterTutorial", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {6000, 9000});
  Image* dim = Go(overlay)->AddComponent<Image>();
  dim->color = Color::Hex(0x1c1030, 0.66f);  // takes the touches the button does not
  auto* group = Go(overlay)->AddComponent<CanvasGroup>();
  group->alpha = 0;
  game->BoosterTutCanvasgroup = group;
  for (bool hint : {true, false}) {
    Vec2 at = hint ? hintAt : freezeAt;
    Image* glow = Picture(Go(overlay), hint ? "HintGlow" : "FreezeGlow", "glow", at, {420, 420});
    glow->color = Color::Hex(0xffc23a);
    glow->additive = true;
    Go(glow)->SetActive(false);
    (hint ? game->HintGlow : game->FreezeGlow) = Go(glow);
  }
  Go(overlay)->SetActive(false);

  for (bool hint : {true, false}) {
    Vec2 button = hint ? hintAt : freezeAt;
    // Beside its button, pointing at it: the hint's from the right, the freeze's from the left.
    float side = hint ? 1 : -1;
    Image* hand = Picture(row, hint ? "TutHandHint" : "TutHandFreeze", "hand", button + Vec2{side * 112, 0},
                          {150, 150});
    hand->rectTransform().SetPivot({0.47f, 0.95f});
    hand->transform().SetLocalEulerAngles({0, 0, side * 90});
    Go(hand)->SetActive(false);
    (hint ? game->TutHandHint : game->TutHandFreeze) = &hand->rectTransform();
  }
  for (bool hint : {true, false}) {
    RectTransform* hand = (hint ? game->TutHandHint : game->TutHandFreeze).get();
    Vec2 offset = hint ? TutorialManager::HINT_INSTRUCTION_OFFSET : TutorialManager::FREEZE_INSTRUCTION_OFFSET;
    // The bubble's point follows the hand's rest; the bubble itself stands above the row.
    RectTransform* bubble = Element(row, hint ? "TutHintInstruction" : "TutFreezeInstruction", {0.5f, 0.5f},
                                    {0.5f, 0.5f}, hand->anchoredPosition() + offset, {10, 10});
    Box(Go(bubble), "Back", kCream, {0, 215}, {600, 150}, 40);
    Text* text = Label(Go(bubble), "Text", "", 42, {0, 215}, {560, 130}, kInk);
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    Localize(text, hint ? "tutorial.hint" : "tutorial.freeze");
    Go(bubble)->SetActive(false);
    (hint ? game->TutHintInstruction : game->TutFreezeInstruction) = bubble;
  }
}

void BoosterRow(StateGame* game, GameObject* hud) {
  RectTransform* row = Element(hud, "Boosters", {0.5f, 0}, {0.5f, 0}, {0, 0}, {kLayoutWidth, 340});
  FitWidth(row);
  game->BoosterCanvasGroup = Go(row)->AddComponent<CanvasGroup>();
  constexpr Vec2 hintAt{-170, 170}, freezeAt{170, 170};
  game->ButtonHint = Booster(game, Go(row), true, hintAt);
  game->ButtonFreeze = Booster(game, Go(row), false, freezeAt);
  BoosterTutorial(game, Go(row), hintAt, freezeAt);
}

void TutorialLayer(StateGame* game, GameObject* hud) {
  RectTransform* layer = Stretch(hud, "Tutorial");
  // Under the top bar: the four pairs fill the middle, the boosters and the banner the foot.
  RectTransform* panel =
      Element(Go(layer), "Instruction", {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {940, 130});
  FitWidth(panel);
  Box(Go(panel), "Back", kPlum, {0, 0}, {940, 130}, 40);
  game->TextTutInstruction = Label(Go(panel), "Text", "", 46, {0, 0}, {900, 120});
  game->TutInstruction = Go(panel)->AddComponent<CanvasGroup>();
  game->TutInstruction->blocksRaycasts = false;
  Go(panel)->SetActive(false);

  RectTransform* praise =
      Element(Go(layer), "Compliment", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {800, 160});
  FitWidth(praise);
  Text* great = Label(Go(praise), "Text", "", 104, {0, 0}, {800, 150}, kGold);
  Localize(great, "game.praise");
  AddTextShadow(great, 6);
  game->Compliment = Go(praise)->AddComponent<CanvasGroup>();
  game->Compliment->blocksRaycasts = false;
  Go(praise)->SetActive(false);

  Image* hand = Picture(Go(layer), "Hand", "hand", {0, 0}, {170, 170});
  hand->rectTransform().SetPivot({0.47f, 0.95f});
  game->HandImage = &hand->rectTransform();
  Go(hand)->SetActive(false);
}

// The points the stars and the extra time fly between.
void FlightPoints(Scene& scene, StateGame* game, GameObject* hud) {
  RectTransform* centre = Element(hud, "Flights", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {kLayoutWidth, Canvas::REFERENCE_HEIGHT});
  FitWidth(centre);
  GameObject* c = Go(centre);
  game->RectStart = Element(c, "RectStart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {10, 10});
  game->MiddlePoint = Element(c, "MiddlePoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {-460, 420}, {10, 10});
  game->RectStart01 = Element(c, "RectStart01", {0.5f, 0.5f}, {0.5f, 0.5f}, {-130, 800}, {10, 10});
  game->MagicPos = Element(c, "MagicPos", {0.5f, 0.5f}, {0.5f, 0.5f}, {-320, 150}, {10, 10});
  Image* extra = Picture(c, "PreboosterTime", "extra_time", {0, -714}, {48, 48});
  game->PreboosterTimeImage = &extra->rectTransform();
  Go(extra)->SetActive(false);

  GameObject* star = scene.CreateTemplate("Star");
  auto* rect = star->AddComponent<RectTransform>();
  rect->SetSizeDelta({64, 64});
  auto* img = star->AddComponent<Image>();
  img->sprite = SpriteLibrary::Default().Get("star");
  img->raycastTarget = false;
  game->Star = star;
}

}  // namespace

StateGame* StateGame::BuildLayout(Scene& scene, StateManager& states) {
  GameObject* existing = scene.Find("Game");
  if (existing && !existing->GetComponent<StateGame>()) existing = nullptr;
  ScreenParts parts;
  StateGame* game = MakeScreen<StateGame>(scene, existing, "Game", false, parts, false);
  game->CameraMain = Camera::main();
  // The HUD keeps to the safe area; its groups shrink on narrow screens themselves.
  RectTransform* safe = Stretch(parts.root, "Hud");
  Go(safe)->AddComponent<SafeAreaPanel>();
  GameObject* hud = Go(safe);
  game->moveablePanel = safe;

  GameObject* top = TopBar(game, hud);
  Frost(game, parts.root, Go(game->TransformTimeProgress.get()));
  GameObject* comboObject = scene.Find("ComboBar");
  if (!comboObject || !comboObject->GetComponent<ComboBar>()) {
    comboObject = scene.CreateGameObject("ComboBar");
    comboObject->AddComponent<ComboBar>();
  }
  ComboBarWidget(hud, comboObject);
  BoosterRow(game, hud);
  TutorialLayer(game, hud);
  FlightPoints(scene, game, hud);
  top->transform().SetAsLastSibling();
  // The booster row over the rest of the HUD (a booster tutorial dims it all), and the
  // first level's instruction, praise and hand over the row.
  if (game->ButtonHint) game->ButtonHint->transform().parent()->SetAsLastSibling();
  if (game->HandImage) game->HandImage->transform().parent()->SetAsLastSibling();

  GameObject* boosterMarker = scene.CreateGameObject("BoosterMarker");
  boosterMarker->transform().SetPosition(kBoosterMarker);
  game->worldTransformBooster = boosterMarker;
  GameObject* comboMarker = scene.CreateGameObject("ComboBarMarker");
  comboMarker->transform().SetPosition(kComboBarMarker);
  game->worldTransformComboBar = comboMarker;

  states.stateGame = game;
  RegisterState(states, game);
  return game;
}
