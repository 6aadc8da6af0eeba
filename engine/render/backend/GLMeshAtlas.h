#pragma once

#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Every mesh the renderer has drawn, expanded to plain triangle lists, in one RGBA32UI
// texture of WIDTH texels per row: texel 2v holds vertex v's position and colour, texel
// 2v + 1 its normal and packed smooth normal. Meshes are added the first time they are
// drawn; when the texture is full, meshes nobody holds any more are dropped and the rest
// packed again. Needs the GL context for Upload and the destructor.
class GLMeshAtlas {
 public:
  static constexpr int WIDTH = 1024;

  GLMeshAtlas() = default;
  ~GLMeshAtlas();
  GLMeshAtlas(const GLMeshAtlas&) = delete;
  GLMeshAtlas& operator=(const GLMeshAtlas&) = delete;

  // First vertex of the mesh in the atlas, adding it if needed.
  uint32_t Require(const std::shared_ptr<const Mesh>& mesh);
  // Sends what changed since the last call to the GPU.
  void Upload();
  unsigned texture() const { return texture_; }
  size_t vertexCount() const { return usedVertices_; }

 private:
  struct Entry {
    uint32_t first = 0;
    uint32_t count = 0;
    std::weak_ptr<const Mesh> mesh;
  };
  void Append(const Mesh& mesh, Entry& entry);
  void Compact();

  std::unordered_map<uint64_t, Entry> entries_;
  std::vector<uint32_t> data_;  // 8 words per vertex
  size_t usedVertices_ = 0;
  size_t uploadedVertices_ = 0;
  int textureRows_ = 0;
  bool reupload_ = false;
  unsigned texture_ = 0;
};

}  // namespace engine
