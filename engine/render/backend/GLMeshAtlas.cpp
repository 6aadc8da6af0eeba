/*
 * Flattens indexed meshes into one growing array of words and mirrors that array in an integer
 * texture. Require looks a mesh up by id and appends it if it is new, touching memory only, so
 * Upload has to run after it and before the draw that reads the new vertices. Compact rebuilds the
 * array without dead meshes, which moves offsets and forces a full upload. Entries hold weak
 * references, so the atlas keeps no mesh alive.
 */
#include "engine/render/backend/GLMeshAtlas.h"

#include "engine/render/backend/GLHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Two texels of four 32-bit words each. Append writes exactly this many, and the WIDTH / 2
// vertices per row in Upload depend on it.
constexpr size_t WORDS_PER_VERTEX = 8;
// Dead meshes are swept out once the atlas holds this many vertices.
constexpr size_t COMPACT_AFTER = 2u * 1024 * 1024;

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

uint32_t PackColor(const Color& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Three signed 10-bit fields, x in the low bits.
uint32_t PackNormal(Vec3 n) {
  auto f = [](float v) {
    int i = static_cast<int>(std::lround(Mathf::Clamp(v, -1.0f, 1.0f) * 511.0f));
    // The mask keeps the low 10 bits of the two's complement value: 1.0 gives 511, and -1.0 gives
    // -511, stored as 513.
    return static_cast<uint32_t>(i) & 1023u;
  };
  return f(n.x) | (f(n.y) << 10) | (f(n.z) << 20);
}

}  // namespace

GLMeshAtlas::~GLMeshAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

uint32_t GLMeshAtlas::Require(const std::shared_ptr<const Mesh>& mesh) {
  auto it = entries_.find(mesh->id());
  if (it != entries_.end()) return it->second.first;
  // Runs before the new mesh takes its offset. If no mesh has died, nothing is freed and the atlas
  // grows past the limit.
  if (usedVertices_ + mesh->drawVertexCount() > COMPACT_AFTER) Compact();
  Entry entry;
  entry.mesh = mesh;
  Append(*mesh, entry);
  entries_.emplace(mesh->id(), entry);
  return entry.first;
}

void GLMeshAtlas::Append(const Mesh& mesh, Entry& entry) {
  const MeshData& d = mesh.data();
  entry.first = static_cast<uint32_t>(usedVertices_);
  entry.count = static_cast<uint32_t>(d.indices.size());
  data_.resize((usedVertices_ + d.indices.size()) * WORDS_PER_VERTEX);
  uint32_t* out = data_.data() + usedVertices_ * WORDS_PER_VERTEX;
  // Writes one vertex per index, so a quad with 4 positions and 6 indices takes 6 vertices, or 48
  // words.
  for (uint32_t index : d.indices) {
    const Vec3& p = d.positions[index];
    const Vec3& n = d.normals[index];
    out[0] = FloatBits(p.x);
    out[1] = FloatBits(p.y);
    out[2] = FloatBits(p.z);
    out[3] = PackColor(d.colours[index]);
    out[4] = FloatBits(n.x);
    out[5] = FloatBits(n.y);
    out[6] = FloatBits(n.z);
    out[7] = PackNormal(mesh.smoothNormals()[index]);
    out += WORDS_PER_VERTEX;
  }
  usedVertices_ += d.indices.size();
}

void GLMeshAtlas::Compact() {
  std::vector<std::shared_ptr<const Mesh>> alive;
  for (auto& [id, e] : entries_)
    if (auto m = e.mesh.lock()) alive.push_back(std::move(m));
  // With nothing dead, offsets already handed out stay valid. Past this point meshes may move, and
  // earlier results of Require can be stale.
  if (alive.size() == entries_.size()) return;
  entries_.clear();
  data_.clear();
  usedVertices_ = 0;
  for (const auto& m : alive) {
    Entry e;
    e.mesh = m;
    Append(*m, e);
    entries_.emplace(m->id(), e);
  }
  // The vertex counts alone would not tell Upload that the contents have moved.
  reupload_ = true;
}

void GLMeshAtlas::Upload() {
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  const size_t verticesPerRow = WIDTH / 2;
  // Rounds up at 512 vertices per row, so 513 vertices need 2 rows; an empty atlas still gets one.
  int rowsNeeded =
      static_cast<int>((std::max<size_t>(usedVertices_, 1) + verticesPerRow - 1) / verticesPerRow);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (rowsNeeded > textureRows_ || reupload_) {
    // Grow by doubling so that adding meshes one by one stays cheap.
    int rows = std::max(textureRows_, 16);
    while (rows < rowsNeeded) rows *= 2;
    std::vector<uint32_t> full(static_cast<size_t>(rows) * WIDTH * 4, 0);
    std::copy(data_.begin(), data_.end(), full.begin());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, WIDTH, rows, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                 full.data());
    textureRows_ = rows;
    uploadedVertices_ = usedVertices_;
    reupload_ = false;
    return;
  }
  if (uploadedVertices_ == usedVertices_) return;
  // Rows from the first changed one to the last used one.
  size_t firstRow = uploadedVertices_ / verticesPerRow;
  // With 700 vertices uploaded and 1100 used, this sends rows 1 and 2. Row 1 was partly filled
  // before and is sent again whole.
  size_t rows = static_cast<size_t>(rowsNeeded) - firstRow;
  std::vector<uint32_t> block(rows * WIDTH * 4, 0);
  size_t begin = firstRow * WIDTH * 4;
  size_t end = std::min(data_.size(), begin + block.size());
  std::copy(data_.begin() + static_cast<std::ptrdiff_t>(begin),
            data_.begin() + static_cast<std::ptrdiff_t>(end), block.begin());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(firstRow), WIDTH, static_cast<GLsizei>(rows),
                  GL_RGBA_INTEGER, GL_UNSIGNED_INT, block.data());
  uploadedVertices_ = usedVertices_;
}

}  // namespace engine
