#pragma once

namespace engine {

struct RenderFrame;
struct RenderStats;

// Draws a planned frame. The GL backend implements it; without one the RenderWorld only
// plans and counts.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // `stats` holds the planned numbers; a backend overwrites the draw calls it made.
  virtual void Render(const RenderFrame& frame, RenderStats& stats) = 0;
};

}  // namespace engine
