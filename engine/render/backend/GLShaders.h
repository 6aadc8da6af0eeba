#pragma once

#include <string>

namespace engine {

// GLSL ES 3.00 sources of the renderer's programs.
//
// Meshes are not bound as vertex arrays: every mesh lives in one integer texture (the
// vertex atlas, two texels per vertex) and the vertex shaders fetch their vertex by
// gl_VertexID from the instance's first vertex. That lets one instanced call draw many
// different meshes; vertices past an instance's own count are pushed outside the clip
// volume, so the padding of smaller meshes costs no pixels.
struct GLShaders {
  static std::string MeshVertex();  // lit pass
  static std::string MeshFragment();
  static std::string ShadowVertex();  // depth only, from the light
  static std::string ShadowFragment();
  static std::string OutlineVertex();  // silhouette mask and the ring pushed out in pixels
  static std::string OutlineFragment();
  static std::string ParticleVertex();
  static std::string ParticleFragment();
  static std::string OverlayVertex();  // the 2D layer
  static std::string OverlayFragment();
};

}  // namespace engine
