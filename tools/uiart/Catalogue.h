#pragma once

#include "tools/uiart/Raster.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace uiart {

// One picture of assets/UI: its file name, size in pixels (twice its size in UI
// units), how to draw it, and for stretchable pictures the 9-slice border (left,
// bottom, right, top, pixels).
struct SpriteRecipe {
  std::string name;
  int width = 192, height = 192;
  std::function<void(Raster&)> draw;
  std::array<int, 4> border{0, 0, 0, 0};
};

// An inline sprite of rich texts: the name texts use and the picture it shows.
struct TextSprite {
  std::string name, sprite;
};

class Catalogue {
 public:
  static std::vector<SpriteRecipe> All();
  // In index order: <sprite index=0> is the first.
  static std::vector<TextSprite> TextSprites();

  static void AddObjectIcons(std::vector<SpriteRecipe>& out);
  static void AddGlyphIcons(std::vector<SpriteRecipe>& out);
  static void AddPanels(std::vector<SpriteRecipe>& out);
  static void AddEffects(std::vector<SpriteRecipe>& out);
};

}  // namespace uiart
