#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A triangle mesh as loaded from a model file, ready to be drawn or turned into a collider.
//
// Coordinates are engine space: x right, y up, z forward (up the screen when seen from
// above), left-handed. The loader converts glTF's right-handed space by mirroring z, so a
// model looks the same in the game as in any glTF viewer. Triangles are wound so that
// Cross(b - a, c - a) points out of the surface. Every vertex has a position, a normal and
// an RGBA colour; the three arrays have the same length.
struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colours;
  std::vector<uint32_t> indices;  // three per triangle
  size_t triangleCount = 0;
  Vec3 boundsMin;  // local bounds of all positions
  Vec3 boundsMax;

  Vec3 Size() const { return boundsMax - boundsMin; }
  Vec3 Center() const { return (boundsMin + boundsMax) * 0.5f; }
};

}  // namespace engine
