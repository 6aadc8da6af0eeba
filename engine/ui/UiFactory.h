#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine {

class Canvas;
class GameObject;
class InputShield;
class RectTransform;
class Scene;
class Text;

// Shorthands for building UI trees in code (the screens' scene setup): every element
// gets its RectTransform at once, sprites are taken from the game's art by name.
class UiFactory {
 public:
  static Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
  // An element hanging from `anchorMin`-`anchorMax` of its parent, its pivot at
  // `position` from the anchors, `size` on top of the anchored span.
  static RectTransform* CreateElement(GameObject* parent, std::string name,
                                      Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f},
                                      Vec2 position = {0, 0}, Vec2 size = {100, 100},
                                      Vec2 pivot = {0.5f, 0.5f});
  // An element covering its parent.
  static RectTransform* CreateStretched(GameObject* parent, std::string name);
  // A centred picture; an empty sprite name gives a plain box.
  static Image* CreateImage(GameObject* parent, std::string name, std::string_view sprite,
                            Vec2 position, Vec2 size, ImageType type = ImageType::Simple);
  static Text* CreateText(GameObject* parent, std::string name, std::string text, float fontSize,
                          Vec2 position, Vec2 size, TextAnchor alignment = TextAnchor::MiddleCenter,
                          Color color = Color::Hex(0x3b2a4a));
  // A full-screen shield, off; put it last in its canvas.
  static InputShield* CreateShield(GameObject* parent, std::string name = "Shield");
};

}  // namespace engine
