#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct RenderFrame;

// A 64-bit digest of everything in a planned frame that decides its pixels: size, look
// settings, camera, light, every instance (mesh, placement, tint, shadow flags), outlines,
// particles and the 2D layer (vertices, indices, textures by identity and version). Two
// frames with the same signature draw the same picture, so a window can keep showing the
// last one instead of drawing it again. Derived data (batches, draw groups) is left out.
class FrameSignature {
 public:
  static uint64_t Of(const RenderFrame& frame);
  // The same without the 2D layer: the 3D scene alone looks the same.
  static uint64_t Scene3D(const RenderFrame& frame);

  void Add(const void* data, size_t bytes);
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0x84222325cbf29ce4ull;
};

}  // namespace engine
