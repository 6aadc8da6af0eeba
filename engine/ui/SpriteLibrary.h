#pragma once

#include "engine/ui/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextSpriteAsset;

// The UI pictures of a folder, by name (the file name without ".png"). A metadata
// file "sprites.json" beside them gives the 9-slice borders, the pixels per UI unit
// and the inline sprites of rich texts (index order and names):
//   {"pixelsPerUnit": 2, "sprites": {"panel": {"border": [l, b, r, t]}},
//    "textSprites": [{"name": "star", "sprite": "star"}]}
// Only the image sizes are read at load; pixels are decoded when first drawn.
class SpriteLibrary {
 public:
  static std::shared_ptr<SpriteLibrary> LoadFolder(const std::filesystem::path& dir);
  // The game's art in the assets folder's "UI", loaded on first use; it also becomes
  // the default inline-sprite asset of texts.
  static SpriteLibrary& Default();

  // Null (with a warning, once per name) when there is no such sprite.
  SpritePtr Get(std::string_view name) const;
  bool Has(std::string_view name) const { return sprites_.count(std::string(name)) > 0; }
  std::vector<std::string> Names() const;
  int size() const { return static_cast<int>(sprites_.size()); }
  std::shared_ptr<const TextSpriteAsset> textSprites() const { return textSprites_; }

 private:
  std::map<std::string, SpritePtr, std::less<>> sprites_;
  std::shared_ptr<const TextSpriteAsset> textSprites_;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
