/*
 * Turns binary glTF data into one engine mesh. The bytes are parsed with outside file access
 * refused, then the tree under a single root node is walked depth first, each node's transform
 * multiplied onto its parent's. Each primitive is read and checked in glTF space before it is
 * appended in engine space. Inner steps return false with a reason and may leave the mesh half
 * filled; the public loaders empty it on failure. Loading a pack carries on past a bad file and
 * collects its message.
 */
#include "engine/assets/ModelLoader.h"

#include "engine/storage/BoundedFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// glTF node transforms are kept in double precision until they are applied.
struct Affine {
  // Three rows of four: the linear part in columns 0 to 2, the translation in column 3. The fourth
  // row is implied as 0 0 0 1.
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  // The right-hand transform acts first. A shift of 5 in x times a scale of 2 takes x = 1 to 2 and
  // then to 7.
  Affine operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j) {
        // The implied fourth row adds this transform's own translation to the last column only.
        double s = (j == 3) ? m[i][3] : 0.0;
        for (int k = 0; k < 3; ++k) s += m[i][k] * o.m[k][j];
        r.m[i][j] = s;
      }
    }
    return r;
  }
  double Determinant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  }
  void Apply(const float* p, double out[3]) const {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
  }
  // Inverse transpose of the linear part: the matrix that carries normals.
  Affine NormalMatrix() const {
    Affine r;
    double det = Determinant();
    // A flattening transform, such as a scale of 0 in z, has no inverse. The identity is returned
    // then, so normals keep their direction instead of becoming infinite.
    if (std::fabs(det) < 1e-300) return r;
    // Transpose of the inverse = cofactor matrix / det.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // Taking the next two rows and columns cyclically builds the cofactor's sign into the
        // order of the products, so no separate alternating sign is needed.
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        r.m[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
      }
      // Apply adds this column, and a direction must not be shifted.
      r.m[i][3] = 0;
    }
    return r;
  }
  bool Finite() const {
    for (const auto& row : m)
      for (double v : row)
        if (!std::isfinite(v)) return false;
    return true;
  }
};

Affine NodeTransform(const tinygltf::Node& node) {
  Affine a;
  // A full matrix wins over separate translation, rotation and scale. The translation is in
  // elements 12 to 14; the fourth row is not read.
  if (node.matrix.size() == 16) {
    // Column-major, as glTF stores it.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) a.m[r][c] = node.matrix[c * 4 + r];
    return a;
  }
  double t[3] = {0, 0, 0}, s[3] = {1, 1, 1}, q[4] = {0, 0, 0, 1};
  if (node.translation.size() == 3) std::copy(node.translation.begin(), node.translation.end(), t);
  if (node.scale.size() == 3) std::copy(node.scale.begin(), node.scale.end(), s);
  if (node.rotation.size() == 4) std::copy(node.rotation.begin(), node.rotation.end(), q);
  // The rotation formula below holds for unit quaternions only, so other lengths are scaled out
  // first. An all-zero quaternion is left alone and yields the identity rotation.
  double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (len > 0 && std::isfinite(len)) {
    for (double& v : q) v /= len;
  }
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  const double rot[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  for (int r = 0; r < 3; ++r) {
    // Scaling the columns applies scale before rotation, and the translation comes last. With a
    // scale of 2 in x and a quarter turn about z, the point (1, 0, 0) goes to (2, 0, 0) and then
    // (0, 2, 0).
    for (int c = 0; c < 3; ++c) a.m[r][c] = rot[r][c] * s[c];
    a.m[r][3] = t[r];
  }
  return a;
}

// Zero marks a type this loader does not read, matrices for example; ViewAccessor turns it into an
// error.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    default:
      return 0;
  }
}

// Zero has the same meaning here: ViewAccessor refuses the component type.
int ComponentBytes(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// One accessor's elements, checked against its buffer: `at(i)` points at element i.
struct AccessorView {
  // Points into the model's own buffer, so a view must not outlive the model or a change to that
  // buffer.
  const unsigned char* base = nullptr;
  size_t stride = 0;
  size_t count = 0;
  int components = 0;
  int componentType = 0;
  bool normalized = false;
  const unsigned char* at(size_t i) const { return base + i * stride; }
};

// Follows accessor, buffer view and buffer in turn, checking each index before it is used. The
// view is written only after all checks pass, so the readers can fetch any element below its count
// without further bounds checks.
bool ViewAccessor(const tinygltf::Model& model, int index, const char* what, AccessorView& view,
                  std::string& error) {
  const std::string label = std::string(what) + " accessor";
  if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
    error = label + " index out of range";
    return false;
  }
  const tinygltf::Accessor& acc = model.accessors[index];
  if (acc.sparse.isSparse) {
    error = label + " is sparse (not supported)";
    return false;
  }
  const int components = ComponentCount(acc.type);
  const int bytes = ComponentBytes(acc.componentType);
  if (components == 0 || bytes == 0) {
    error = label + " has an unsupported type";
    return false;
  }
  if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) {
    error = label + " has no valid buffer view";
    return false;
  }
  const tinygltf::BufferView& bv = model.bufferViews[acc.bufferView];
  if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= model.buffers.size()) {
    error = label + " refers to a missing buffer";
    return false;
  }
  const std::vector<unsigned char>& data = model.buffers[bv.buffer].data;
  const size_t elementBytes = static_cast<size_t>(components) * bytes;
  // A stride of 0 means the elements are packed tightly: 12 bytes apart for a VEC3 of floats. A
  // larger stride skips over interleaved data.
  const size_t stride = bv.byteStride != 0 ? bv.byteStride : elementBytes;
  // All arithmetic is bounded by the buffer size first, so nothing here can overflow.
  if (bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset ||
      stride < elementBytes || acc.byteOffset > bv.byteLength) {
    error = label + " lies outside its buffer";
    return false;
  }
  // The last element needs only its own bytes, not a whole stride. With 32 bytes of room, 12-byte
  // elements and a stride of 16, (32 - 12) / 16 gives 1, so two elements fit and a third does not.
  // Dividing avoids a product that could overflow, and an accessor with no elements passes.
  const size_t room = bv.byteLength - acc.byteOffset;
  if (acc.count > 0 && (room < elementBytes || (acc.count - 1) > (room - elementBytes) / stride)) {
    error = label + " lies outside its buffer";
    return false;
  }
  view.base = data.data() + bv.byteOffset + acc.byteOffset;
  view.stride = stride;
  view.count = acc.count;
  view.components = components;
  view.componentType = acc.componentType;
  view.normalized = acc.normalized;
  return true;
}

// Expects an element and component within the view. Normalized integers are mapped to 0..1 or
// -1..1, others keep their numeric value.
float ReadComponent(const AccessorView& v, size_t element, int component) {
  const unsigned char* p = v.at(element) + component * ComponentBytes(v.componentType);
  switch (v.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      // Copied byte by byte because the buffer position need not be aligned for a float.
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return v.normalized ? p[0] / 255.0f : p[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t s;
      std::memcpy(&s, p, 2);
      return v.normalized ? s / 65535.0f : s;
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      int8_t b;
      std::memcpy(&b, p, 1);
      // A signed byte reaches -128, and -128 / 127 is just below -1, so the result is held at -1.
      // Shorts have the same case at -32768.
      return v.normalized ? std::max(b / 127.0f, -1.0f) : b;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t s;
      std::memcpy(&s, p, 2);
      return v.normalized ? std::max(s / 32767.0f, -1.0f) : s;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t u;
      std::memcpy(&u, p, 4);
      return static_cast<float>(u);
    }
    default:
      return 0.0f;
  }
}

// Strips any stride, leaving x, y, z of vertex i at i * 3 onwards. On a non-finite number the
// output stays partly filled and the caller gives up on the primitive.
bool ReadVec3Floats(const AccessorView& v, const char* what, std::vector<float>& out,
                    std::string& error) {
  if (v.components != 3 || v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
    error = std::string(what) + " must be float VEC3";
    return false;
  }
  out.resize(v.count * 3);
  for (size_t i = 0; i < v.count; ++i) {
    for (int c = 0; c < 3; ++c) {
      float f = ReadComponent(v, i, c);
      if (!std::isfinite(f)) {
        error = std::string(what) + " holds a non-finite number";
        return false;
      }
      out[i * 3 + c] = f;
    }
  }
  return true;
}

bool ReadColours(const AccessorView& v, std::vector<Color>& out, std::string& error) {
  const bool floats = v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
  const bool unorm = v.normalized && (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                      v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
  if ((v.components != 3 && v.components != 4) || !(floats || unorm)) {
    error = "COLOR_0 must be VEC3 or VEC4 of floats or normalized unsigned integers";
    return false;
  }
  out.resize(v.count);
  for (size_t i = 0; i < v.count; ++i) {
    // A VEC3 colour leaves the fourth entry at 1, which makes it opaque.
    float c[4] = {1, 1, 1, 1};
    for (int k = 0; k < v.components; ++k) {
      c[k] = ReadComponent(v, i, k);
      // Checked before the clamp, which would pass NaN through. Float colours outside 0..1 are
      // accepted and clamped.
      if (!std::isfinite(c[k])) {
        error = "COLOR_0 holds a non-finite number";
        return false;
      }
      c[k] = std::clamp(c[k], 0.0f, 1.0f);
    }
    out[i] = Color(c[0], c[1], c[2], c[3]);
  }
  return true;
}

// Reads the integers directly rather than through ReadComponent, whose float result cannot hold
// every value above 2^24: 16777217 would become 16777216 and name another vertex.
bool ReadIndices(const AccessorView& v, size_t vertexCount, std::vector<uint32_t>& out,
                 std::string& error) {
  if (v.components != 1 || (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                            v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                            v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
    error = "indices must be unsigned integer scalars";
    return false;
  }
  out.resize(v.count);
  for (size_t i = 0; i < v.count; ++i) {
    const unsigned char* p = v.at(i);
    uint32_t value = 0;
    if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      value = p[0];
    } else if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      uint16_t s;
      std::memcpy(&s, p, 2);
      value = s;
    } else {
      std::memcpy(&value, p, 4);
    }
    // With 4 vertices only 0 to 3 pass. AppendPrimitive relies on this when it looks up positions
    // by index without a check.
    if (value >= vertexCount) {
      error = "index " + std::to_string(value) + " is beyond the " + std::to_string(vertexCount) +
              " vertices";
      return false;
    }
    out[i] = value;
  }
  return true;
}

Color MaterialColour(const tinygltf::Model& model, int material) {
  // A missing or invalid material is not an error; the default colour is used as the tint.
  if (material < 0 || static_cast<size_t>(material) >= model.materials.size()) return Color();
  const std::vector<double>& f = model.materials[material].pbrMetallicRoughness.baseColorFactor;
  if (f.size() != 4) return Color();
  float c[4];
  // A non-finite factor becomes 1, which leaves that channel of the vertex colour unchanged.
  for (int i = 0; i < 4; ++i) c[i] = std::isfinite(f[i]) ? std::clamp(float(f[i]), 0.0f, 1.0f) : 1;
  return Color(c[0], c[1], c[2], c[3]);
}

// Unit vector without Normalized()'s size threshold: model-space triangles can be tiny.
Vec3 Unit(Vec3 v, Vec3 fallback) {
  // Squares are taken in double: a component of 1e-30 squares to 1e-60, which a float would round
  // to zero.
  const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  // Written as a negation so that a NaN length also takes the fallback.
  if (!(len > 0) || !std::isfinite(len)) return fallback;
  return Vec3(float(v.x / len), float(v.y / len), float(v.z / len));
}

// Converts a point or direction from glTF's right-handed space into engine space.
Vec3 ToEngine(const double p[3]) {
  return Vec3(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(-p[2]));
}

// The checked contents of one primitive, in glTF's space.
struct PrimitiveData {
  // When normals or colours are present, ReadPrimitive has made sure that they cover exactly this
  // many vertices.
  size_t vertexCount = 0;
  std::vector<float> positions, normals;  // three floats per vertex; normals may be empty
  std::vector<Color> colours;             // empty when the file has none
  std::vector<uint32_t> indices;
};

// Fills the arrays without touching the mesh, so a malformed accessor is found before anything of
// this primitive is appended.
bool ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, PrimitiveData& d,
                   std::string& error) {
  // Minus one is the library's value for an unset mode, and glTF's default is triangles.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
    error = "unsupported primitive mode " + std::to_string(prim.mode) + " (only triangles)";
    return false;
  }
  // An absent attribute gives -1, which is an error for POSITION and means "not there" for the
  // optional ones.
  auto attr = [&](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  const int positionIndex = attr("POSITION");
  if (positionIndex < 0) {
    error = "a primitive has no POSITION";
    return false;
  }
  AccessorView view;
  if (!ViewAccessor(model, positionIndex, "POSITION", view, error) ||
      !ReadVec3Floats(view, "POSITION", d.positions, error))
    return false;
  // Taken now because the same view is overwritten by the accessors read next.
  d.vertexCount = view.count;
  const int normalIndex = attr("NORMAL"), colourIndex = attr("COLOR_0");
  if (normalIndex >= 0 && (!ViewAccessor(model, normalIndex, "NORMAL", view, error) ||
                           !ReadVec3Floats(view, "NORMAL", d.normals, error)))
    return false;
  if (normalIndex >= 0 && view.count != d.vertexCount) {
    error = "NORMAL count differs from POSITION count";
    return false;
  }
  if (colourIndex >= 0 && (!ViewAccessor(model, colourIndex, "COLOR_0", view, error) ||
                           !ReadColours(view, d.colours, error)))
    return false;
  if (colourIndex >= 0 && view.count != d.vertexCount) {
    error = "COLOR_0 count differs from POSITION count";
    return false;
  }
  if (prim.indices >= 0) {
    if (!ViewAccessor(model, prim.indices, "index", view, error) ||
        !ReadIndices(view, d.vertexCount, d.indices, error))
      return false;
  } else {
    // Without indices the vertices are used in file order: six of them form triangles 0 1 2 and 3
    // 4 5.
    d.indices.resize(d.vertexCount);
    for (size_t i = 0; i < d.vertexCount; ++i) d.indices[i] = static_cast<uint32_t>(i);
  }
  // AppendPrimitive steps through the indices by three and reads two ahead, which this makes
  // valid.
  if (d.indices.size() % 3 != 0) {
    error = "triangle index count is not a multiple of 3";
    return false;
  }
  return true;
}

bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                     const Affine& world, MeshData& mesh, std::string& error) {
  PrimitiveData d;
  if (!ReadPrimitive(model, prim, d, error)) return false;
  const size_t n = d.vertexCount;
  const std::vector<float>& positions = d.positions;
  const std::vector<float>& normals = d.normals;
  const std::vector<Color>& colours = d.colours;
  const std::vector<uint32_t>& indices = d.indices;
  const Color tint = MaterialColour(model, prim.material);
  const Affine normalMatrix = world.NormalMatrix();
  // Indices in the file count from the primitive's own first vertex. If the mesh already holds 24
  // vertices, index 2 has to become 26. Must be taken before the loop below adds any.
  const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  for (size_t i = 0; i < n; ++i) {
    double p[3];
    world.Apply(&positions[i * 3], p);
    for (double v : p) {
      // A finite double can still be too large for a float; the limit of 1e30 keeps the conversion
      // in ToEngine within range.
      if (!std::isfinite(v) || std::fabs(v) > 1e30) {
        error = "a transformed position is not finite";
        return false;
      }
    }
    mesh.positions.push_back(ToEngine(p));
    Vec3 normal;
    if (!normals.empty()) {
      double q[3];
      normalMatrix.Apply(&normals[i * 3], q);
      // The normal matrix can change the length, so the result is made unit again. Mirroring z is
      // its own inverse transpose, which is why normals can share ToEngine with points. A zero
      // normal becomes straight up.
      normal = Unit(ToEngine(q), Vec3(0, 1, 0));
    }
    mesh.normals.push_back(normal);
    // The mesh has no material of its own, so the material's colour is multiplied into each
    // vertex: 0.5 in both gives 0.25.
    Color c = colours.empty() ? Color() : colours[i];
    mesh.colours.push_back(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
  }
  // Mirroring z turns every triangle inside out; a node transform that mirrors as well
  // turns it back.
  const bool swap = world.Determinant() > 0;
  // Swapping the last two corners reverses the winding: 0 1 2 becomes 0 2 1. A plain node has a
  // positive determinant and is swapped; one scaled by -1 in x has a negative one and keeps its
  // order.
  for (size_t t = 0; t < indices.size(); t += 3) {
    mesh.indices.push_back(base + indices[t]);
    mesh.indices.push_back(base + indices[swap ? t + 2 : t + 1]);
    mesh.indices.push_back(base + indices[swap ? t + 1 : t + 2]);
  }
  if (normals.empty()) {
    // Area-weighted vertex normals for files that carry none.
    for (size_t t = mesh.indices.size() - indices.size(); t < mesh.indices.size(); t += 3) {
      const Vec3& a = mesh.positions[mesh.indices[t]];
      // Uses the positions and winding already converted, so the product points outwards in engine
      // space. Its length is twice the triangle's area, which gives larger triangles more weight;
      // one with no area adds nothing.
      Vec3 face = Vec3::Cross(mesh.positions[mesh.indices[t + 1]] - a,
                              mesh.positions[mesh.indices[t + 2]] - a);
      for (int k = 0; k < 3; ++k) mesh.normals[mesh.indices[t + k]] += face;
    }
    // Begins at this primitive's first vertex, since earlier normals are finished. Sums that
    // cancel out, as for two faces back to back, become straight up.
    for (size_t i = base; i < mesh.normals.size(); ++i)
      mesh.normals[i] = Unit(mesh.normals[i], Vec3(0, 1, 0));
  }
  return true;
}

// The root counts as depth 0, so 65 levels are accepted. This also bounds the recursion in
// AppendNode.
constexpr int MAX_NODE_DEPTH = 64;

bool AppendNode(const tinygltf::Model& model, int nodeIndex, const Affine& parent, int depth,
                std::vector<char>& visited, MeshData& mesh, std::string& error) {
  if (nodeIndex < 0 || static_cast<size_t>(nodeIndex) >= model.nodes.size()) {
    error = "node index out of range";
    return false;
  }
  // Marks are never cleared, so a node reached through two parents is refused as well as a true
  // cycle. The index check above must come first.
  if (visited[nodeIndex] || depth > MAX_NODE_DEPTH) {
    error = "the node tree has a cycle or is too deep";
    return false;
  }
  visited[nodeIndex] = 1;
  const tinygltf::Node& node = model.nodes[nodeIndex];
  // The parent stands on the left so that the node's own transform acts first, then the parent's,
  // up to the root.
  const Affine world = parent * NodeTransform(node);
  // Checked on the product because finite factors can overflow: two nested scales of 1e200 give
  // infinity.
  if (!world.Finite()) {
    error = "a node transform is not finite";
    return false;
  }
  if (node.mesh >= 0) {
    if (static_cast<size_t>(node.mesh) >= model.meshes.size()) {
      error = "mesh index out of range";
      return false;
    }
    // A mesh used by several nodes is appended once for each, with that node's transform baked
    // into the vertices.
    for (const tinygltf::Primitive& prim : model.meshes[node.mesh].primitives) {
      if (!AppendPrimitive(model, prim, world, mesh, error)) return false;
    }
  }
  for (int child : node.children) {
    if (!AppendNode(model, child, world, depth + 1, visited, mesh, error)) return false;
  }
  return true;
}

// The root of the model: the first node of the scene, else the first node that is nobody's
// child; -1 when the file has no nodes.
int RootNode(const tinygltf::Model& model) {
  // Only one root is returned, so further top-level nodes of the scene are not loaded. A default
  // scene index out of range falls back to scene 0, and a scene without nodes to the search below.
  if (!model.scenes.empty()) {
    size_t scene = 0;
    if (model.defaultScene >= 0 && static_cast<size_t>(model.defaultScene) < model.scenes.size())
      scene = static_cast<size_t>(model.defaultScene);
    if (!model.scenes[scene].nodes.empty()) return model.scenes[scene].nodes.front();
  }
  std::vector<char> isChild(model.nodes.size(), 0);
  for (const tinygltf::Node& node : model.nodes)
    for (int c : node.children)
      if (c >= 0 && static_cast<size_t>(c) < isChild.size()) isChild[c] = 1;
  for (size_t i = 0; i < isChild.size(); ++i)
    if (!isChild[i]) return static_cast<int>(i);
  // Also reached when each node is some node's child, as in a closed ring. BuildMesh then uses the
  // first mesh without a transform.
  return -1;
}

// The loader reads one file only: buffers or images that point at other files are refused.
bool RefuseFileExists(const std::string&, void*) { return false; }
std::string KeepPath(const std::string& path, void*) { return path; }
// The parser calls this for a buffer kept in another file; failing here makes the load fail, with
// the path in the message.
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "external file refused: " + path + "\n";
  return false;
}
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing refused\n";
  return false;
}
// Images are not needed for meshes; skip decoding them.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                 const unsigned char*, int, void*) {
  // Success tells the parser to go on, so a model with textures still loads.
  return true;
}

bool ParseGlb(const unsigned char* data, size_t size, tinygltf::Model& model, std::string& error) {
  tinygltf::TinyGLTF gltf;
  tinygltf::FsCallbacks fs{};
  fs.FileExists = &RefuseFileExists;
  fs.ExpandFilePath = &KeepPath;
  fs.ReadWholeFile = &RefuseRead;
  fs.WriteWholeFile = &RefuseWrite;
  fs.user_data = nullptr;
  // The callbacks must be in place before the load below, as the parser uses them while it reads.
  gltf.SetFsCallbacks(fs);
  gltf.SetImageLoader(&IgnoreImage, nullptr);
  // Warnings are collected because the call wants a place for them, but they are not passed on;
  // only errors reach the caller.
  std::string err, warn;
  const bool ok =
      gltf.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned int>(size), "");
  if (!ok) {
    error = err.empty() ? "not a valid glTF binary file" : err;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
  }
  return ok;
}

// Expects an empty mesh, since the append steps add to what is there. A file without a usable root
// still loads if it has a mesh: the first one is taken as it stands.
bool BuildMesh(const tinygltf::Model& model, MeshData& mesh, std::string& error) {
  Affine identity;
  const int root = RootNode(model);
  if (root >= 0) {
    std::vector<char> visited(model.nodes.size(), 0);
    if (!AppendNode(model, root, identity, 0, visited, mesh, error)) return false;
  } else if (!model.meshes.empty()) {
    for (const tinygltf::Primitive& prim : model.meshes.front().primitives)
      if (!AppendPrimitive(model, prim, identity, mesh, error)) return false;
  }
  // Catches trees whose nodes carry no mesh and primitives with no indices. Past this point there
  // is at least one position, because each index was checked against the vertex count.
  if (mesh.indices.empty()) {
    error = "the model has no triangles";
    return false;
  }
  mesh.triangleCount = mesh.indices.size() / 3;
  // Starting from a real vertex keeps the origin out of the box: a mesh from x = 5 to 7 gets a
  // minimum of 5, not 0. Vertices that no triangle uses still count.
  mesh.boundsMin = mesh.boundsMax = mesh.positions.front();
  for (const Vec3& p : mesh.positions) {
    mesh.boundsMin = Vec3::Min(mesh.boundsMin, p);
    mesh.boundsMax = Vec3::Max(mesh.boundsMax, p);
  }
  return true;
}

// The common path of both loaders. The size limit comes before the parser, which takes the size as
// an unsigned int, and exceptions end here as ordinary failures.
bool LoadBytes(const unsigned char* data, size_t size, MeshData& mesh, std::string& why) {
  if (data == nullptr || size == 0) {
    why = "empty file";
    return false;
  }
  if (size > ModelLoader::MAX_FILE_BYTES) {
    why = "file too large";
    return false;
  }
  try {
    tinygltf::Model model;
    // The mesh is built only if parsing succeeded; otherwise the parser's reason is kept.
    return ParseGlb(data, size, model, why) && BuildMesh(model, mesh, why);
  } catch (const std::exception& e) {
    // The parser throws on a few malformed inputs (and on exhausted memory).
    why = std::string("malformed file (") + e.what() + ")";
    return false;
  }
}

}  // namespace

bool ModelLoader::LoadMemory(const unsigned char* data, size_t size, const std::string& name,
                             MeshData& mesh, std::string& error) {
  // Cleared first because loading appends: leftovers from an earlier model would be merged into
  // the new one.
  mesh = MeshData();
  std::string why;
  if (!LoadBytes(data, size, mesh, why)) {
    // A failure can come after some primitives were appended, so the partial mesh is dropped.
    mesh = MeshData();
    error = name + ": " + why;
    return false;
  }
  mesh.name = name;
  return true;
}

bool ModelLoader::LoadFile(const std::filesystem::path& file, MeshData& mesh, std::string& error) {
  mesh = MeshData();
  // Only a regular file of a model's size is read: a pipe or a huge file is refused at once.
  bool missing = false;
  std::string why;
  // The reader reports a missing file separately, which allows a clearer message than its general
  // reason.
  auto bytes = BoundedFile::Read(file.string(), MAX_FILE_BYTES, &why, &missing);
  if (!bytes) {
    error = missing ? file.string() + ": no such model file" : why;
    return false;
  }
  if (!LoadBytes(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), mesh, why)) {
    mesh = MeshData();
    error = file.string() + ": " + why;
    return false;
  }
  // The name drops folder and extension: "Packs/A/rock.glb" becomes "rock".
  mesh.name = file.stem().string();
  return true;
}

PackLoadResult ModelLoader::LoadPack(const std::filesystem::path& folder) {
  PackLoadResult result;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // Uses the error-code forms throughout, so a folder that cannot be opened or read further ends
  // the loop instead of throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    std::error_code fileEc;
    if (p.extension() == ".glb" && it->is_regular_file(fileEc)) files.push_back(p);
  }
  // An error partway through the listing also discards the files found so far, rather than giving
  // a pack that is silently short.
  if (ec) {
    result.errors.push_back(folder.string() + ": cannot list the pack folder");
    return result;
  }
  // Directory order is unspecified; sorting by name gives the same mesh order on each run. Names
  // compare by character, so "item10.glb" comes before "item2.glb".
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.filename().string() < b.filename().string();
  });
  for (const std::filesystem::path& file : files) {
    MeshData mesh;
    std::string error;
    if (ModelLoader::LoadFile(file, mesh, error)) {
      // Meshes are packed without gaps for failed files, so a mesh's position in the result need
      // not match its file's place in the sorted list.
      result.meshes.push_back(std::move(mesh));
    } else {
      result.errors.push_back(error);
    }
  }
  return result;
}

}  // namespace engine
