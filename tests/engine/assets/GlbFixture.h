/*
 * Assembles a model from the bottom up: Mesh packs its arrays into one shared buffer through
 * Accessor, Node takes the mesh index, Scene takes the root node, and Bytes serialises the result.
 * The indices returned along the way are how later parts refer to earlier ones, so meshes and
 * children are made before the nodes that use them. Json, WithJson and Replace work on finished
 * bytes instead, so a test can alter the JSON without going through the writer again.
 */
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Builds small glTF binary files for loader tests: a model is assembled with tinygltf's own
// types (so a test can break any field it likes) and written with its writer.
class GlbFixture {
 public:
  tinygltf::Model model;

  GlbFixture() {
    model.asset.version = "2.0";
    model.buffers.emplace_back();
  }

  // Appends raw data to the single buffer and describes it; returns the accessor index.
  template <class T>
  int Accessor(const std::vector<T>& values, int componentType, int type, size_t count,
               bool normalized = false) {
    // Each block starts at a multiple of 4, because glTF wants offsets aligned to the component
    // size: after three 16-bit indices (6 bytes) the next block starts at 8.
    std::vector<unsigned char>& data = model.buffers[0].data;
    while (data.size() % 4 != 0) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = values.size() * sizeof(T);
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    data.insert(data.end(), bytes, bytes + view.byteLength);
    model.bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(model.bufferViews.size() - 1);
    acc.byteOffset = 0;
    acc.componentType = componentType;
    acc.type = type;
    // Counts elements, not values: 9 floats as VEC3 are 3. The caller's number is taken as given,
    // so a test can declare more than the data holds.
    acc.count = count;
    acc.normalized = normalized;
    model.accessors.push_back(acc);
    return static_cast<int>(model.accessors.size() - 1);
  }

  int Positions(const std::vector<float>& xyz) {
    return Accessor(xyz, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, xyz.size() / 3);
  }

  // A mesh with one primitive; returns the mesh index.
  int Mesh(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
           const std::vector<float>& normals = {}) {
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.attributes["POSITION"] = Positions(positions);
    if (!normals.empty()) prim.attributes["NORMAL"] = Positions(normals);
    // Without indices, prim.indices keeps tinygltf's -1, which means the vertices are used in
    // their stored order.
    if (!indices.empty())
      prim.indices = Accessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                              indices.size());
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(prim);
    model.meshes.push_back(mesh);
    return static_cast<int>(model.meshes.size() - 1);
  }

  int Node(int mesh, const std::vector<int>& children = {}) {
    tinygltf::Node node;
    node.mesh = mesh;
    node.children = children;
    model.nodes.push_back(node);
    return static_cast<int>(model.nodes.size() - 1);
  }

  void Scene(int root) {
    tinygltf::Scene scene;
    scene.nodes.push_back(root);
    model.scenes.push_back(scene);
    model.defaultScene = 0;
  }

  // One upward-facing triangle (counter-clockwise seen from +y in glTF's space) in one node.
  static GlbFixture Triangle() {
    GlbFixture f;
    // The edges (1,0,0) and (0,0,-1) have the cross product (0,1,0), which agrees with the three
    // normals given.
    f.Scene(f.Node(f.Mesh({0, 0, 0, 1, 0, 0, 0, 0, -1}, {0, 1, 2}, {0, 1, 0, 0, 1, 0, 0, 1, 0})));
    return f;
  }

  std::vector<unsigned char> Bytes() {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    writer.WriteGltfSceneToStream(&model, out, false, true);
    const std::string s = out.str();
    return std::vector<unsigned char>(s.begin(), s.end());
  }

  // The file's JSON text, and a copy of the file with its JSON replaced (chunk sizes fixed).
  static std::string Json(const std::vector<unsigned char>& glb) {
    uint32_t jsonLength = 0;
    // A GLB has a 12-byte header, then the JSON chunk's length at byte 12, its type at 16 and its
    // text from 20. The length is read in host byte order, which fits a little-endian machine. It
    // includes padding, so the text may end in spaces.
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    return std::string(glb.begin() + 20, glb.begin() + 20 + jsonLength);
  }
  static std::vector<unsigned char> WithJson(const std::vector<unsigned char>& glb,
                                             std::string json) {
    uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    while (json.size() % 4 != 0) json.push_back(' ');
    std::vector<unsigned char> out;
    out.reserve(glb.size() + json.size());
    // Keeps the header and chunk type, swaps the text, then appends whatever followed the old
    // JSON, such as the binary chunk.
    out.insert(out.end(), glb.begin(), glb.begin() + 20);
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), glb.begin() + 20 + jsonLength, glb.end());
    const uint32_t total = static_cast<uint32_t>(out.size()),
                   newLength = static_cast<uint32_t>(json.size());
    // Both sizes must match the new text: the file's total at byte 8 and the JSON length at byte
    // 12. A 101-character text is padded to 104, and 104 is what is stored.
    std::memcpy(out.data() + 8, &total, 4);
    std::memcpy(out.data() + 12, &newLength, 4);
    return out;
  }
  static std::vector<unsigned char> Replace(const std::vector<unsigned char>& glb,
                                            const std::string& from, const std::string& to) {
    std::string json = Json(glb);
    const size_t at = json.find(from);
    // No match gives an empty result, not an unchanged file, so a search text that no longer fits
    // can be noticed. Otherwise only the first match is replaced.
    if (at == std::string::npos) return {};
    json.replace(at, from.size(), to);
    return WithJson(glb, json);
  }

  static void WriteFile(const std::filesystem::path& file,
                        const std::vector<unsigned char>& bytes) {
    // Binary mode keeps the platform from translating bytes that look like line ends.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
};
