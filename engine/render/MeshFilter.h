#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

// The mesh an object shows. Copies share the mesh, so a pool of clones of one model
// template keeps one copy of its geometry (and lands in one instanced batch).
class MeshFilter : public Cloneable<MeshFilter> {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<const Mesh> m) : mesh(std::move(m)) {}

  std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
