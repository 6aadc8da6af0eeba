#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <limits>

namespace engine {

class MeshFilter;

// Draws the MeshFilter of its object with the scene's light. Shadows are switched per
// object (the collected-object row and the pack preview turn them off). The tint
// multiplies the mesh's vertex colours. Listed with the scene's RenderWorld while it is
// active and enabled.
class MeshRenderer : public Cloneable<MeshRenderer> {
 public:
  bool castShadows = true;
  bool receiveShadows = true;
  Color tint = Color::White();

  void OnEnable() override;
  void OnDisable() override;

  // The mesh filter of the same object, or null.
  MeshFilter* filter() const;

  // World matrix, recomputed only when the transform (or a parent) changed.
  const Mat4& WorldMatrix() const;

 private:
  friend class RenderWorld;
  // Not copied: a clone has a transform of its own.
  struct MatrixCache {
    uint64_t version = std::numeric_limits<uint64_t>::max();
    Mat4 world;
    MatrixCache() = default;
    MatrixCache(const MatrixCache&) {}
    MatrixCache& operator=(const MatrixCache&) { return *this; }
  };
  RenderSlot slot_;
  mutable MatrixCache cache_;
};

}  // namespace engine
