#pragma once

#include "tools/modelgen/MeshBuilder.h"

#include <string>
#include <vector>

namespace modelgen {

// A finished model: triangles in the file's model space, and how it measures in the game.
struct ShapedModel {
  std::vector<Tri> tris;
  Vec3 worldSize;  // after the game's object scale
  int colours = 0;
  std::vector<std::string> problems;  // broken catalogue rules, empty when fine
};

// Centres a built model on its bounding box and sizes it for the game: the game scales
// every model by OBJECT_SCALE, so the file holds the wanted world size divided by it.
// Heights outside the wanted range are squeezed into it. Positions are snapped to a fine
// grid so that tiny floating-point differences cannot change the files.
class ModelShaper {
 public:
  static constexpr Vec3 OBJECT_SCALE{33.0f, 11.55f, 33.0f};
  static constexpr int MIN_TRIANGLES = 100, MAX_TRIANGLES = 300;
  static constexpr float MIN_WIDTH = 1.0f, MAX_WIDTH = 1.5f, MIN_DEPTH = 0.5f;
  static constexpr float MIN_HEIGHT = 0.4f, MAX_HEIGHT = 1.2f;
  static constexpr int MIN_COLOURS = 2, MAX_COLOURS = 4;

  static ShapedModel Shape(const std::vector<Tri>& built, float width);
};

}  // namespace modelgen
