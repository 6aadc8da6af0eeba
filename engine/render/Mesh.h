#pragma once

#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An immutable triangle mesh shared by every renderer that draws it (a model template and
// all its pooled copies point at one Mesh). Built from the loader's MeshData; what the
// loader left out is filled in: face normals when there are none, white when there are no
// colours, sequential indices for a plain triangle list, and the bounds.
//
// It also carries the data the outline effect needs: one "smooth" normal per vertex, the
// average of the normals of every vertex at the same position, so that a hull pushed out
// along it stays closed at hard edges.
class Mesh {
 public:
  static std::shared_ptr<const Mesh> Create(MeshData data);

  const MeshData& data() const { return data_; }
  const std::string& name() const { return data_.name; }
  // Unique for the life of the process; GPU caches key on it rather than on the address.
  uint64_t id() const { return id_; }

  // Vertices drawn when the indices are expanded into a plain triangle list.
  size_t drawVertexCount() const { return data_.indices.size(); }
  size_t triangleCount() const { return data_.indices.size() / 3; }

  Vec3 boundsMin() const { return data_.boundsMin; }
  Vec3 boundsMax() const { return data_.boundsMax; }
  Vec3 boundsCenter() const { return data_.Center(); }
  // Radius of the sphere around boundsCenter() that holds every vertex.
  float boundsRadius() const { return radius_; }

  const std::vector<Vec3>& smoothNormals() const { return smoothNormals_; }

 private:
  Mesh() = default;
  void Complete();
  void ComputeSmoothNormals();

  MeshData data_;
  uint64_t id_ = 0;
  float radius_ = 0;
  std::vector<Vec3> smoothNormals_;
};

}  // namespace engine
