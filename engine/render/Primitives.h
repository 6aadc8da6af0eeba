#pragma once

#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Simple flat-shaded meshes made in code: the floor, placeholder toys, debug shapes.
// Every triangle has its own three vertices with the face normal, wound so that
// Cross(b - a, c - a) points out of the surface, like the loaded models.
class Primitives {
 public:
  // A plane on y = 0 facing up, centred on the origin, split into cells so that its
  // vertex colours make a soft radial gradient from `centre` to `edge` (an ellipse
  // touching the plane's sides reads as `edge`).
  static MeshData GradientPlane(float width, float depth, int cellsX, int cellsZ, Color centre, Color edge);
  static MeshData Box(Vec3 size, Color colour);
  // `rings` bands from pole to pole, poles on y.
  static MeshData Sphere(Vec3 radii, int segments, int rings, Color colour);
  // Along y, centred; topRadius 0 makes a cone.
  static MeshData Cylinder(float bottomRadius, float topRadius, float height, int segments, Color colour);

  // Appends `part` moved by `offset`.
  static void Append(MeshData& into, const MeshData& part, Vec3 offset);

  static std::shared_ptr<const Mesh> Make(MeshData data) { return Mesh::Create(std::move(data)); }
};

}  // namespace engine
