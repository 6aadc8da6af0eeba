#include "app/GameScreens.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputShield.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "screens/CoinPart.h"
#include "screens/ComboBar.h"
#include "screens/FreezeBoosterButton.h"
#include "screens/HintBoosterButton.h"
#include "screens/LightEffectNoLoop.h"
#include "screens/StateAdbreak.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateClear.h"
#include "screens/StateFail.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "screens/StateOpenChest.h"
#include "screens/StatePause.h"
#include "screens/StateRating.h"
#include "screens/StateSetting.h"
#include "screens/StateShop.h"
#include "screens/StateShopBooster.h"
#include "screens/StateStarMultiple.h"
#include "screens/StateTimeUp.h"
#include "ui/CustomBaseButton.h"
#include "ui/CustomScreenScale.h"
#include "ui/GButton.h"
#include "ui/SafeAreaPanel.h"

#include <functional>
#include <string>
#include <string_view>

using namespace engine;

namespace {

// ------------------------------------------------------------------ palette and sizes

constexpr Color kInk = Color::Hex(0x3b2a4a);
constexpr Color kTextShadow = Color::Hex(0x2a1740, 0.55f);
constexpr Color kPlum = Color::Hex(0x4a2f6b, 0.82f);
constexpr Color kCream = Color::Hex(0xfffaf2, 0.96f);
constexpr Color kGold = Color::Hex(0xffd24a);
constexpr Color kBackdrop = Color::Hex(0x1c1030);
constexpr float kBackdropDim = 0.62f;  // the backdrop's group alpha: the field shows through
// The layout is drawn for a 1080-unit-wide portrait screen; narrower screens shrink it.
constexpr float kLayoutWidth = 1080;
// The world markers that place the booster buttons and the combo bar: points of the
// floor plane near the bottom and the top of the view.
constexpr Vec3 kBoosterMarker{0, 0, -7.1f};
constexpr Vec3 kComboBarMarker{0, 0, 5.3f};

// ------------------------------------------------------------------ element helpers

RectTransform* Rect(GameObject* parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 pos,
                    Vec2 size) {
  return UiFactory::CreateElement(parent, std::move(name), anchor, anchor, pos, size, pivot);
}

RectTransform* Stretch(GameObject* parent, std::string name) {
  return UiFactory::CreateStretched(parent, std::move(name));
}

GameObject* Go(RectTransform* rect) { return &rect->gameObject(); }
GameObject* Go(Component* c) { return &c->gameObject(); }

// A picture that takes no touches (decoration).
Image* Picture(GameObject* parent, std::string name, std::string_view sprite, Vec2 pos, Vec2 size,
               ImageType type = ImageType::Simple) {
  Image* img = UiFactory::CreateImage(parent, std::move(name), sprite, pos, size, type);
  img->raycastTarget = false;
  if (!sprite.empty() && img->sprite && img->sprite->hasBorder() && type == ImageType::Simple)
    img->type = ImageType::Sliced;
  return img;
}

// A plain rounded box, optionally with a soft shadow.
Image* Box(GameObject* parent, std::string name, Color color, Vec2 pos, Vec2 size, float radius,
           bool shadow = true) {
  Image* img = Picture(parent, std::move(name), "", pos, size);
  img->color = color;
  img->cornerRadius = radius;
  if (shadow) {
    auto* s = Go(img)->AddComponent<Shadow>();
    s->effectColor = Color::Hex(0x2a1740, 0.35f);
    s->effectDistance = {0, -6};
    s->softness = 18;
  }
  return img;
}

void AddTextShadow(Graphic* g, float distance = 4) {
  auto* s = Go(g)->AddComponent<Shadow>();
  s->effectColor = kTextShadow;
  s->effectDistance = {0, -distance};
}

Text* Label(GameObject* parent, std::string name, std::string text, float size, Vec2 pos, Vec2 box,
            Color color = Color::White(), TextAnchor align = TextAnchor::MiddleCenter) {
  Text* t =
      UiFactory::CreateText(parent, std::move(name), std::move(text), size, pos, box, align, color);
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  if (color == Color::White()) AddTextShadow(t, size > 56 ? 5 : 3);
  return t;
}

// Shrinks `rect` (a 1080-wide layout group) on screens narrower than 9:16.
void FitWidth(RectTransform* rect) { Go(rect)->AddComponent<CustomScreenScale>(); }

// ------------------------------------------------------------------ buttons

// A round icon button: press shrink, sound, impact (the game's standard button).
CustomBaseButton* RoundButton(GameObject* parent, std::string name, std::string_view back,
                              std::string_view icon, Vec2 pos, float size,
                              std::function<void()> onClick) {
  Image* bg = UiFactory::CreateImage(parent, name, back, pos, {size, size});
  GameObject* go = Go(bg);
  if (!icon.empty()) Picture(go, "Icon", icon, {0, 4}, {size * 0.62f, size * 0.62f});
  go->SetActive(false);  // the button's settings are read when it wakes
  auto* button = go->AddComponent<CustomBaseButton>();
  button->buttonName = name;
  button->transition = SelectableTransition::None;
  go->SetActive(true);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

// A wide button whose face presses down onto its lip, with an icon and a caption.
Button* FaceButton(GameObject* parent, std::string name, std::string_view colour,
                   std::string caption, std::string_view icon, Vec2 pos, Vec2 size,
                   std::function<void()> onClick) {
  Image* lip = UiFactory::CreateImage(parent, name, "button_lip", pos, size, ImageType::Sliced);
  GameObject* go = Go(lip);
  Image* face = Picture(go, "Face", "button_" + std::string(colour) + "_face", {0, 0}, size);
  float iconSize = size.y * 0.62f;
  float textX = icon.empty() ? 0 : iconSize * 0.45f;
  if (!icon.empty())
    Picture(Go(face), "Icon", icon, {-size.x / 2 + iconSize * 0.5f + 44, 6}, {iconSize, iconSize});
  Label(Go(face), "Caption", std::move(caption), size.y * 0.36f, {textX, 8}, {size.x - 40, size.y});
  auto* button = go->AddComponent<Button>();
  button->transition = SelectableTransition::None;
  auto* press = go->AddComponent<GButton>();
  press->graphic = &face->rectTransform();
  press->yOffset = 9;  // the lip of the art
  press->tintColor = Color(0.86f, 0.86f, 0.86f, 1);
  press->tints = {Ref<Graphic>(face)};
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

// ------------------------------------------------------------------ screens

struct ScreenParts {
  GameObject* root = nullptr;
  GameObject* frame = nullptr;  // the 1080 x 1920 layout, centred and fitted
};

// A screen's canvas, canvas group, component, optional backdrop and animated panel.
template <class T>
T* MakeScreen(Scene& scene, GameObject* existing, const std::string& name, bool backdrop,
              ScreenParts& parts, bool framed = true) {
  GameObject* root = existing ? existing : scene.CreateGameObject(name);
  root->AddComponent<Canvas>();
  T* screen = root->GetComponent<T>() ? root->GetComponent<T>() : root->AddComponent<T>();
  screen->_canvasGroup = root->AddComponent<CanvasGroup>();
  if (backdrop) {
    RectTransform* back = Stretch(root, "Background");
    Go(back)->AddComponent<CanvasGroup>()->alpha = kBackdropDim;
    Image* dim = Go(back)->AddComponent<Image>();
    dim->color = kBackdrop;
    screen->background = dim;
  }
  parts = {root, nullptr};
  if (!framed) return screen;
  RectTransform* panel = Stretch(root, "Panel");
  screen->moveablePanel = panel;
  RectTransform* frame = Rect(Go(panel), "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                              {kLayoutWidth, Canvas::REFERENCE_HEIGHT});
  FitWidth(frame);
  parts = {root, Go(frame)};
  return screen;
}

// A popup window: the panel art with a title ribbon (and a close button when given).
GameObject* Window(GameObject* frame, const std::string& title, Vec2 size,
                   std::function<void()> onClose = nullptr) {
  Image* panel = Picture(frame, "Window", "panel", {0, 0}, size, ImageType::Sliced);
  panel->pixelsPerUnitMultiplier = 0.6f;
  GameObject* w = Go(panel);
  Image* ribbon =
      Picture(w, "Ribbon", "ribbon", {0, size.y / 2 - 10}, {660, 150}, ImageType::Sliced);
  Label(Go(ribbon), "Title", title, 68, {0, 8}, {600, 120});
  if (onClose)
    RoundButton(w, "ButtonClose", "round_red", "close", {size.x / 2 - 30, size.y / 2 - 24}, 124,
                std::move(onClose));
  return w;
}

template <class T>
T* SimpleScreen(Scene& scene, StateManager* states, const std::string& name,
                const std::string& title, std::string_view icon, ScreenParts& parts,
                Vec2 size = {800, 760}) {
  T* screen = MakeScreen<T>(scene, nullptr, name, true, parts);
  GameObject* w = Window(parts.frame, title, size);
  if (!icon.empty()) Picture(w, "Icon", icon, {0, 40}, {300, 300});
  states->popups.emplace_back(screen);
  return screen;
}

// ------------------------------------------------------------------ the in-game HUD

GameObject* TopBar(StateGame* game, GameObject* hud) {
  RectTransform* top = Rect(hud, "Top", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kLayoutWidth, 300});
  FitWidth(top);
  GameObject* bar = Go(top);

  RectTransform* level = Rect(bar, "PanelLevel", {0, 1}, {0, 1}, {28, -24}, {250, 86});
  Box(Go(level), "Back", kPlum, {0, 0}, {250, 86}, 43);
  game->TextLevel = Label(Go(level), "TextLevel", "关卡1", 48, {0, 2}, {240, 80});
  game->RtPanelLevel = level;

  RectTransform* star = Rect(bar, "PanelStar", {0, 1}, {0, 1}, {28, -126}, {250, 86});
  Box(Go(star), "Back", kCream, {14, 0}, {222, 80}, 40);
  Image* icon = Picture(Go(star), "Star", "star", {-82, 2}, {104, 104});
  game->RectTo = &icon->rectTransform();
  game->StarQuanlity = Label(Go(star), "StarQuanlity", "0", 50, {30, 0}, {150, 80}, kInk);
  game->RtPanelStar = star;

  RectTransform* clock = Rect(bar, "TimeProgress", {0.5f, 1}, {0.5f, 1}, {0, -22}, {380, 150});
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

  RectTransform* tr = Rect(bar, "TRButton", {1, 1}, {1, 1}, {-24, -22}, {140, 140});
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
      Rect(clockPanel, "FrostClock", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {380, 150});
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
  // The glow of the booster tutorial sits under the button.
  Image* glow = Picture(row, hint ? "HintGlow" : "FreezeGlow", "glow", pos, {400, 400});
  glow->color = Color::Hex(0xffb81c);
  Go(glow)->SetActive(false);
  (hint ? game->HintGlow : game->FreezeGlow) = Go(glow);

  Image* bg =
      UiFactory::CreateImage(row, name, hint ? "round_purple" : "round_blue", pos, {190, 190});
  GameObject* go = Go(bg);
  GameObject* unlock = Go(Stretch(go, "Unlock"));
  Picture(unlock, "Icon", hint ? "hint" : "freeze", {0, 6}, {124, 124});
  Image* shine = Picture(unlock, "Overlay", "sparkle", {-46, 50}, {46, 46});
  GameObject* lock = Go(Stretch(go, "Lock"));
  Picture(lock, "Icon", "lock", {0, 18}, {96, 96});
  Box(lock, "CaptionBack", kPlum, {0, -58}, {150, 52}, 26, false);
  Text* required = Label(lock, "TextLevelRequired", "关卡1", 34, {0, -57}, {150, 50});
  RectTransform* counter = Rect(go, "Counter", {1, 1}, {0.5f, 0.5f}, {-22, -22}, {78, 78});
  Picture(Go(counter), "Badge", "badge", {0, 0}, {78, 78});
  Text* count = Label(Go(counter), "TextCount", "0", 42, {0, 2}, {78, 70});
  RectTransform* oos = Rect(go, "OutOfStock", {1, 1}, {0.5f, 0.5f}, {-22, -22}, {80, 80});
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

void BoosterRow(StateGame* game, GameObject* hud) {
  RectTransform* row = Rect(hud, "Boosters", {0.5f, 0}, {0.5f, 0}, {0, 0}, {kLayoutWidth, 340});
  FitWidth(row);
  game->BoosterCanvasGroup = Go(row)->AddComponent<CanvasGroup>();
  game->ButtonHint = Booster(game, Go(row), true, {-170, 170});
  game->ButtonFreeze = Booster(game, Go(row), false, {170, 170});
}

void TutorialLayer(StateGame* game, GameObject* hud) {
  RectTransform* layer = Stretch(hud, "Tutorial");
  RectTransform* panel =
      Rect(Go(layer), "Instruction", {0.5f, 0}, {0.5f, 0.5f}, {0, 440}, {940, 130});
  FitWidth(panel);
  Box(Go(panel), "Back", kPlum, {0, 0}, {940, 130}, 40);
  game->TextTutInstruction = Label(Go(panel), "Text", "", 46, {0, 0}, {900, 120});
  game->TutInstruction = Go(panel)->AddComponent<CanvasGroup>();
  game->TutInstruction->blocksRaycasts = false;
  Go(panel)->SetActive(false);

  RectTransform* praise =
      Rect(Go(layer), "Compliment", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {800, 160});
  FitWidth(praise);
  Text* great = Label(Go(praise), "Text", "太棒了!", 104, {0, 0}, {800, 150}, kGold);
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
  RectTransform* centre = Rect(hud, "Flights", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {kLayoutWidth, Canvas::REFERENCE_HEIGHT});
  FitWidth(centre);
  GameObject* c = Go(centre);
  game->RectStart = Rect(c, "RectStart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {10, 10});
  game->MiddlePoint = Rect(c, "MiddlePoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {-460, 420}, {10, 10});
  game->RectStart01 = Rect(c, "RectStart01", {0.5f, 0.5f}, {0.5f, 0.5f}, {-130, 800}, {10, 10});
  game->MagicPos = Rect(c, "MagicPos", {0.5f, 0.5f}, {0.5f, 0.5f}, {-320, 150}, {10, 10});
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

void BuildGame(Scene& scene, StateManager* states) {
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

  GameObject* boosterMarker = scene.CreateGameObject("BoosterMarker");
  boosterMarker->transform().SetPosition(kBoosterMarker);
  game->worldTransformBooster = boosterMarker;
  GameObject* comboMarker = scene.CreateGameObject("ComboBarMarker");
  comboMarker->transform().SetPosition(kComboBarMarker);
  game->worldTransformComboBar = comboMarker;

  states->stateGame = game;
  states->states.emplace_back(game);
}

// ------------------------------------------------------------------ home and pause

void BuildHome(Scene& scene, StateManager* states) {
  ScreenParts parts;
  StateHome* home = MakeScreen<StateHome>(scene, nullptr, "Home", false, parts);
  RectTransform* back = Stretch(parts.root, "Sky");
  back->transform().SetSiblingIndex(0);
  Image* sky = Go(back)->AddComponent<Image>();
  sky->color = Color::Hex(0x8f9fd0);
  GameObject* f = parts.frame;
  Text* title = Label(f, "Title", "Twinfall", 150, {0, 520}, {1000, 200}, kGold);
  AddTextShadow(title, 8);
  Picture(f, "Emblem", "star_chest", {0, 150}, {420, 420});
  home->TextLevel = Label(f, "TextLevel", "关卡 1", 64, {0, -140}, {600, 100});
  Ref<StateHome> ref(home);
  FaceButton(f, "ButtonPlay", "green", "开始", "play", {0, -330}, {560, 170}, [ref] {
    if (ref) ref->OnPlayClicked();
  });

  RectTransform* coins = Rect(f, "Coins", {0, 1}, {0, 1}, {30, -110}, {260, 90});
  Box(Go(coins), "Back", kCream, {14, 0}, {230, 82}, 41);
  Image* coin = Picture(Go(coins), "Coin", "coin", {-88, 2}, {104, 104});
  home->CoinQuanlity = Label(Go(coins), "CoinQuanlity", "0", 48, {30, 0}, {160, 80}, kInk);
  auto* coinPart = Go(coins)->AddComponent<CoinPart>();
  coinPart->Coin = &coin->rectTransform();
  coinPart->CoinValue = home->CoinQuanlity;
  GameObject* coinTemplate = scene.CreateTemplate("FlyingCoin");
  coinTemplate->AddComponent<RectTransform>()->SetSizeDelta({72, 72});
  auto* coinImage = coinTemplate->AddComponent<Image>();
  coinImage->sprite = SpriteLibrary::Default().Get("coin");
  coinImage->raycastTarget = false;
  coinPart->CoinTemplate = coinTemplate;

  RectTransform* tr = Rect(f, "TRButton", {1, 1}, {1, 1}, {-30, -100}, {140, 140});
  RoundButton(Go(tr), "ButtonSetting", "round_blue", "settings", {0, 0}, 130,
              [] { StateManager::I()->LoadPopup("Setting"); });
  home->TRButton = Go(tr);
  states->stateHome = home;
  states->states.emplace_back(home);
}

void BuildPause(Scene& scene, StateManager* states) {
  ScreenParts parts;
  StatePause* pause = MakeScreen<StatePause>(scene, nullptr, "Pause", true, parts);
  Ref<StatePause> ref(pause);
  GameObject* w = Window(parts.frame, "暂停", {820, 1000}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Label(w, "Hint", "休息一下吧!", 50, {0, 300}, {700, 80}, kInk);
  FaceButton(w, "ButtonResume", "green", "继续", "play", {0, 130}, {600, 160}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  FaceButton(w, "ButtonRestart", "orange", "重新开始", "restart", {0, -70}, {600, 160}, [ref] {
    if (ref) ref->OnRestartClicked();
  });
  FaceButton(w, "ButtonHome", "blue", "主页", "home", {0, -270}, {600, 160}, [ref] {
    if (ref) ref->OnHomeClicked();
  });
  states->popups.emplace_back(pause);
}

// ------------------------------------------------------------------ the other popups

void BuildBoosterSelection(Scene& scene, StateManager* states) {
  ScreenParts parts;
  auto* select =
      MakeScreen<StateBoosterSelection>(scene, nullptr, "StateBoosterSelect", true, parts);
  Ref<StateBoosterSelection> ref(select);
  GameObject* w = Window(parts.frame, "准备", {800, 820});
  select->LevelText = Label(w, "LevelText", "关卡 1", 64, {0, 230}, {600, 100}, kInk);
  Picture(w, "Magnet", "magnet", {-130, 40}, {170, 170});
  Picture(w, "ExtraTime", "extra_time", {130, 40}, {170, 170});
  select->ButtonPlay =
      FaceButton(w, "ButtonPlay", "green", "开始", "play", {0, -220}, {560, 160}, [ref] {
        if (ref) ref->OnPlayClicked();
      });
  select->ButtonClose =
      Go(RoundButton(w, "ButtonClose", "round_red", "close", {370, 386}, 124, [ref] {
        if (ref) ref->OnCloseClicked();
      }));
  states->popups.emplace_back(select);
}

void BuildShopBooster(Scene& scene, StateManager* states) {
  ScreenParts parts;
  auto* shop = MakeScreen<StateShopBooster>(scene, nullptr, "StateShopBooster", true, parts);
  Ref<StateShopBooster> ref(shop);
  GameObject* w = Window(parts.frame, "道具商店", {800, 760}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Picture(w, "Icon", "shop", {0, 40}, {280, 280});
  states->popups.emplace_back(shop);
}

void BuildAdbreak(Scene& scene, StateManager* states) {
  ScreenParts parts;
  auto* adbreak = MakeScreen<StateAdbreak>(scene, nullptr, "StateAdbreak", true, parts);
  GameObject* w = Window(parts.frame, "广告时间", {800, 600});
  Picture(w, "Icon", "video", {0, 60}, {200, 200});
  Picture(w, "Track", "bar_track", {0, -150}, {560, 48}, ImageType::Sliced);
  Image* fill = Picture(w, "Fill", "bar_fill", {0, -150}, {560, 48}, ImageType::Filled);
  adbreak->Fill = fill;
  states->popups.emplace_back(adbreak);
}

void BuildOtherPopups(Scene& scene, StateManager* states) {
  ScreenParts p;
  SimpleScreen<StateClear>(scene, states, "Clear", "关卡完成", "star", p);
  auto* timeUp = SimpleScreen<StateTimeUp>(scene, states, "TimeUp", "时间到", "clock", p);
  timeUp->CoinValue = Label(p.frame, "CoinValue", "", 48, {0, -240}, {400, 80}, kInk);
  states->stateTimeUp = timeUp;
  SimpleScreen<StateFail>(scene, states, "Fail", "关卡失败", "star_sad", p);
  SimpleScreen<StateStarMultiple>(scene, states, "StarMultiple", "星星奖励", "star", p);
  SimpleScreen<StateOpenChest>(scene, states, "OpenChest", "打开宝箱", "chest", p);
  SimpleScreen<StateNewPackProgress>(scene, states, "NewPackProgress", "新物品包", "badge", p);
  SimpleScreen<StateNewPack>(scene, states, "NewPack", "新物品包已解锁", "chest_open", p);
  SimpleScreen<StateRating>(scene, states, "Rating", "给我们评分", "heart", p);
  auto* shop = MakeScreen<StateShop>(scene, nullptr, "Shop", true, p);
  Ref<StateShop> shopRef(shop);
  Picture(Window(p.frame, "商店", {800, 760},
                 [shopRef] {
                   if (shopRef) shopRef->OnCloseClicked();
                 }),
          "Icon", "coin", {0, 40}, {280, 280});
  states->popups.emplace_back(shop);
  auto* setting = MakeScreen<StateSetting>(scene, nullptr, "Setting", true, p);
  Ref<StateSetting> settingRef(setting);
  Picture(Window(p.frame, "设置", {800, 760},
                 [settingRef] {
                   if (settingRef) settingRef->OnCloseClicked();
                 }),
          "Icon", "settings", {0, 40}, {280, 280});
  states->popups.emplace_back(setting);
}

void BuildShield(Scene& scene, StateManager* states) {
  Canvas* canvas =
      UiFactory::CreateCanvas(scene, "ShieldCanvas", StateManager::SHIELD_SORTING_ORDER);
  states->Shield = UiFactory::CreateShield(&canvas->gameObject());
}

}  // namespace

void BuildGameScreens(Scene& scene) {
  if (scene.FindObjectOfType<StatePause>(true)) return;  // already built
  GameObject* managerObject = scene.Find("StateManager");
  StateManager* states = managerObject ? managerObject->GetComponent<StateManager>() : nullptr;
  if (!states) states = scene.CreateGameObject("StateManager")->AddComponent<StateManager>();
  BuildGame(scene, states);
  BuildHome(scene, states);
  BuildPause(scene, states);
  BuildBoosterSelection(scene, states);
  BuildShopBooster(scene, states);
  BuildAdbreak(scene, states);
  BuildOtherPopups(scene, states);
  BuildShield(scene, states);
}
