#pragma once

namespace engine {

// Position of a component in one of the RenderWorld's lists, -1 while it is not listed.
// A copy (a cloned component) starts unlisted: it registers itself when it is enabled.
struct RenderSlot {
  int index = -1;
  RenderSlot() = default;
  RenderSlot(const RenderSlot&) {}
  RenderSlot& operator=(const RenderSlot&) { return *this; }
};

}  // namespace engine
