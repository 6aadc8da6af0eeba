#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The convex collision shape of one model, shared by every copy of it.
//
// Built once from the model's vertices: their convex hull is simplified to at most
// `maxPoints` corners (a greedy hull that keeps adding the point farthest outside, so the
// corners are a subset of the input and the biggest features survive). The physics world
// builds one Bullet hull per (mesh, scale) and shares it between bodies, so a model template
// carries one ConvexMesh and its clones reuse it through MeshCollider's shared pointer.
//
// The hull is centred: corners are relative to `center()`, the middle of the input's
// bounding box, which becomes the body's centre of mass.
class ConvexMesh {
 public:
  // Measured on a moving pile of 220 pieces (bench/PhysicsBench.cpp, BM_PileStepAwake): a
  // step costs ~6% more per 8 corners (16: 3.6 ms, 24: 3.8 ms, 40: 4.2 ms). 24 keeps rounded
  // silhouettes close enough for picking and stacking.
  static constexpr int DEFAULT_MAX_POINTS = 24;

  // Null when `points` is empty. Flat, straight or single-point input keeps up to
  // `maxPoints` of its points, spread out; Bullet gives such a hull its margin's thickness.
  static std::shared_ptr<const ConvexMesh> Create(std::span<const Vec3> points,
                                                  int maxPoints = DEFAULT_MAX_POINTS,
                                                  std::string name = {});

  const std::string& name() const { return name_; }
  // Corners of the simplified hull, relative to center(), in the model's unscaled space.
  const std::vector<Vec3>& hullPoints() const { return hull_; }
  Vec3 center() const { return center_; }
  size_t sourcePointCount() const { return sourceCount_; }

  ConvexMesh(std::vector<Vec3> hull, Vec3 center, size_t sourceCount, std::string name)
      : hull_(std::move(hull)),
        center_(center),
        sourceCount_(sourceCount),
        name_(std::move(name)) {}

 private:
  std::vector<Vec3> hull_;
  Vec3 center_;
  size_t sourceCount_;
  std::string name_;
};

}  // namespace engine
