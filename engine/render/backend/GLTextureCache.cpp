/*
 * Maps each texture's id to a GL texture that Bind creates, refreshes and leaves bound for the
 * caller. Entries hold only weak references, so the cache never keeps a texture alive, and the GL
 * name of a dead one stays allocated until Sweep or the destructor runs.
 */
#include "engine/render/backend/GLTextureCache.h"

#include "engine/render/backend/GLHeader.h"

#include <vector>

namespace engine {

GLTextureCache::~GLTextureCache() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e.name);
}

// Binds to whichever texture unit is active. The filter is read only on first use, so changing it
// later has no effect on an existing entry.
unsigned GLTextureCache::Bind(const std::shared_ptr<const Texture>& texture) {
  auto [it, added] = entries_.try_emplace(texture->id());
  Entry& e = it->second;
  if (added) {
    glGenTextures(1, &e.name);
    e.texture = texture;
    glBindTexture(GL_TEXTURE_2D, e.name);
    GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The full upload below covers the pending region, so it is taken and dropped.
    texture->TakeDirty();
    Upload(*texture, {0, 0, texture->width(), texture->height()}, true);
    e.version = texture->version();
    return e.name;
  }
  glBindTexture(GL_TEXTURE_2D, e.name);
  if (e.version != texture->version()) {
    Texture::Region r = texture->TakeDirty();
    if (!r.empty()) Upload(*texture, r, false);
    e.version = texture->version();
  }
  return e.name;
}

// Copies the region into a tightly packed block first, because the source rows are as wide as the
// whole texture.
void GLTextureCache::Upload(const Texture& t, Texture::Region r, bool allocate) {
  const int bpp = t.bytesPerPixel();
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  std::vector<uint8_t> block(static_cast<size_t>(w) * h * bpp);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = t.pixels().data() + (static_cast<size_t>(r.y0 + y) * t.width() + r.x0) * bpp;
    uint8_t* dst = block.data() + static_cast<size_t>(y) * w * bpp;
    if (bpp == 1) {
      std::copy(src, src + w, dst);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = src + x * 4;
      uint8_t* d = dst + x * 4;
      unsigned a = s[3];
      // Adding 127 rounds the division to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
      d[0] = static_cast<uint8_t>((s[0] * a + 127) / 255);
      d[1] = static_cast<uint8_t>((s[1] * a + 127) / 255);
      d[2] = static_cast<uint8_t>((s[2] * a + 127) / 255);
      d[3] = static_cast<uint8_t>(a);
    }
  }
  GLenum format = bpp == 1 ? GL_RED : GL_RGBA;
  GLenum internal = bpp == 1 ? GL_R8 : GL_RGBA8;
  // Rows have no padding; the default alignment of 4 would skew one-byte textures whose width is
  // not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (allocate)
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, block.data());
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, w, h, format, GL_UNSIGNED_BYTE, block.data());
}

void GLTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
