/*
 * Draws a finished list of 2D batches over whatever the framebuffer holds. Init has to succeed
 * first, with a GL context current; it builds the program, the vertex layout and a white texture
 * for batches that have none. Draw then uploads all vertices and indices once and issues one
 * indexed call per batch, in list order, changing only texture and scissor in between. It sets no
 * viewport, and leaves blending on and depth testing and culling off.
 */
#include "engine/render/backend/GLOverlayRenderer.h"

#include "engine/render/backend/GLShaders.h"

#include "engine/render/backend/GLHeader.h"

#include <cmath>
#include <cstddef>

namespace engine {

GLOverlayRenderer::~GLOverlayRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (white_) glDeleteTextures(1, &white_);
}

bool GLOverlayRenderer::Init(std::string& error) {
  if (!program_.Build("overlay", GLShaders::OverlayVertex(), GLShaders::OverlayFragment(), error))
    return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array object records this binding, so it has to be made while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex2D);
  auto attrib = [&](GLuint loc, GLint size, GLenum type, GLboolean norm, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, type, norm, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, x));
  attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, u));
  attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex2D, r));
  // This attribute and the next two each read four consecutive floats from the named field on, so
  // the field order in Vertex2D matters.
  attrib(3, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, localX));
  attrib(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, radius));
  attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, fillMethod));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

int GLOverlayRenderer::Draw(const Geometry2D& g, float screenW, float screenH, int fbW, int fbH, int originX,
                             int originY) {
  // Counted before the early return, so sweeps go on while there is nothing to draw.
  if (++frames_ % 120 == 0) textures_.Sweep();
  if (g.batches.empty()) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex2D)),
               g.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
               g.indices.data(), GL_STREAM_DRAW);
  program_.Use();
  glUniform2f(program_.Uniform("u_screen"), screenW, screenH);
  glUniform1i(program_.Uniform("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Expects the shader's colour to be multiplied by its alpha already.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float sx = static_cast<float>(fbW) / std::max(screenW, 1.0f);
  const float sy = static_cast<float>(fbH) / std::max(screenH, 1.0f);
  int calls = 0;
  for (const Batch2D& b : g.batches) {
    if (b.texture)
      textures_.Bind(b.texture);
    else
      glBindTexture(GL_TEXTURE_2D, white_);
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards to keep partly covered pixels: at sx = 1.5 a clip from 3 to 7 scales to
      // 4.5 and 10.5, giving 4 to 11.
      GLint x0 = static_cast<GLint>(std::floor(b.clip.x * sx));
      GLint y0 = static_cast<GLint>(std::floor(b.clip.y * sy));
      GLint x1 = static_cast<GLint>(std::ceil(b.clip.xMax() * sx));
      GLint y1 = static_cast<GLint>(std::ceil(b.clip.yMax() * sy));
      glScissor(originX + x0, originY + y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++calls;
  }
  // Left on, the last clip box would also cut later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
