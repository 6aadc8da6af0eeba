#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "ui/CustomScreenScale.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Component;
class Graphic;
}  // namespace engine
class CustomBaseButton;
class CoinPart;
class GameState;
class StateManager;

// The pieces every screen's layout is built from: the palette, placed elements, pictures,
// labels, the game's two kinds of button, a screen's canvas with its animated panel, the
// titled popup window and the coin counter. Each screen builds its own layout from these
// in its own file under screens/layout/; app/ only calls the screens' builders in order.
//
// Positions and sizes are in the units of the 1080 x 1920 portrait layout; groups that
// call FitWidth shrink themselves on screens narrower than 9:16.
namespace layout {

// ----- palette and sizes
inline constexpr engine::Color kInk = engine::Color::Hex(0x3b2a4a);
inline constexpr engine::Color kTextShadow = engine::Color::Hex(0x2a1740, 0.55f);
inline constexpr engine::Color kPlum = engine::Color::Hex(0x4a2f6b, 0.82f);
inline constexpr engine::Color kCream = engine::Color::Hex(0xfffaf2, 0.96f);
inline constexpr engine::Color kGold = engine::Color::Hex(0xffd24a);
inline constexpr engine::Color kBackdrop = engine::Color::Hex(0x1c1030);
inline constexpr float kBackdropDim = 0.62f;  // the backdrop's group alpha: the field shows through
// The layout is drawn for a 1080-unit-wide portrait screen; narrower screens shrink it.
inline constexpr float kLayoutWidth = 1080;

// ----- elements
engine::RectTransform* Element(engine::GameObject* parent, std::string name, engine::Vec2 anchor,
                            engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size);
engine::RectTransform* Stretch(engine::GameObject* parent, std::string name);
inline engine::GameObject* Go(engine::RectTransform* rect) { return &rect->gameObject(); }
engine::GameObject* Go(engine::Component* c);

// A picture that takes no touches (decoration); art with borders is drawn 9-sliced.
engine::Image* Picture(engine::GameObject* parent, std::string name, std::string_view sprite,
                       engine::Vec2 pos, engine::Vec2 size,
                       engine::ImageType type = engine::ImageType::Simple);
// A plain rounded box, optionally with a soft shadow.
engine::Image* Box(engine::GameObject* parent, std::string name, engine::Color color,
                   engine::Vec2 pos, engine::Vec2 size, float radius, bool shadow = true);
void AddTextShadow(engine::Graphic* g, float distance = 4);
// One line of text that may overflow its box sideways; white text gets a shadow. Texts a
// player reads come from the string tables: pass Tr(key), or Localize the label.
engine::Text* Label(engine::GameObject* parent, std::string name, std::string text, float size,
                    engine::Vec2 pos, engine::Vec2 box, engine::Color color = engine::Color::White(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// Shrinks `rect` (a 1080-wide layout group) on screens narrower than 9:16.
inline void FitWidth(engine::RectTransform* rect) { Go(rect)->AddComponent<CustomScreenScale>(); }

// ----- buttons

// A round icon button: press shrink, sound, impact (the game's standard button).
CustomBaseButton* RoundButton(engine::GameObject* parent, std::string name, std::string_view back,
                              std::string_view icon, engine::Vec2 pos, float size,
                              std::function<void()> onClick);
// A wide button whose face presses down onto its lip, with an icon and the string table's
// caption of `captionKey`.
engine::Button* FaceButton(engine::GameObject* parent, std::string name, std::string_view colour,
                           std::string captionKey, std::string_view icon, engine::Vec2 pos,
                           engine::Vec2 size, std::function<void()> onClick);

// The caption text of a FaceButton (for a caption that changes, such as "Claim x5").
engine::Text* FaceCaption(engine::Button* faceButton);

// ----- screens

struct ScreenParts {
  engine::GameObject* root = nullptr;
  engine::GameObject* frame = nullptr;  // the 1080 x 1920 layout, centred and fitted
};

// A screen's canvas, canvas group, component, optional dimmed backdrop and animated
// panel holding the fitted 1080 x 1920 frame. `existing` is an object of the scene that
// already carries the screen (the in-game screen is created with the gameplay).
template <class T>
T* MakeScreen(engine::Scene& scene, engine::GameObject* existing, const std::string& name,
              bool backdrop, ScreenParts& parts, bool framed = true) {
  engine::GameObject* root = existing ? existing : scene.CreateGameObject(name);
  root->AddComponent<engine::Canvas>();
  T* screen = root->GetComponent<T>() ? root->GetComponent<T>() : root->AddComponent<T>();
  screen->_canvasGroup = root->AddComponent<engine::CanvasGroup>();
  if (backdrop) {
    engine::RectTransform* back = Stretch(root, "Background");
    Go(back)->AddComponent<engine::CanvasGroup>()->alpha = kBackdropDim;
    engine::Image* dim = Go(back)->AddComponent<engine::Image>();
    dim->color = kBackdrop;
    screen->background = dim;
  }
  parts = {root, nullptr};
  if (!framed) return screen;
  engine::RectTransform* panel = Stretch(root, "Panel");
  screen->moveablePanel = panel;
  engine::RectTransform* frame = Element(Go(panel), "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                      {kLayoutWidth, engine::Canvas::REFERENCE_HEIGHT});
  FitWidth(frame);
  parts = {root, Go(frame)};
  return screen;
}

// A popup window: the panel art with a ribbon showing the title of `titleKey` (and a close
// button when given).
engine::GameObject* Window(engine::GameObject* frame, const std::string& titleKey, engine::Vec2 size,
                           std::function<void()> onClose = nullptr);

// Hands a popup (or a full-screen state) to the state machine, which opens it by name.
void RegisterPopup(StateManager& states, GameState* popup);
void RegisterState(StateManager& states, GameState* state);

// A popup that is its window, title and one picture (and a close button when `onClose`
// is given), registered with the state machine.
template <class T>
T* SimpleScreen(engine::Scene& scene, StateManager& states, const std::string& name,
                const std::string& titleKey, std::string_view icon, ScreenParts& parts,
                engine::Vec2 size = {800, 760}, std::function<void()> onClose = nullptr) {
  T* screen = MakeScreen<T>(scene, nullptr, name, true, parts);
  engine::GameObject* w = Window(parts.frame, titleKey, size, std::move(onClose));
  if (!icon.empty()) Picture(w, "Icon", icon, {0, 40}, {300, 300});
  RegisterPopup(states, screen);
  return screen;
}

// The coin counter (a cream pill with the coin and the player's coins) at `pos` of the
// top-left corner of `parent`, with its coin-gain animation. `value` receives the text.
CoinPart* CoinCounter(engine::Scene& scene, engine::GameObject* parent, engine::Vec2 pos,
                      engine::Text** value);

}  // namespace layout
