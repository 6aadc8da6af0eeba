/*
 * Builds a finished mesh from loader data. Create() takes ownership of the data, assigns an id,
 * then runs Complete(), which repairs indices and fills in colours, normals and bounds.
 * ComputeSmoothNormals() comes last because it reads those normals and bounds.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Atomic, so meshes created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMeshId{1};

struct PositionKey {
  int64_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
  size_t operator()(const PositionKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

}  // namespace

std::shared_ptr<const Mesh> Mesh::Create(MeshData data) {
  // The constructor is private, so std::make_shared can't be used here.
  std::shared_ptr<Mesh> mesh(new Mesh());
  mesh->data_ = std::move(data);
  mesh->id_ = g_nextMeshId.fetch_add(1);
  mesh->Complete();
  mesh->ComputeSmoothNormals();
  return mesh;
}

void Mesh::Complete() {
  MeshData& d = data_;
  const size_t n = d.positions.size();
  if (d.indices.empty()) {
    // Leftover vertices that form no whole triangle are ignored: 8 positions give 6 indices.
    d.indices.resize(n - n % 3);
    for (size_t i = 0; i < d.indices.size(); ++i) d.indices[i] = static_cast<uint32_t>(i);
  }
  // Indices outside the vertex arrays would read garbage on the GPU; drop those triangles.
  std::vector<uint32_t> kept;
  kept.reserve(d.indices.size());
  for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
    if (a < n && b < n && c < n) kept.insert(kept.end(), {a, b, c});
  }
  d.indices = std::move(kept);
  d.triangleCount = d.indices.size() / 3;

  if (d.colours.size() != n) d.colours.assign(n, Color::White());
  if (d.normals.size() != n) {
    d.normals.assign(n, Vec3{});
    for (size_t t = 0; t < d.indices.size(); t += 3) {
      uint32_t a = d.indices[t], b = d.indices[t + 1], c = d.indices[t + 2];
      // Left unnormalised on purpose: its length is twice the triangle's area, so larger faces
      // weigh more in the shared vertex normals.
      Vec3 fn = Vec3::Cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
      d.normals[a] += fn;
      d.normals[b] += fn;
      d.normals[c] += fn;
    }
    for (Vec3& v : d.normals) v = v.Normalized();
  }

  if (n > 0) {
    d.boundsMin = d.boundsMax = d.positions[0];
    for (const Vec3& p : d.positions) {
      d.boundsMin = Vec3::Min(d.boundsMin, p);
      d.boundsMax = Vec3::Max(d.boundsMax, p);
    }
  } else {
    d.boundsMin = d.boundsMax = Vec3{};
  }
  Vec3 c = d.Center();
  float r2 = 0;
  for (const Vec3& p : d.positions) r2 = std::max(r2, (p - c).SqrLength());
  radius_ = std::sqrt(r2);
}

void Mesh::ComputeSmoothNormals() {
  const MeshData& d = data_;
  const size_t n = d.positions.size();
  smoothNormals_.assign(n, Vec3{});
  if (n == 0) return;
  // Vertices closer than a millionth of the mesh size count as one position.
  Vec3 size = d.Size();
  // The tiny minimum avoids a division by zero when all the vertices coincide.
  float extent = std::max({size.x, size.y, size.z, 1e-12f});
  // Maps the largest extent to 2^20 grid steps: with an extent of 2, a vertex 1 unit from
  // boundsMin lands on step 524288.
  float scale = 1048576.0f / extent;
  auto key = [&](const Vec3& p) {
    Vec3 q = (p - d.boundsMin) * scale;
    return PositionKey{std::llround(q.x), std::llround(q.y), std::llround(q.z)};
  };
  std::unordered_map<PositionKey, Vec3, PositionKeyHash> sums;
  sums.reserve(n);
  for (size_t i = 0; i < n; ++i) sums[key(d.positions[i])] += d.normals[i];
  for (size_t i = 0; i < n; ++i) {
    Vec3 s = sums[key(d.positions[i])].Normalized();
    // Opposite normals, as on a two-sided sheet, cancel to zero; the vertex then keeps its own
    // normal.
    smoothNormals_[i] = s.SqrLength() > 0 ? s : d.normals[i];
  }
}

}  // namespace engine
