#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Chooses which meshes share an instanced draw call.
//
// The GL backend draws all instances of a group with one call, each instance with the
// group's largest vertex count (smaller meshes end in degenerate triangles that cost a
// vertex-shader run but no pixels). Fewer groups mean fewer calls but more padding; the
// planner finds the split of the size-sorted meshes that costs the fewest padded
// vertices plus `drawCallCost` per call, with at most `maxGroups` calls.
class DrawGroupPlanner {
 public:
  struct Item {
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 0;
    bool operator==(const Item&) const = default;
  };

  // `items` sorted by vertexCount, smallest first. Returns, for each group in order, the
  // index one past its last item (so the last value is items.size()).
  static std::vector<size_t> Plan(const std::vector<Item>& items, int maxGroups, float drawCallCost);
};

}  // namespace engine
