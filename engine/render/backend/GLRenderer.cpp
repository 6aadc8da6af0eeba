/*
 * Draws a whole frame with OpenGL: shadow maps, then lit meshes, outlines and particles into the
 * scene target, then the resolve to the window, the 2D overlay and last the over views. Render
 * drives it all and needs a successful Init first. The instances of the passes are packed into one
 * buffer with the start of each group recorded, and the draw methods walk the same groups in the
 * same order to use those offsets. Two results are kept between frames: the shadow depth of
 * casters that stood still, and a copy of an unchanged scene.
 */
#include "engine/render/backend/GLRenderer.h"

#include "engine/render/FrameSignature.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"
#include "engine/render/backend/GLShaders.h"

#include "engine/render/backend/GLHeader.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Units 0 and 1 belong to the mesh passes; the particle renderer binds its sprites to unit 2, so
// neither disturbs the other.
constexpr GLint ATLAS_UNIT = 0;
constexpr GLint SHADOW_UNIT = 1;
// Bit 0 of an instance's flags. Outline instances use the same field differently, with a width
// from bit 8 upwards.
constexpr uint32_t RECEIVE_SHADOWS = 1u;

// Puts red in the lowest byte and alpha in the highest: opaque red becomes 0xFF0000FF. Components
// outside 0..1 are clamped first, so none spills into its neighbour.
uint32_t PackColor(const Color& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void Uniform3(GLint location, const Color& c, float scale) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

// Several of these objects are created only when first needed, so a zero name means there is
// nothing to delete. Members such as mesh_ and particles_ free their own objects after this body,
// so the context has to outlive the whole destructor.
GLRenderer::~GLRenderer() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
  if (copyColor_) glDeleteRenderbuffers(1, &copyColor_);
  if (instanceVao_) glDeleteVertexArrays(1, &instanceVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  for (ShadowMap* map : {&working_, &still_}) {
    if (map->fbo) glDeleteFramebuffers(1, &map->fbo);
    if (map->texture) glDeleteTextures(1, &map->texture);
  }
}

bool GLRenderer::Init(std::string& error, int samples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 samples where GL allows 4 gives 4; a request or a limit below 2 ends as 0, and
  // the later `samples_ < 2` tests then choose direct drawing to the window.
  samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
  if (samples_ < 2) samples_ = 0;
  if (!mesh_.Build("mesh", GLShaders::MeshVertex(), GLShaders::MeshFragment(), error) ||
      !shadow_.Build("shadow", GLShaders::ShadowVertex(), GLShaders::ShadowFragment(), error) ||
      !outline_.Build("outline", GLShaders::OutlineVertex(), GLShaders::OutlineFragment(), error) ||
      !particles_.Init(error) || !overlay_.Init(error))
    return false;

  glGenVertexArrays(1, &instanceVao_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(instanceVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // All four attributes advance once per instance and none per vertex. These enables and divisors
  // are stored in instanceVao_, so later draws only have to move the pointers.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  BindInstances(0);
  glBindVertexArray(0);
  AllocateShadowMaps(2048);
  // GL keeps an error until it is read, so one check here also catches a failure in the calls
  // above.
  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "GL error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  return true;
}

std::string GLRenderer::Describe() const {
  const GLubyte* version = glGetString(GL_VERSION);
  return (version ? reinterpret_cast<const char*>(version) : "?") + std::string(", ") + RendererName() + ", " +
         (samples_ > 1 ? std::to_string(samples_) + "x MSAA" : std::string("no MSAA"));
}

#if defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(char*, twinfall_webgl_renderer, (), {
  const gl = typeof GLctx !== 'undefined' ? GLctx : null;
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : (gl ? gl.getParameter(gl.RENDERER) : "");
  return allocateUTF8(String(name || ""));
});
// clang-format on

std::string GLRenderer::RendererName() {
  // The JavaScript side allocates this string on the heap and hands over ownership, so it is
  // copied into `out` before being freed.
  char* name = twinfall_webgl_renderer();
  std::string out = name ? name : "";
  std::free(name);
  return out.empty() ? "?" : out;
}
#else
std::string GLRenderer::RendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "?";
}
#endif

// Looks for known software rasterizer names as case-sensitive substrings, so text around the name
// does not matter. A driver that reports no name gives "?" and counts as hardware.
bool GLRenderer::IsSoftwareRenderer() {
  std::string name = RendererName();
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

void GLRenderer::Finish() { glFinish(); }

// Uses the entire window as the viewport and passes the current bar colour back in, so a resize
// does not lose it.
void GLRenderer::SetFramebufferSize(int width, int height) {
  SetViewport(width, height, 0, 0, width, height, bars_);
}

void GLRenderer::SetViewport(int framebufferWidth, int framebufferHeight, int x, int y, int width, int height,
                             Color bars) {
  framebufferW_ = std::max(framebufferWidth, 1);
  framebufferH_ = std::max(framebufferHeight, 1);
  // The origin is kept inside the framebuffer first, which leaves at least one pixel for the size
  // and keeps the bounds of the next clamps in order. In an 800 pixel wide framebuffer, x 100 with
  // width 900 becomes width 700; a framebuffer of size 0 counts as 1 by 1.
  x_ = std::clamp(x, 0, framebufferW_ - 1);
  y_ = std::clamp(y, 0, framebufferH_ - 1);
  width_ = std::clamp(width, 1, framebufferW_ - x_);
  height_ = std::clamp(height, 1, framebufferH_ - y_);
  bars_ = bars;
}

// Fills the whole window rather than the strips alone, so it has to run before the scene reaches
// the viewport. Scissor and colour mask are reset because glClear obeys both.
void GLRenderer::ClearBars() {
  if (x_ == 0 && y_ == 0 && width_ == framebufferW_ && height_ == framebufferH_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, framebufferW_, framebufferH_);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(bars_.r, bars_.g, bars_.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Leaves bound the framebuffer the scene must be drawn into: the window without multisampling,
// otherwise an offscreen target the size of the viewport. Storage is rebuilt only when that size
// changes.
void GLRenderer::PrepareSceneTarget() {
  if (samples_ < 2) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!msaaFbo_ || msaaWidth_ != width_ || msaaHeight_ != height_) {
    if (!msaaFbo_) {
      glGenFramebuffers(1, &msaaFbo_);
      glGenRenderbuffers(1, &msaaColor_);
      glGenRenderbuffers(1, &msaaDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
    // The intermediate resolve target follows the new size, since ResolveSceneTarget copies the
    // full viewport area through it.
    if (resolveFbo_) {
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    msaaWidth_ = width_;
    msaaHeight_ = height_;
    // Setting samples_ to 0 takes effect within the same frame: Render works out `direct` after
    // this call, and the resolve returns early, so viewport, clear and resolve agree on the
    // window.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Draw straight to the window from now on.
      samples_ = 0;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

// Moves the multisampled scene into the window, directly if GL accepts that and otherwise through
// a single-sampled target. Does nothing when the scene was drawn straight to the window.
void GLRenderer::ResolveSceneTarget() {
  if (samples_ < 2) return;
  auto blit = [&](unsigned from, unsigned to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Into the window at the viewport; between offscreen targets at their origin.
    int dx = to == 0 ? x_ : 0, dy = to == 0 ? y_ : 0;
    glBlitFramebuffer(0, 0, width_, height_, dx, dy, dx + width_, dy + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  // OpenGL ES 3 wants matching formats and equal source and destination rectangles for a
  // multisampled blit, so an offset viewport or another window format may make it fail. The first
  // failure sets resolveViaTarget_ for good, and later frames skip the trial.
  if (!resolveViaTarget_) {
    // Old errors are drained so that the check after the blit reports the blit alone. The limit of
    // 16 ends the loop even if the context keeps returning errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    blit(msaaFbo_, 0);
    if (glGetError() == GL_NO_ERROR) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    resolveViaTarget_ = true;
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  }
  // Multisampled to plain RGBA8 (same format), then to the window (any format).
  blit(msaaFbo_, resolveFbo_);
  blit(resolveFbo_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Keeps both maps at one size between 256 and 4096, so a request for 8192 gives 4096. New storage
// has lost its old depth, hence stillValid_ is cleared and the still casters are drawn again.
void GLRenderer::AllocateShadowMaps(int size) {
  size = std::clamp(size, 256, 4096);
  if (size == shadowSize_) return;
  AllocateShadowMap(working_, size);
  AllocateShadowMap(still_, size);
  shadowSize_ = size;
  sampledShadow_ = working_.texture;
  stillValid_ = false;
}

// Creates the names once and only replaces the storage on later calls, so the framebuffer and
// texture names held elsewhere remain valid across a resize.
void GLRenderer::AllocateShadowMap(ShadowMap& map, int size) {
  if (!map.texture) glGenTextures(1, &map.texture);
  if (!map.fbo) glGenFramebuffers(1, &map.fbo);
  glBindTexture(GL_TEXTURE_2D, map.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With compare mode on, a shadow sampler returns the result of testing a reference depth against
  // the stored one, passing when it is less or equal. Linear filtering can then blend neighbouring
  // results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The matrix is hashed byte by byte, so the smallest change in a float counts as movement. Two
// instances of one mesh at the same place share a key.
uint64_t GLRenderer::CasterKey(const RenderInstance& inst) const {
  // FNV-1a over what decides a caster's shadow: its mesh and its placement.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  uint64_t mesh = inst.mesh->id();
  mix(&mesh, sizeof mesh);
  mix(inst.world.m, sizeof inst.world.m);
  return h;
}

// Appends main groups, over views, shadow groups and outlines to instances_, in that order.
// Offsets count instances, not bytes: main groups of 3 and 2 instances give mainOffsets_ {0, 3},
// and the next group starts at 5. The shadow loop reads moving_, which ClassifyCasters fills.
void GLRenderer::BuildInstances(const RenderFrame& frame) {
  // Every mesh first, then the offsets: making room in the atlas may move meshes.
  for (const MeshBatch& b : frame.batches) atlas_.Require(b.mesh);
  batchFirst_.clear();
  for (const MeshBatch& b : frame.batches) batchFirst_.push_back(atlas_.Require(b.mesh));
  atlas_.Upload();

  instances_.clear();
  auto add = [&](const RenderInstance& inst, uint32_t tint, uint32_t flags) { AddGpuInstance(inst, tint, flags); };
  auto addGroups = [&](const std::vector<DrawGroup>& groups, std::vector<size_t>& offsets) {
    offsets.clear();
    for (const DrawGroup& group : groups) {
      offsets.push_back(instances_.size());
      for (uint32_t i : group.instances) {
        const RenderInstance& inst = frame.instances[i];
        add(inst, PackColor(inst.tint), inst.receiveShadows ? RECEIVE_SHADOWS : 0);
      }
    }
  };
  addGroups(frame.mainGroups, mainOffsets_);
  overOffsets_.resize(frame.overViews.size());
  for (size_t v = 0; v < frame.overViews.size(); ++v) addGroups(frame.overViews[v].groups, overOffsets_[v]);
  shadowOffsets_.clear();
  shadowStill_.clear();
  if (frame.light.shadows) {
    // Per group, the casters that stand still first, then those that moved.
    for (const DrawGroup& group : frame.shadowGroups) {
      shadowOffsets_.push_back(instances_.size());
      size_t still = 0;
      // Two passes over the group sort it without losing order. Casters A moving, B still, C
      // moving, D still are stored as B, D, A, C with `still` 2, so DrawShadowGroups can draw
      // either part as one contiguous range.
      for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i : group.instances) {
          if (moving_[i] != pass) continue;
          still += pass == 0;
          add(frame.instances[i], 0, 0);
        }
      shadowStill_.push_back(still);
    }
  }
  outlineOffsets_.clear();
  for (const OutlinePass& pass : frame.outlines) {
    outlineOffsets_.push_back(instances_.size());
    for (const OutlineEntry& e : pass.entries) {
      // The width is stored in sixteenths above the low eight bits: 2.5 becomes 40, then 40 << 8 =
      // 10240. The clamp caps it at 1,600,000, which fits the 24 bits left, so the shift loses
      // nothing.
      uint32_t width = static_cast<uint32_t>(std::lround(Mathf::Clamp(e.width, 0.0f, 100000.0f) * 16));
      add(frame.instances[e.instance], PackColor(e.colour), width << 8);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(GpuInstance)),
               instances_.data(), GL_STREAM_DRAW);
}

// Refills the instance buffer with the over views alone, for frames whose scene came from the
// copy. The offsets of the other passes no longer match the buffer afterwards, so only
// DrawOverViews may use it until BuildInstances runs again.
void GLRenderer::BuildOverViewInstances(const RenderFrame& frame) {
  for (const MeshBatch& b : frame.batches) atlas_.Require(b.mesh);
  batchFirst_.clear();
  for (const MeshBatch& b : frame.batches) batchFirst_.push_back(atlas_.Require(b.mesh));
  atlas_.Upload();
  instances_.clear();
  overOffsets_.assign(frame.overViews.size(), {});
  for (size_t v = 0; v < frame.overViews.size(); ++v)
    for (const DrawGroup& group : frame.overViews[v].groups) {
      overOffsets_[v].push_back(instances_.size());
      for (uint32_t i : group.instances) AddGpuInstance(frame.instances[i], PackColor(frame.instances[i].tint), 0);
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(GpuInstance)),
               instances_.data(), GL_STREAM_DRAW);
}

// Needs batchFirst_ filled for this frame, as it is indexed by the instance's batch. Three matrix
// rows are stored; the last row of an affine transform is 0, 0, 0, 1 and need not be sent.
void GLRenderer::AddGpuInstance(const RenderInstance& inst, uint32_t tint, uint32_t flags) {
  GpuInstance g;
  const Mat4& m = inst.world;
  for (int c = 0; c < 4; ++c) {
    g.row0[c] = m.at(0, c);
    g.row1[c] = m.at(1, c);
    g.row2[c] = m.at(2, c);
  }
  // Each instance carries its own first vertex and vertex count, because a draw call has a single
  // vertex count for its whole group.
  g.first = batchFirst_[inst.batch];
  g.count = static_cast<uint32_t>(inst.mesh->drawVertexCount());
  g.tint = tint;
  g.flags = flags;
  instances_.push_back(g);
}

// Points the attributes at the instance that should come first; for firstInstance 5 every pointer
// moves by five strides. instanceVao_ must be bound, since the pointers are recorded in whichever
// vertex array is current.
void GLRenderer::BindInstances(size_t firstInstance) {
  // Without base-instance draws in ES 3.0, each call points the attributes at its range.
  const GLsizei stride = sizeof(GpuInstance);
  const size_t base = firstInstance * sizeof(GpuInstance);
  auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, row0)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, row1)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuInstance, row2)));
  // The integer variant hands over first, count, tint and flags bit for bit. Conversion to float
  // would lose low bits of large packed values such as a tint.
  glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, stride, at(offsetof(GpuInstance, first)));
}

// The program must already be in use, because glUniform calls act on the current program.
void GLRenderer::BindAtlas(GLProgram& program) {
  glActiveTexture(GL_TEXTURE0 + ATLAS_UNIT);
  glBindTexture(GL_TEXTURE_2D, atlas_.texture());
  glUniform1i(program.Uniform("u_vertices"), ATLAS_UNIT);
  glUniform1i(program.Uniform("u_atlasWidth"), GLMeshAtlas::WIDTH);
}

// Replaces the 3D passes with one blit when key and size match the kept copy; on a miss it returns
// before touching any GL state. The viewport's position is not compared, so a copy stays usable
// when the viewport only moves.
bool GLRenderer::DrawFromSceneCopy(uint64_t sceneKey) {
  if (!copyValid_ || sceneKey != copyKey_ || copyW_ != width_ || copyH_ != height_) return false;
  ClearBars();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, x_, y_, x_ + width_, y_ + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// For three frames with the same key, the first is only remembered, the second is drawn and
// copied, and the third comes from DrawFromSceneCopy. It reads the window, so it must run after
// the resolve and before the overlay is drawn on top.
void GLRenderer::KeepSceneCopy(uint64_t sceneKey) {
  // Only a scene that stood still for a frame is worth a copy.
  bool still = havePreviousKey_ && sceneKey == previousKey_;
  previousKey_ = sceneKey;
  havePreviousKey_ = true;
  if (!still || (copyValid_ && copyKey_ == sceneKey && copyW_ == width_ && copyH_ == height_)) return;
  if (!copyFbo_) {
    glGenFramebuffers(1, &copyFbo_);
    glGenRenderbuffers(1, &copyColor_);
  }
  // Storage is replaced only for a new size; a new scene of the same size overwrites the old
  // pixels.
  if (copyW_ != width_ || copyH_ != height_) {
    glBindRenderbuffer(GL_RENDERBUFFER, copyColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, copyFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, copyColor_);
    copyW_ = width_;
    copyH_ = height_;
  }
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
  glBlitFramebuffer(x_, y_, x_ + width_, y_ + height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // If the window cannot be copied, the copy stays invalid and Render goes on drawing the scene in
  // full.
  copyValid_ = glGetError() == GL_NO_ERROR;
  copyKey_ = sceneKey;
}

// Takes the short path when the scene is unchanged, drawing only the overlay and over views above
// the copy. Otherwise instances are built first, since the shadow and colour passes both read that
// buffer.
void GLRenderer::Render(const RenderFrame& frame, RenderStats& stats) {
  const uint64_t sceneKey = reuseScene_ ? FrameSignature::Scene3D(frame) : 0;
  if (reuseScene_ && DrawFromSceneCopy(sceneKey)) {
    glViewport(x_, y_, width_, height_);
    int calls = overlay_.Draw(frame.overlay, static_cast<float>(frame.width), static_cast<float>(frame.height),
                              width_, height_, x_, y_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    if (!frame.overViews.empty()) {
      // The scene under the 2D layer stood still; what is over it may not.
      BuildOverViewInstances(frame);
      calls += DrawOverViews(frame);
    }
    stats.shadowDrawCalls = 0;
    // The extra one counts the blit that stood in for the scene.
    stats.drawCalls = calls + 1;
    return;
  }
  // Runs before DrawShadows because a change of size invalidates the still map that DrawShadows
  // would otherwise reuse.
  AllocateShadowMaps(frame.settings.shadowMapSize);
  const bool scene3d = frame.camera.valid;
  if (scene3d) ClassifyCasters(frame);
  if (scene3d || !frame.overViews.empty()) BuildInstances(frame);

  int shadowCalls = scene3d ? DrawShadows(frame) : 0;
  // This binds the window, so it has to come before PrepareSceneTarget chooses the framebuffer for
  // the scene.
  ClearBars();
  PrepareSceneTarget();
  // Straight into the window (no multisampled target) the scene is drawn at the viewport,
  // and its clear must leave the bars alone.
  const bool direct = samples_ < 2;
  glViewport(direct ? x_ : 0, direct ? y_ : 0, width_, height_);
  if (direct) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x_, y_, width_, height_);
  }
  Color bg = scene3d ? frame.camera.background : Color::Black();
  glClearColor(bg.r, bg.g, bg.b, 1);
  // glClear obeys the write masks, so they are opened first; a mask left closed would keep old
  // depth, colour or stencil. DrawOutlines relies on the stencil starting at zero.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (direct) glDisable(GL_SCISSOR_TEST);

  int calls = shadowCalls;
  if (scene3d) {
    calls += DrawMain(frame);
    calls += DrawOutlines(frame);
    calls += particles_.Draw(frame);
  }
  // The order matters from here: resolve, copy the bare scene, then draw the overlay and the over
  // views on it. Copying later would bake 2D content into the kept scene.
  ResolveSceneTarget();
  if (reuseScene_) KeepSceneCopy(sceneKey);
  glViewport(x_, y_, width_, height_);
  calls += overlay_.Draw(frame.overlay, static_cast<float>(frame.width), static_cast<float>(frame.height),
                         width_, height_, x_, y_);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  calls += DrawOverViews(frame);
  stats.shadowDrawCalls = shadowCalls;
  stats.drawCalls = calls;
}

// Marks each caster in moving_ and sums the still ones into frameStillKey_. A caster that comes to
// rest is drawn as moving in the frame it arrives and counts as still from the next.
void GLRenderer::ClassifyCasters(const RenderFrame& frame) {
  moving_.assign(frame.instances.size(), 0);
  stillCount_ = movingCount_ = 0;
  casters_.clear();
  if (!frame.light.shadows) {
    // Without shadows the history is dropped, so when they return, every caster counts as moving
    // for one frame.
    lastCasters_.clear();
    return;
  }
  // A caster stands still when the same mesh stood at the same place last frame.
  std::vector<uint64_t>& previous = lastCasters_;
  // binary_search needs sorted keys, while last frame's were stored in draw order.
  std::sort(previous.begin(), previous.end());
  uint64_t key = 0x9e3779b97f4a7c15ull;
  for (const DrawGroup& g : frame.shadowGroups)
    for (uint32_t i : g.instances) {
      uint64_t c = CasterKey(frame.instances[i]);
      casters_.push_back(c);
      if (std::binary_search(previous.begin(), previous.end(), c)) {
        // A sum does not depend on the order of its terms, so regrouped casters keep the same key;
        // unsigned overflow simply wraps. The added 1 lets a caster with key 0 still change the
        // total.
        key += c * 0xff51afd7ed558ccdull + 1;  // order-independent
        ++stillCount_;
      } else {
        moving_[i] = 1;
        ++movingCount_;
      }
    }
  // The light's matrix goes into the key as raw bits. When the light moves, resting casters remain
  // still, but the changed key makes DrawShadows redraw their map.
  for (float v : frame.light.shadowViewProjection.m) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    key = (key ^ bits) * 1099511628211ull;
  }
  frameStillKey_ = key;
  // Swapping keeps both allocations alive; casters_ now holds the older keys and is cleared on the
  // next call.
  lastCasters_.swap(casters_);
}

// Resting casters live in still_, redrawn only when their key changes, and working_ is that depth
// plus the movers. With nine casters at rest and one moving under a steady light, the second such
// frame copies still_ and draws just the mover.
int GLRenderer::DrawShadows(const RenderFrame& frame) {
  sampledShadow_ = working_.texture;
  if (!frame.light.shadows || frame.shadowGroups.empty()) {
    stillValid_ = false;
    return 0;
  }
  int calls = 0;
  if (stillCount_ == 0) {
    stillValid_ = false;
  } else if (!stillValid_ || frameStillKey_ != stillKey_) {
    glBindFramebuffer(GL_FRAMEBUFFER, still_.fbo);
    calls += DrawShadowGroups(frame, false, true);
    stillKey_ = frameStillKey_;
    stillValid_ = true;
  }
  // With nothing moving, the still map is already complete, so it is sampled directly and the copy
  // is saved.
  if (movingCount_ == 0) {
    sampledShadow_ = still_.texture;
    return calls;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, working_.fbo);
  if (stillCount_ > 0) {
    // Only the read side changes here, leaving working_ as the target. A depth blit needs matching
    // formats, which both maps get from AllocateShadowMap. The bind after it points both sides at
    // working_ again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
    glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, working_.fbo);
  }
  // Clears only when nothing was copied in; otherwise the clear would wipe the still casters'
  // depth.
  calls += DrawShadowGroups(frame, true, stillCount_ == 0);
  return calls;
}

// Draws one half of each group into whichever shadow framebuffer the caller has bound. `moving`
// picks the half, and `clear` must be false when the target already holds depth to keep.
int GLRenderer::DrawShadowGroups(const RenderFrame& frame, bool moving, bool clear) {
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  // Both faces cast: thin parts and open decals have no back to hide behind.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depth slightly away from the light, more on steep slopes, so that surfaces do
  // not shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  shadow_.Use();
  BindAtlas(shadow_);
  glUniformMatrix4fv(shadow_.Uniform("u_lightViewProj"), 1, GL_FALSE, frame.light.shadowViewProjection.m);
  glBindVertexArray(instanceVao_);
  int calls = 0;
  for (size_t g = 0; g < frame.shadowGroups.size(); ++g) {
    const DrawGroup& group = frame.shadowGroups[g];
    size_t still = shadowStill_[g];
    // In a group of 5 with 2 still, the moving half starts at 2 and has 3 instances; the still
    // half starts at 0 and has 2.
    size_t first = moving ? still : 0;
    size_t count = moving ? group.instances.size() - still : still;
    if (count == 0) continue;
    BindInstances(shadowOffsets_[g] + first);
    glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(group.vertexCount),
                          static_cast<GLsizei>(count));
    ++calls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return calls;
}

int GLRenderer::DrawMain(const RenderFrame& frame) {
  // Drawn at the viewport straight into the window, or at the origin of a target of its own.
  const bool direct = samples_ < 2;
  return DrawLit(frame, frame.camera, frame.mainGroups, mainOffsets_, frame.light.shadows, frame.settings.vignette,
                 {direct ? static_cast<float>(x_) : 0.0f, direct ? static_cast<float>(y_) : 0.0f,
                  static_cast<float>(width_), static_cast<float>(height_)});
}

// Draws each view's models over the finished picture, directly into the window. BuildInstances or
// BuildOverViewInstances must have filled overOffsets_ from this same frame.
int GLRenderer::DrawOverViews(const RenderFrame& frame) {
  if (frame.overViews.empty()) return 0;
  // Display pixels to framebuffer pixels.
  float sx = static_cast<float>(width_) / static_cast<float>(std::max(frame.width, 1));
  float sy = static_cast<float>(height_) / static_cast<float>(std::max(frame.height, 1));
  int calls = 0;
  glEnable(GL_SCISSOR_TEST);
  for (size_t v = 0; v < frame.overViews.size(); ++v) {
    const CameraView& view = frame.overViews[v];
    if (view.groups.empty()) continue;
    // With a 1600 pixel viewport for an 800 pixel frame, sx is 2, so a view at 10 with width 100
    // covers 200 pixels from x_ + 20. No vertical flip is made: viewport.y counts from the bottom,
    // as in GL.
    GLint x = x_ + static_cast<GLint>(std::lround(view.viewport.x * sx));
    GLint y = y_ + static_cast<GLint>(std::lround(view.viewport.y * sy));
    GLsizei w = static_cast<GLsizei>(std::lround(view.viewport.width * sx));
    GLsizei h = static_cast<GLsizei>(std::lround(view.viewport.height * sy));
    if (w <= 0 || h <= 0) continue;
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor box is what confines the depth clear below to
    // this view.
    glScissor(x, y, w, h);
    // A depth of its own: what the 2D layer drew stays, the models sort among themselves.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    calls += DrawLit(frame, view.camera, view.groups, overOffsets_[v], false, 0,
                     {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)});
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(x_, y_, width_, height_);
  return calls;
}

// Shared by the main scene and the over views. `offsets` must have been built from the same
// `groups`, entry for entry, and `viewport` is in pixels of the bound framebuffer.
int GLRenderer::DrawLit(const RenderFrame& frame, const CameraState& camera, const std::vector<DrawGroup>& groups,
                        const std::vector<size_t>& offsets, bool shadows, float vignette, Rect viewport) {
  const LightState& light = frame.light;
  const RenderSettings& s = frame.settings;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  mesh_.Use();
  BindAtlas(mesh_);
  glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
  glBindTexture(GL_TEXTURE_2D, sampledShadow_);
  glUniform1i(mesh_.Uniform("u_shadowMap"), SHADOW_UNIT);
  glUniformMatrix4fv(mesh_.Uniform("u_viewProj"), 1, GL_FALSE, camera.viewProjection.m);
  glUniformMatrix4fv(mesh_.Uniform("u_shadowViewProj"), 1, GL_FALSE, light.shadowViewProjection.m);
  glUniform1f(mesh_.Uniform("u_normalOffset"), light.shadowTexelWorld * 1.5f);
  glUniform1i(mesh_.Uniform("u_shadows"), shadows ? 1 : 0);
  // Converts a softness in texels to texture coordinates: 2 texels on a 2048 map give about
  // 0.00098. The softness thus covers fewer world units on a finer map.
  float radius = s.shadowSoftness / static_cast<float>(shadowSize_);
  glUniform2f(mesh_.Uniform("u_shadowRadius"), radius, radius);
  glUniform1f(mesh_.Uniform("u_shadowStrength"), light.shadowStrength);
  Vec3 toLight = -light.direction;
  glUniform3f(mesh_.Uniform("u_toLight"), toLight.x, toLight.y, toLight.z);
  // Without a light, a soft light from above keeps the shapes readable.
  Uniform3(mesh_.Uniform("u_lightColor"), light.color, light.present ? light.intensity : 0.5f);
  // Only the strengths fall back without a light; the colours and the direction still come from
  // frame.light.
  float ambient = light.present ? light.ambientIntensity : 0.6f;
  Uniform3(mesh_.Uniform("u_skyColor"), light.ambientSky, ambient);
  Uniform3(mesh_.Uniform("u_groundColor"), light.ambientGround, ambient);
  Uniform3(mesh_.Uniform("u_rimColor"), s.rimColor, s.rimStrength);
  const Vec3& eye = camera.position;
  glUniform3f(mesh_.Uniform("u_cameraPos"), eye.x, eye.y, eye.z);
  glUniform2f(mesh_.Uniform("u_viewport"), viewport.width, viewport.height);
  // Window-space fragment coordinates count from the framebuffer's corner, not the viewport's, so
  // the size alone would not place a fragment within its view.
  glUniform2f(mesh_.Uniform("u_viewportOrigin"), viewport.x, viewport.y);
  glUniform1f(mesh_.Uniform("u_vignette"), Mathf::Clamp01(vignette));
  Uniform3(mesh_.Uniform("u_vignetteColor"), s.vignetteColor, 1.0f);
  glBindVertexArray(instanceVao_);
  int calls = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    const DrawGroup& group = groups[g];
    BindInstances(offsets[g]);
    // The first vertex is 0 for each group because an instance's place in the atlas travels in its
    // own data.
    glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(group.vertexCount),
                          static_cast<GLsizei>(group.instances.size()));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

// Outlines each pass in two draws, one marking the stencil and one painting a widened hull around
// the mark. It runs after DrawMain, whose depth buffer it tests against and whose front-face
// setting its culling uses.
int GLRenderer::DrawOutlines(const RenderFrame& frame) {
  if (frame.outlines.empty()) return 0;
  outline_.Use();
  BindAtlas(outline_);
  glUniformMatrix4fv(outline_.Uniform("u_viewProj"), 1, GL_FALSE, frame.camera.viewProjection.m);
  glUniform2f(outline_.Uniform("u_screen"), static_cast<float>(frame.width),
              static_cast<float>(frame.height));
  glBindVertexArray(instanceVao_);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  glDepthMask(GL_FALSE);
  int calls = 0;
  // The stencil is not cleared between passes, so a later outline is not painted over the
  // silhouette of an earlier one.
  for (size_t p = 0; p < frame.outlines.size(); ++p) {
    const OutlinePass& pass = frame.outlines[p];
    BindInstances(outlineOffsets_[p]);
    const GLsizei verts = static_cast<GLsizei>(pass.vertexCount);
    const GLsizei count = static_cast<GLsizei>(pass.entries.size());
    // 1. The silhouette, hidden parts included, marks the stencil.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    // The third operation applies when the depth test passes or is off. As it is off here, covered
    // parts of the shape are marked too.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1i(outline_.Uniform("u_extrude"), 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, verts, count);
    // 2. The pushed-out hull, only outside the silhouette.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_CULL_FACE);
    // This mode hides the hull behind nearer geometry; in other modes the depth test stays off and
    // the outline shows through.
    if (pass.mode == OutlineMode::OutlineVisible) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(outline_.Uniform("u_extrude"), 1);
    glDrawArraysInstanced(GL_TRIANGLES, 0, verts, count);
    glDisable(GL_BLEND);
    calls += 2;
  }
  // The particles drawn next must not be cut by the stencil, and depth writes are turned back on
  // for the passes after this one.
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
