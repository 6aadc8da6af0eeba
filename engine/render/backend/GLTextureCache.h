#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

// GPU copies of the 2D layer's textures, made on first use and updated when a texture's
// version moves (only its dirty region is sent). RGBA8 pixels are premultiplied on the
// way, so that smooth sampling does not bleed dark edges. Textures that died are freed
// by Sweep. Needs the GL context.
class GLTextureCache {
 public:
  GLTextureCache() = default;
  ~GLTextureCache();
  GLTextureCache(const GLTextureCache&) = delete;
  GLTextureCache& operator=(const GLTextureCache&) = delete;

  // GL name of the texture, uploaded and current.
  unsigned Bind(const std::shared_ptr<const Texture>& texture);
  void Sweep();

 private:
  struct Entry {
    unsigned name = 0;
    uint64_t version = 0;
    std::weak_ptr<const Texture> texture;
  };
  void Upload(const Texture& t, Texture::Region region, bool allocate);

  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
