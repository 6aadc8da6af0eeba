/*
 * Turns the frame's two particle lists into instanced quads that take their shapes from a one-row
 * sprite strip computed at startup. Init must succeed before Draw: it builds the program, records
 * the per-instance attribute layout in a vertex array and uploads the strip from MakeSprites. Draw
 * sets the state and uniforms both lists share and calls DrawList once per list. DrawList repacks
 * the billboards into scratch_ and refills the one vertex buffer, so the buffer holds just the
 * list being drawn.
 */
#include "engine/render/backend/GLParticleRenderer.h"

#include "engine/render/backend/GLShaders.h"

#include "engine/render/backend/GLHeader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Cubic ease from 0 at e0 to 1 at e1: Smooth(0.92, 1, 0.96) has t = 0.5 and gives 0.5. The edges
// must differ, since their distance is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = Mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Each sprite as a function of the position in its cell, -1..1 on both axes.
float SoftDot(float x, float y) {
  float r = std::sqrt(x * x + y * y);
  // In the cell's corners r exceeds 1; the max keeps the base at zero there, because pow of a
  // negative base with a fractional exponent is NaN.
  return std::pow(std::max(0.0f, 1.0f - r), 1.8f);
}

float Sparkle(float x, float y) {
  float ax = std::fabs(x), ay = std::fabs(y);
  float r = std::sqrt(x * x + y * y);
  float core = std::exp(-r * r * 9.0f);
  // Each ray is thin across one axis and fades linearly to the cell edge along the other. At (0,
  // 0.5) rays is 0.5, so its term is 0.3 and beats both core (0.11) and glow (0.1).
  float rays = std::max(std::exp(-ax * 9.0f) * (1 - ay), std::exp(-ay * 9.0f) * (1 - ax));
  float glow = std::pow(std::max(0.0f, 1.0f - r), 2.0f) * 0.4f;
  return Mathf::Clamp01(std::max({core, rays * rays * 1.2f, glow}));
}

float Ring(float x, float y) {
  float r = std::sqrt(x * x + y * y);
  // A Gaussian band centred on radius 0.72: at r = 0.85, d is 1 and the value about 0.37. The
  // Smooth factor takes the tail to zero at r = 1.
  float d = (r - 0.72f) / 0.13f;
  return std::exp(-d * d) * (1.0f - Smooth(0.92f, 1.0f, r));
}

}  // namespace

GLParticleRenderer::~GLParticleRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (sprites_) glDeleteTextures(1, &sprites_);
}

std::vector<unsigned char> GLParticleRenderer::MakeSprites() {
  const int w = CELL * CELLS;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * CELL);
  float (*shapes[CELLS])(float, float) = {SoftDot, Sparkle, Ring};
  for (int cell = 0; cell < CELLS; ++cell)
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) {
        // Samples at pixel centres, so column 0 maps to -0.984 and column 63 to 0.984, symmetric
        // about the middle.
        float fx = (x + 0.5f) / CELL * 2 - 1, fy = (y + 0.5f) / CELL * 2 - 1;
        // The outermost pixels stay empty so neighbouring cells never bleed in.
        float v = (x == 0 || y == 0 || x == CELL - 1 || y == CELL - 1) ? 0 : shapes[cell](fx, fy);
        // A row spans all the cells, hence the stride w: cell 1, x 0, y 1 lands at 192 + 64 = 256.
        pixels[static_cast<size_t>(y) * w + cell * CELL + x] =
            static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255));
      }
  return pixels;
}

bool GLParticleRenderer::Init(std::string& error) {
  if (!program_.Build("particles", GLShaders::ParticleVertex(), GLShaders::ParticleFragment(), error))
    return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(GpuBillboard);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuBillboard, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuBillboard, r)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(GpuBillboard, rotation)));
  // Divisor 1 advances the attributes once per billboard, so the four strip vertices of a quad
  // read the same values.
  for (GLuint i = 0; i < 3; ++i) glVertexAttribDivisor(i, 1);
  glBindVertexArray(0);

  std::vector<unsigned char> pixels = MakeSprites();
  glGenTextures(1, &sprites_);
  glBindTexture(GL_TEXTURE_2D, sprites_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, CELL * CELLS, CELL, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

int GLParticleRenderer::Draw(const RenderFrame& frame) {
  if (frame.alphaParticles.empty() && frame.additiveParticles.empty()) return 0;
  program_.Use();
  const CameraState& cam = frame.camera;
  glUniformMatrix4fv(program_.Uniform("u_viewProj"), 1, GL_FALSE, cam.viewProjection.m);
  glUniform3f(program_.Uniform("u_right"), cam.right.x, cam.right.y, cam.right.z);
  glUniform3f(program_.Uniform("u_up"), cam.up.x, cam.up.y, cam.up.z);
  glUniform1f(program_.Uniform("u_cells"), static_cast<float>(CELLS));
  glUniform1i(program_.Uniform("u_sprites"), 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, sprites_);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Under this blend a fragment with alpha 0 adds its colour and one with alpha 1 replaces what is
  // there, so both lists can share it.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  int calls = DrawList(frame.alphaParticles, false) + DrawList(frame.additiveParticles, true);
  glBindVertexArray(0);
  // Depth writes must come back on, because depth clears obey this mask too.
  glDepthMask(GL_TRUE);
  return calls;
}

int GLParticleRenderer::DrawList(const std::vector<Billboard>& list, bool additive) {
  if (list.empty()) return 0;
  scratch_.clear();
  auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255)); };
  for (const Billboard& b : list) {
    scratch_.push_back({b.position.x, b.position.y, b.position.z, b.size, byte(b.colour.r), byte(b.colour.g),
                        byte(b.colour.b), byte(b.colour.a), b.rotation * DEG2RAD,
                        static_cast<float>(static_cast<int>(b.sprite))});
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(GpuBillboard)),
               scratch_.data(), GL_STREAM_DRAW);
  glUniform1i(program_.Uniform("u_additive"), additive ? 1 : 0);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_.size()));
  return 1;
}

}  // namespace engine
