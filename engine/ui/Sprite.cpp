/*
 * Ties named rectangles to the pixels behind them and puts off decoding until someone asks. A
 * sprite forwards texture() to its SpriteTexture, which tries its file at most once; the sizes are
 * known from the start, so uv() needs no pixels.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <vector>

namespace engine {

SpriteTexture::SpriteTexture(std::string name, int width, int height, std::string file)
    : name_(std::move(name)), width_(width), height_(height), file_(std::move(file)) {}

SpriteTexture::SpriteTexture(std::string name, std::shared_ptr<const Texture> texture)
    : name_(std::move(name)),
      width_(texture ? texture->width() : 0),
      height_(texture ? texture->height() : 0),
      texture_(std::move(texture)) {
  // Uses up the flag, so texture() returns the given texture and never tries to load from a path.
  std::call_once(once_, [] {});
}

bool SpriteTexture::loaded() const { return texture_ != nullptr; }

std::shared_ptr<const Texture> SpriteTexture::texture() const {
  // Callers on several threads wait for a single decode. A failure uses up the flag too, so it is
  // logged once and later calls return null without another try.
  std::call_once(once_, [this] {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file_.c_str(), &w, &h, &n, 4);
    // The picture must have the size given at construction, because uv() divides by that size.
    if (!data || w != width_ || h != height_) {
      Log::Error("Unable to decode UI image " + name_);
    } else {
      std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      texture_ = Texture::FromPixels(w, h, TextureFormat::RGBA8, std::move(px));
    }
    if (data) stbi_image_free(data);
  });
  return texture_;
}

Rect Sprite::uv() const {
  // A 64 pixel wide rectangle in a 256 pixel wide texture gives a width of 0.25. Without a source
  // or a size the full range stands in, which avoids a division by zero.
  if (!source || source->width() <= 0 || source->height() <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(source->width()), h = static_cast<float>(source->height());
  return {pixelRect.x / w, pixelRect.y / h, pixelRect.width / w, pixelRect.height / h};
}

std::shared_ptr<const Texture> Sprite::texture() const {
  return source ? source->texture() : nullptr;
}

std::shared_ptr<Sprite> Sprite::FromSource(std::shared_ptr<SpriteTexture> source,
                                           float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->name = source->name();
  s->pixelRect = {0, 0, static_cast<float>(source->width()), static_cast<float>(source->height())};
  s->pixelsPerUnit = pixelsPerUnit;
  s->source = std::move(source);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name,
                                            std::shared_ptr<const Texture> texture,
                                            float pixelsPerUnit) {
  return FromSource(std::make_shared<SpriteTexture>(std::move(name), std::move(texture)),
                    pixelsPerUnit);
}

}  // namespace engine
