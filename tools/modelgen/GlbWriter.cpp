/*
 * Turns a list of coloured triangles into the bytes of a binary glTF file. One pass over the
 * triangles mirrors them, works out face normals and builds the vertex and index lists. The
 * vertices are then written as separate blocks of positions, normals and colours, followed by the
 * indices, and a JSON text describes those blocks by offset and length. The binary part has to be
 * finished and padded before the JSON is made, and both before the header, because each step
 * records sizes from the one before.
 */
#include "tools/modelgen/GlbWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

namespace modelgen {

namespace {

struct Vertex {
  std::array<float, 3> p;
  std::array<float, 3> n;
  std::array<uint8_t, 4> c;
  // Orders by position, then normal, then colour, so the map treats two vertices as one only when
  // all three match. Corners shared by faces with different normals therefore stay separate, which
  // keeps the shading flat. The -0 that mirroring makes of a zero z compares equal to 0 and still
  // merges.
  bool operator<(const Vertex& o) const {
    if (p != o.p) return p < o.p;
    if (n != o.n) return n < o.n;
    return c < o.c;
  }
};

// Clamps first, so values outside 0 to 1 cannot wrap round; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Copies the value's bytes as they lie in memory. glTF is little-endian, so this relies on a
// little-endian host.
template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

void Pad(std::vector<unsigned char>& out, unsigned char fill) {
  while (out.size() % 4 != 0) out.push_back(fill);
}

}  // namespace

std::vector<unsigned char> GlbWriter::Encode(const std::string& name,
                                             const std::vector<Tri>& tris) {
  std::vector<Vertex> vertices;
  // Maps each distinct vertex to its place in `vertices`. Indices are 16 bits wide, so one model
  // can address at most 65536 distinct vertices.
  std::map<Vertex, uint16_t> lookup;
  std::vector<uint16_t> indices;
  for (const Tri& t : tris) {
    // Right-handed glTF: z mirrored, corners 1 and 2 swapped to keep the faces outward.
    const Vec3 p[3] = {{t.p[0].x, t.p[0].y, -t.p[0].z},
                       {t.p[2].x, t.p[2].y, -t.p[2].z},
                       {t.p[1].x, t.p[1].y, -t.p[1].z}};
    // Model space is small (the game scales it up), so normalise without a size threshold.
    const Vec3 cross = Vec3::Cross(p[1] - p[0], p[2] - p[0]);
    // Summed in double because the squares of very small components would underflow to zero in
    // float.
    const double len = std::sqrt(double(cross.x) * cross.x + double(cross.y) * cross.y +
                                 double(cross.z) * cross.z);
    // A triangle without area has no direction of its own; it gets straight up instead of a
    // division by zero.
    const Vec3 n = len > 0 ? Vec3(float(cross.x / len), float(cross.y / len), float(cross.z / len))
                           : Vec3(0, 1, 0);
    for (const Vec3& q : p) {
      Vertex v{{q.x, q.y, q.z},
               {n.x, n.y, n.z},
               {ToByte(t.colour.r), ToByte(t.colour.g), ToByte(t.colour.b), ToByte(t.colour.a)}};
      auto it = lookup.find(v);
      if (it == lookup.end()) {
        it = lookup.emplace(v, static_cast<uint16_t>(vertices.size())).first;
        vertices.push_back(v);
      }
      indices.push_back(it->second);
    }
  }

  std::vector<unsigned char> bin;
  // Reads the first vertex, so the model must have at least one triangle. The bounds go into the
  // POSITION accessor, where glTF requires them.
  std::array<float, 3> lo = vertices.front().p, hi = vertices.front().p;
  for (const Vertex& v : vertices) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], v.p[k]);
      hi[k] = std::max(hi[k], v.p[k]);
    }
    for (float f : v.p) Append(bin, f);
  }
  const size_t positionsBytes = bin.size();
  for (const Vertex& v : vertices)
    for (float f : v.n) Append(bin, f);
  const size_t normalsBytes = bin.size() - positionsBytes;
  for (const Vertex& v : vertices) bin.insert(bin.end(), v.c.begin(), v.c.end());
  const size_t coloursBytes = bin.size() - positionsBytes - normalsBytes;
  const size_t indexOffset = bin.size();
  for (uint16_t i : indices) Append(bin, i);
  const size_t indexBytes = bin.size() - indexOffset;
  // Only the indices can leave the size off a multiple of four, since a vertex takes 12 + 12 + 4
  // bytes. A single triangle makes 84 + 6 = 90 bytes, padded to 92.
  Pad(bin, 0);

  using json = nlohmann::ordered_json;
  const size_t count = vertices.size();
  json doc;
  doc["asset"] = {{"version", "2.0"}, {"generator", "twinfall-modelgen"}};
  doc["scene"] = 0;
  doc["scenes"] = json::array({{{"nodes", {0}}}});
  doc["nodes"] = json::array({{{"name", name}, {"mesh", 0}}});
  doc["meshes"] =
      json::array({{{"name", name},
                    {"primitives",
                     json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}}},
                                   {"indices", 3},
                                   {"mode", 4}}})}}});
  // The order is part of the format here: the mesh above refers to these entries by position, and
  // each entry refers to a buffer view below in the same way.
  doc["accessors"] = json::array({
      {{"bufferView", 0},
       {"componentType", 5126},
       {"count", count},
       {"type", "VEC3"},
       {"min", {lo[0], lo[1], lo[2]}},
       {"max", {hi[0], hi[1], hi[2]}}},
      {{"bufferView", 1}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}},
      {{"bufferView", 2},
       {"componentType", 5121},
       {"normalized", true},
       {"count", count},
       {"type", "VEC4"}},
      {{"bufferView", 3}, {"componentType", 5123}, {"count", indices.size()}, {"type", "SCALAR"}},
  });
  doc["bufferViews"] = json::array({
      {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", positionsBytes}, {"target", 34962}},
      {{"buffer", 0},
       {"byteOffset", positionsBytes},
       {"byteLength", normalsBytes},
       {"target", 34962}},
      {{"buffer", 0},
       {"byteOffset", positionsBytes + normalsBytes},
       {"byteLength", coloursBytes},
       {"target", 34962}},
      {{"buffer", 0}, {"byteOffset", indexOffset}, {"byteLength", indexBytes}, {"target", 34963}},
  });
  doc["buffers"] = json::array({{{"byteLength", bin.size()}}});

  // The JSON chunk is padded with spaces because they are legal white space after the document,
  // which zero bytes are not.
  std::string text = doc.dump();
  while (text.size() % 4 != 0) text.push_back(' ');

  std::vector<unsigned char> out;
  // 12 bytes of file header, then 8 bytes of length and type in front of each of the two chunks.
  const uint32_t total = static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size());
  Append(out, uint32_t{0x46546C67});  // "glTF"
  Append(out, uint32_t{2});
  Append(out, total);
  Append(out, static_cast<uint32_t>(text.size()));
  Append(out, uint32_t{0x4E4F534A});  // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  Append(out, static_cast<uint32_t>(bin.size()));
  Append(out, uint32_t{0x004E4942});  // "BIN\0"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

}  // namespace modelgen
