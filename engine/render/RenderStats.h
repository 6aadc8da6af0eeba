#pragma once

namespace engine {

// What one frame drew. The headless renderer fills it from the frame's plan; the GL
// backend then replaces the draw-call numbers with the calls it really made.
struct RenderStats {
  int renderers = 0;    // mesh renderers drawn (one instance each)
  int culled = 0;       // mesh renderers outside the camera's view
  int meshBatches = 0;  // distinct meshes drawn (instanced batches by mesh)
  int mainGroups = 0;   // instanced calls of the main pass
  int triangles = 0;    // triangles of the main pass (without the padding)
  int shadowCasters = 0;
  int shadowTriangles = 0;
  int outlines = 0;          // outlined renderers
  int outlineRefreshes = 0;  // outlines marked for a refresh and taken this frame
  int particles = 0;
  int particleSystems = 0;  // simulated this frame
  int commands2D = 0;       // drawn 2D commands
  int culled2D = 0;
  int batches2D = 0;
  int overViews = 0;          // cameras drawn over the 2D layer
  int overViewRenderers = 0;  // mesh renderers they drew
  int overViewTriangles = 0;

  int shadowDrawCalls = 0;  // of the shadow pass
  int drawCalls = 0;        // every call of the frame, the shadow pass included
  // The plan's numbers, kept when a backend reports what it really did (it skips the
  // shadow pass for casters that stand still).
  int plannedShadowDrawCalls = 0;
  int plannedDrawCalls = 0;
};

}  // namespace engine
