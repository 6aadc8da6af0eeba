/*
 * Implements the shared building blocks of the screens. The small helpers wrap UiFactory, and the
 * larger ones are stacked on them: buttons, windows and the coin counter are made of pictures,
 * boxes and labels. Order of creation matters, since later siblings are drawn over earlier ones.
 * No state is kept here; what outlasts a call lives in the scene, including the shared coin
 * template, or in the StateManager's lists.
 */
#include "screens/layout/LayoutKit.h"

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteLibrary.h"
#include "screens/CoinPart.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"
#include "ui/CustomBaseButton.h"
#include "ui/GButton.h"
#include "ui/FitText.h"
#include "ui/LocalizedText.h"

#include <algorithm>

using namespace engine;

namespace layout {

// The one anchor is passed as both minimum and maximum, so the element keeps the given size when
// its parent is resized.
RectTransform* Element(GameObject* parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 pos,
                    Vec2 size) {
  return UiFactory::CreateElement(parent, std::move(name), anchor, anchor, pos, size, pivot);
}

RectTransform* Stretch(GameObject* parent, std::string name) {
  return UiFactory::CreateStretched(parent, std::move(name));
}

// Dereferences at once, so the component must not be null.
GameObject* Go(Component* c) { return &c->gameObject(); }

Image* Picture(GameObject* parent, std::string name, std::string_view sprite, Vec2 pos, Vec2 size,
               ImageType type) {
  Image* img = UiFactory::CreateImage(parent, std::move(name), sprite, pos, size, type);
  img->raycastTarget = false;
  // Only Simple is upgraded: bordered art asked for as Filled stays Filled, so progress bars keep
  // working. A sprite that was not found skips the check.
  if (!sprite.empty() && img->sprite && img->sprite->hasBorder() && type == ImageType::Simple)
    img->type = ImageType::Sliced;
  return img;
}

Image* Box(GameObject* parent, std::string name, Color color, Vec2 pos, Vec2 size, float radius,
           bool shadow) {
  // The empty sprite name leaves a plain image, which the colour and corner radius then shape.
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

void AddTextShadow(Graphic* g, float distance) {
  auto* s = Go(g)->AddComponent<Shadow>();
  s->effectColor = kTextShadow;
  s->effectDistance = {0, -distance};
}

Text* Label(GameObject* parent, std::string name, std::string text, float size, Vec2 pos, Vec2 box,
            Color color, TextAnchor align) {
  Text* t =
      UiFactory::CreateText(parent, std::move(name), std::move(text), size, pos, box, align, color);
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  // Only exactly white text gets the shadow here; coloured labels need their own AddTextShadow
  // call. Size 56 still gets distance 3, while a 68 title gets 5.
  if (color == Color::White()) AddTextShadow(t, size > 56 ? 5 : 3);
  return t;
}

CustomBaseButton* RoundButton(GameObject* parent, std::string name, std::string_view back,
                              std::string_view icon, Vec2 pos, float size,
                              std::function<void()> onClick) {
  // The name is copied, not moved, because buttonName needs it again below.
  Image* bg = UiFactory::CreateImage(parent, name, back, pos, {size, size});
  GameObject* go = Go(bg);
  if (!icon.empty()) Picture(go, "Icon", icon, {0, 4}, {size * 0.62f, size * 0.62f});
  go->SetActive(false);  // the button's settings are read when it wakes
  auto* button = go->AddComponent<CustomBaseButton>();
  button->buttonName = name;
  button->transition = SelectableTransition::None;
  go->SetActive(true);
  // The function may be empty, which leaves the button without a listener from here.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

// The button component sits on the lip, while the face above it is a picture that takes no
// touches. Icon and caption are children of the face, so they move with it when it is pressed.
Button* FaceButton(GameObject* parent, std::string name, std::string_view colour,
                   std::string captionKey, std::string_view icon, Vec2 pos, Vec2 size,
                   std::function<void()> onClick) {
  Image* lip = UiFactory::CreateImage(parent, name, "button_lip", pos, size, ImageType::Sliced);
  GameObject* go = Go(lip);
  Image* face = Picture(go, "Face", "button_" + std::string(colour) + "_face", {0, 0}, size);
  float iconSize = size.y * 0.62f;
  // With an icon on the left, the caption's centre shifts right by 45% of the icon's size; without
  // one it stays in the middle.
  float textX = icon.empty() ? 0 : iconSize * 0.45f;
  if (!icon.empty())
    Picture(Go(face), "Icon", icon, {-size.x / 2 + iconSize * 0.5f + 44, 6}, {iconSize, iconSize});
  Text* caption = Label(Go(face), "Caption", "", size.y * 0.36f, {textX, 8}, {size.x - 40, size.y});
  // The caption stays clear of the icon and of the button's right edge.
  auto* fit = Go(caption)->AddComponent<FitText>();
  fit->baseSize = caption->fontSize;
  fit->minSize = caption->fontSize * 0.5f;
  float iconRight = icon.empty() ? -size.x / 2 + 24 : -size.x / 2 + 44 + iconSize + 10;
  // The caption grows equally both ways from textX, so its limit is twice the shorter distance to
  // an edge. For 560 x 150 with an icon, the icon size is 93, textX 41.85 and iconRight -133; the
  // distances are 174.85 and 214.15, so maxWidth is 349.7. Without an icon both are 256, giving
  // 512.
  fit->maxWidth = 2 * std::min(textX - iconRight, size.x / 2 - 24 - textX);
  Localize(caption, std::move(captionKey));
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

// Finds the text by the child names "Face" and "Caption" that FaceButton gives, so renaming them
// there breaks this lookup. It returns null for a null button or when a step finds nothing.
Text* FaceCaption(Button* faceButton) {
  if (!faceButton) return nullptr;
  Transform* face = faceButton->transform().Find("Face");
  Transform* caption = face ? face->Find("Caption") : nullptr;
  return caption ? caption->gameObject().GetComponent<Text>() : nullptr;
}

GameObject* Window(GameObject* frame, const std::string& titleKey, Vec2 size,
                   std::function<void()> onClose) {
  Image* panel = Picture(frame, "Window", "panel", {0, 0}, size, ImageType::Sliced);
  panel->pixelsPerUnitMultiplier = 0.6f;
  GameObject* w = Go(panel);
  Image* ribbon =
      Picture(w, "Ribbon", "ribbon", {0, size.y / 2 - 10}, {660, 150}, ImageType::Sliced);
  Localize(Label(Go(ribbon), "Title", "", 68, {0, 8}, {600, 120}), titleKey);
  if (onClose)
    RoundButton(w, "ButtonClose", "round_red", "close", {size.x / 2 - 30, size.y / 2 - 24}, 124,
                std::move(onClose));
  return w;
}

// Only appends to the list: registering the same popup twice would leave two entries.
void RegisterPopup(StateManager& states, GameState* popup) { states.popups.emplace_back(popup); }

void RegisterState(StateManager& states, GameState* state) { states.states.emplace_back(state); }

CoinPart* CoinCounter(Scene& scene, GameObject* parent, Vec2 pos, Text** value) {
  RectTransform* coins = Element(parent, "Coins", {0, 1}, {0, 1}, pos, {260, 90});
  Box(Go(coins), "Back", kCream, {14, 0}, {230, 82}, 41);
  Image* coin = Picture(Go(coins), "Coin", "coin", {-88, 2}, {104, 104});
  Text* text = Label(Go(coins), "CoinQuanlity", "0", 48, {30, 0}, {160, 80}, kInk);
  auto* coinPart = Go(coins)->AddComponent<CoinPart>();
  coinPart->Coin = &coin->rectTransform();
  coinPart->CoinValue = text;
  // The coins that fly to the counter: one template for every counter of the scene.
  GameObject* coinTemplate = scene.FindTemplate("FlyingCoin");
  if (!coinTemplate) {
    coinTemplate = scene.CreateTemplate("FlyingCoin");
    coinTemplate->AddComponent<RectTransform>()->SetSizeDelta({72, 72});
    auto* coinImage = coinTemplate->AddComponent<Image>();
    coinImage->sprite = SpriteLibrary::Default().Get("coin");
    coinImage->raycastTarget = false;
  }
  coinPart->CoinTemplate = coinTemplate;
  // The output is optional; a caller that passes null can still reach the text through CoinValue.
  if (value) *value = text;
  return coinPart;
}

}  // namespace layout
