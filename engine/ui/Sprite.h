#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Texture;

// The pixels behind one or more sprites: a PNG file decoded the first time a renderer
// asks for them (headless runs never do, so they only read the sizes), or a texture
// made in memory.
class SpriteTexture {
 public:
  SpriteTexture(std::string name, int width, int height, std::string file);
  SpriteTexture(std::string name, std::shared_ptr<const Texture> texture);
  SpriteTexture(const SpriteTexture&) = delete;
  SpriteTexture& operator=(const SpriteTexture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Null when the file could not be decoded.
  std::shared_ptr<const Texture> texture() const;
  bool loaded() const;

 private:
  std::string name_;
  int width_ = 0, height_ = 0;
  std::string file_;
  mutable std::once_flag once_;
  mutable std::shared_ptr<const Texture> texture_;
};

// A rectangle of a texture with the metrics the UI needs: its 9-slice border and how
// many texture pixels make one UI unit (the game's art is drawn at twice the
// reference resolution, so 2).
struct Sprite {
  std::string name;
  std::shared_ptr<SpriteTexture> source;
  Rect pixelRect;           // in the texture, pixels, origin top-left
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top, texture pixels
  float pixelsPerUnit = 2;

  // Size in UI units.
  Vec2 size() const { return {pixelRect.width / pixelsPerUnit, pixelRect.height / pixelsPerUnit}; }
  // Sub-rectangle of the texture in 0..1, origin top-left.
  Rect uv() const;
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  std::shared_ptr<const Texture> texture() const;

  static std::shared_ptr<Sprite> FromSource(std::shared_ptr<SpriteTexture> source,
                                            float pixelsPerUnit = 2);
  // A whole in-memory texture as a sprite.
  static std::shared_ptr<Sprite> FromTexture(std::string name,
                                             std::shared_ptr<const Texture> texture,
                                             float pixelsPerUnit = 2);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
