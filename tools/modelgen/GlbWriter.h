#pragma once

#include "tools/modelgen/MeshBuilder.h"

#include <string>
#include <vector>

namespace modelgen {

// Encodes one model as a glTF 2.0 binary: a single node and mesh named `name`, one
// indexed triangle primitive with POSITION, flat NORMAL and COLOR_0 (normalized bytes).
// Triangles come in engine space (left-handed, outward Cross(b - a, c - a)); the file gets
// glTF's right-handed space (z mirrored, winding reversed). Vertices that share position,
// normal and colour are merged, in first-use order, so the output depends only on the input.
class GlbWriter {
 public:
  static std::vector<unsigned char> Encode(const std::string& name, const std::vector<Tri>& tris);
};

}  // namespace modelgen
