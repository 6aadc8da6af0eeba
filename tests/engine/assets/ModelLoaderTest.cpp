/*
 * Checks how glTF binaries become engine meshes, and how bad input is refused, through LoadMemory,
 * LoadFile and LoadPack. The in-memory tests take a one-triangle fixture, edit its glTF
 * structures, serialise it and compare the resulting mesh or error text. The disk tests write
 * their files into a folder of their own, emptied first. A failed load has to return false, name
 * its source in the error and leave no geometry behind.
 */
#include <gtest/gtest.h>

#include "engine/assets/ModelLoader.h"
#include "tests/engine/assets/GlbFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using engine::Color;
using engine::MeshData;
using engine::ModelLoader;
using engine::Vec3;
namespace fs = std::filesystem;

namespace {

// Wipes the folder before creating it, because files left by an earlier run would show up in a
// folder scan. Each caller needs its own name, or one test would delete another's files. The
// folder stays on disk after the test.
fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::path(TWINFALL_BINARY_DIR) / "tmp" / "test_engine_assets" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Every triangle's winding must agree with its vertex normals (engine convention:
// Cross(b - a, c - a) points out of the surface).
void ExpectWindingMatchesNormals(const MeshData& m) {
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    const Vec3 face = Vec3::Cross(b - a, c - a);
    // Only the sign matters, so face is not normalised. A triangle without area gives 0 and fails.
    // The first corner's normal stands for the whole triangle.
    EXPECT_GT(Vec3::Dot(face, m.normals[m.indices[t]]), 0) << "triangle " << t / 3;
  }
}

// Serialises the fixture at the moment of the call, so all edits to f must be done before it. The
// name passed here becomes the mesh name on success and the start of the error text on failure.
bool Load(GlbFixture& f, MeshData& mesh, std::string& error) {
  const std::vector<unsigned char> bytes = f.Bytes();
  return ModelLoader::LoadMemory(bytes.data(), bytes.size(), "fixture", mesh, error);
}

}  // namespace

TEST(ModelLoader, AppliesNodeTransformsAndConvertsToEngineSpace) {
  GlbFixture f = GlbFixture::Triangle();
  // Move the triangle into a child of a scaled, moved parent, and turn the child 90 degrees
  // about y (which in glTF's right-handed space carries +x to -z).
  f.model.nodes[0].rotation = {0, std::sqrt(0.5), 0, std::sqrt(0.5)};
  // The new node has no mesh of its own (-1) and takes node 0 as its child, so its transform acts
  // on the triangle purely through the hierarchy.
  const int parent = f.Node(-1, {0});
  // The child's turn comes first, then the parent's scale, then its move. Corner b at (1,0,0)
  // turns to (0,0,-1), scales to (0,0,-2) and moves to (1,2,1); flipping z gives the expected
  // (1,2,-1).
  f.model.nodes[parent].translation = {1, 2, 3};
  f.model.nodes[parent].scale = {2, 2, 2};
  // The scene has to start at the parent, so that node 0 is reached through it and not as a root
  // of its own.
  f.model.scenes[0].nodes = {parent};

  MeshData m;
  std::string error;
  ASSERT_TRUE(Load(f, m, error)) << error;
  EXPECT_EQ(m.name, "fixture");
  ASSERT_EQ(m.positions.size(), 3u);
  EXPECT_EQ(m.triangleCount, 1u);
  // glTF (1,2,3), (1,2,1), (-1,2,3), with z mirrored into the engine's left-handed space.
  ExpectNear(m.positions[0], {1, 2, -3}, "a");
  ExpectNear(m.positions[1], {1, 2, -1}, "b");
  ExpectNear(m.positions[2], {-1, 2, -3}, "c");
  // The turn about y leaves an upward normal alone, and the parent's scale of 2 must not leave it
  // with length 2.
  for (const Vec3& n : m.normals) ExpectNear(n, {0, 1, 0}, "normal");
  ExpectWindingMatchesNormals(m);
  // Bounds have to be taken after the z flip, which swaps the ends: glTF z from 1 to 3 becomes -3
  // to -1.
  ExpectNear(m.boundsMin, {-1, 2, -3}, "min");
  ExpectNear(m.boundsMax, {1, 2, -1}, "max");
}

TEST(ModelLoader, MirroringNodeKeepsFacesOutward) {
  GlbFixture f = GlbFixture::Triangle();
  // Scaling x by -1 is a second reflection on top of the z flip. The two cancel, so the vertex
  // order that suits an unmirrored node would turn this triangle face down.
  f.model.nodes[0].scale = {-1, 1, 1};
  MeshData m;
  std::string error;
  ASSERT_TRUE(Load(f, m, error)) << error;
  ExpectNear(m.positions[1], {-1, 0, 0}, "mirrored b");
  for (const Vec3& n : m.normals) ExpectNear(n, {0, 1, 0}, "normal");
  ExpectWindingMatchesNormals(m);
}

TEST(ModelLoader, MergesEveryPrimitiveOfTheNodeTree) {
  GlbFixture f = GlbFixture::Triangle();
  // A child with a two-primitive mesh (a quad and a lone triangle) beside the root's triangle.
  const int quad = f.Mesh({0, 1, 0, 1, 1, 0, 1, 1, -1, 0, 1, -1}, {0, 1, 2, 0, 2, 3});
  tinygltf::Primitive extra;
  extra.mode = TINYGLTF_MODE_TRIANGLES;
  // This primitive has neither indices nor normals, so its three positions form one triangle in
  // the order given. It lies at height 2, above the quad at height 1.
  extra.attributes["POSITION"] = f.Positions({0, 2, 0, 1, 2, 0, 0, 2, -1});
  f.model.meshes[quad].primitives.push_back(extra);
  f.model.nodes[0].children = {f.Node(quad)};
  MeshData m;
  std::string error;
  ASSERT_TRUE(Load(f, m, error)) << error;
  // The root gives 1 triangle, the quad 2 and the extra primitive 1. Vertices are kept per
  // primitive: 3 + 4 + 3 = 10.
  EXPECT_EQ(m.triangleCount, 4u);
  EXPECT_EQ(m.positions.size(), 10u);
  // Each primitive numbers its vertices from 0, so merging shifts its indices by the vertices
  // already stored. No shifted index may pass the end of the merged list.
  for (uint32_t i : m.indices) EXPECT_LT(i, m.positions.size());
  // Only the extra primitive reaches y = 2, so this shows that the mesh's second primitive was
  // read.
  EXPECT_FLOAT_EQ(m.boundsMax.y, 2);
  ExpectWindingMatchesNormals(m);  // normals of the last two were computed from the winding
}

TEST(ModelLoader, ReadsEveryColourEncoding) {
  struct Case {
    const char* name;
    int componentType, type;
    bool normalized;
    std::vector<double> tint;  // material base colour, empty for none
    Color expected;
  };
  // These values fall on whole steps in both integer encodings: 0.2 is 51/255 and 13107/65535. One
  // expected colour therefore serves the float, byte and short cases.
  const Color c(0.2f, 0.4f, 0.6f, 1.0f);
  const std::vector<Case> cases = {
      {"float rgba", TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, false, {}, c},
      {"byte rgba", TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true, {}, c},
      {"short rgb", TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC3, true, {}, c},
      {"tinted by the material",
       TINYGLTF_COMPONENT_TYPE_FLOAT,
       TINYGLTF_TYPE_VEC4,
       false,
       {0.5, 1, 1, 0.5},
       Color(0.1f, 0.4f, 0.6f, 0.5f)},
      {"no colours", 0, 0, false, {}, Color::White()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GlbFixture f = GlbFixture::Triangle();
    tinygltf::Primitive& prim = f.model.meshes[0].primitives[0];
    // The case without colours has component type 0, matches no branch and leaves COLOR_0 out, so
    // the loader has to supply white.
    if (k.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
      std::vector<float> v;
      for (int i = 0; i < 3; ++i) v.insert(v.end(), {c.r, c.g, c.b, c.a});
      prim.attributes["COLOR_0"] = f.Accessor(v, k.componentType, k.type, 3);
    } else if (k.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      std::vector<uint8_t> v;
      for (int i = 0; i < 3; ++i) v.insert(v.end(), {51, 102, 153, 255});
      prim.attributes["COLOR_0"] = f.Accessor(v, k.componentType, k.type, 3, true);
    } else if (k.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::vector<uint16_t> v;
      // Three values per vertex and no alpha: the loader has to fill in an alpha of 1.
      for (int i = 0; i < 3; ++i) v.insert(v.end(), {13107, 26214, 39321});
      prim.attributes["COLOR_0"] = f.Accessor(v, k.componentType, k.type, 3, true);
    }
    // The material's base colour multiplies the vertex colour, alpha included: red 0.2 * 0.5 = 0.1
    // and alpha 1 * 0.5 = 0.5.
    if (!k.tint.empty()) {
      tinygltf::Material mat;
      mat.pbrMetallicRoughness.baseColorFactor = k.tint;
      f.model.materials.push_back(mat);
      prim.material = 0;
    }
    MeshData m;
    std::string error;
    ASSERT_TRUE(Load(f, m, error)) << error;
    // There must be one colour per vertex even when the file has none.
    ASSERT_EQ(m.colours.size(), 3u);
    for (const Color& got : m.colours) {
      EXPECT_NEAR(got.r, k.expected.r, 1e-4f);
      EXPECT_NEAR(got.g, k.expected.g, 1e-4f);
      EXPECT_NEAR(got.b, k.expected.b, 1e-4f);
      EXPECT_NEAR(got.a, k.expected.a, 1e-4f);
    }
  }
}

TEST(ModelLoader, RejectsBrokenModelsWithAnError) {
  struct Case {
    const char* name;
    std::function<std::vector<unsigned char>()> bytes;
  };
  // Wraps an edit into a function that builds a fresh triangle, damages it and serialises it, so
  // no case sees another's damage. breakIt is captured by value because the parameter is gone by
  // the time the inner function runs.
  auto broken = [](std::function<void(GlbFixture&)> breakIt) {
    return [breakIt]() {
      GlbFixture f = GlbFixture::Triangle();
      breakIt(f);
      return f.Bytes();
    };
  };
  const std::vector<Case> cases = {
      {"accessor runs past its buffer view",
       broken([](GlbFixture& f) { f.model.accessors[0].count = 1000; })},
      {"buffer view runs past its buffer",
       broken([](GlbFixture& f) { f.model.bufferViews[0].byteOffset = 4000; })},
      {"index beyond the vertices", broken([](GlbFixture& f) {
         // Overwrites the low byte of the first index. The triangle has vertices 0 to 2, so 7
         // points past them.
         f.model.buffers[0].data[f.model.bufferViews[2].byteOffset] = 7;
       })},
      {"accessor index out of range",
       broken([](GlbFixture& f) { f.model.meshes[0].primitives[0].attributes["POSITION"] = 42; })},
      {"node tree with a cycle", broken([](GlbFixture& f) { f.model.nodes[0].children = {0}; })},
      {"child node out of range", broken([](GlbFixture& f) { f.model.nodes[0].children = {5}; })},
      {"mesh index out of range", broken([](GlbFixture& f) { f.model.nodes[0].mesh = 3; })},
      {"position that is not a number", broken([](GlbFixture& f) {
         const float nan = std::nanf("");
         // Replaces the second float in the buffer, part of the first position. memcpy is used
         // because the buffer is a plain byte array.
         std::memcpy(&f.model.buffers[0].data[4], &nan, 4);
       })},
      {"non-finite node transform", broken([](GlbFixture& f) {
         // 1e308 is still finite as a double but far above the largest float, about 3.4e38, so it
         // turns infinite once narrowed.
         f.model.nodes[0].scale = {1e308, 1e308, 1e308};
       })},
      {"triangle strips", broken([](GlbFixture& f) {
         f.model.meshes[0].primitives[0].mode = TINYGLTF_MODE_TRIANGLE_STRIP;
       })},
      {"positions that are not float vectors", broken([](GlbFixture& f) {
         f.model.accessors[0].componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
       })},
      {"no triangles at all", broken([](GlbFixture& f) { f.model.nodes[0].mesh = -1; })},
      {"JSON that is not JSON",
       []() {
         GlbFixture f = GlbFixture::Triangle();
         // The container stays well formed and just its JSON is swapped for text that breaks off
         // inside the nodes array, so the failure comes from the JSON parser.
         return GlbFixture::WithJson(f.Bytes(), "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [");
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::vector<unsigned char> bytes = k.bytes();
    MeshData m;
    // A leftover name shows whether a failed load really clears the mesh it was given.
    m.name = "stale";
    std::string error;
    EXPECT_FALSE(ModelLoader::LoadMemory(bytes.data(), bytes.size(), "fixture", m, error));
    // rfind with position 0 tests for a prefix. "fixture: " is 9 characters long, so the next
    // check demands some message after it.
    EXPECT_EQ(error.rfind("fixture: ", 0), 0u) << error;
    EXPECT_GT(error.size(), 9u);
    EXPECT_TRUE(m.positions.empty() && m.indices.empty() && m.name.empty());
  }
}

TEST(ModelLoader, NeverReadsFilesTheModelPointsTo) {
  const fs::path dir = TempDir("external");
  GlbFixture f = GlbFixture::Triangle();
  const std::vector<unsigned char> glb = f.Bytes();
  // The buffer would be found next to the model, but only the given file may be read.
  GlbFixture::WriteFile(dir / "side.bin", f.model.buffers[0].data);
  const std::string json = GlbFixture::Json(glb);
  // The search relies on the JSON being written without spaces. The pattern is 12 characters long,
  // so at + 12 is just inside the brace of the first buffer, where the uri can go in front of its
  // other fields.
  const size_t at = json.find("\"buffers\":[{");
  ASSERT_NE(at, std::string::npos) << json;
  std::string patched = json;
  patched.insert(at + 12, "\"uri\":\"side.bin\",");
  GlbFixture::WriteFile(dir / "model.glb", GlbFixture::WithJson(glb, patched));
  MeshData m;
  std::string error;
  EXPECT_FALSE(ModelLoader::LoadFile(dir / "model.glb", m, error));
  EXPECT_NE(error.find("model.glb"), std::string::npos) << error;
}

TEST(ModelLoader, RejectsMissingTruncatedAndRandomFiles) {
  const fs::path dir = TempDir("bad_files");
  // A real model of the base pack, cut short at a few places.
  fs::path model;
  // Directory order is unspecified, so the smallest path is picked to use the same model on every
  // run.
  for (const auto& e :
       fs::directory_iterator(fs::path(TWINFALL_SOURCE_DIR) / "assets/Packs/Pack00"))
    if (e.path().extension() == ".glb" && (model.empty() || e.path() < model)) model = e.path();
  ASSERT_FALSE(model.empty());
  std::ifstream in(model, std::ios::binary);
  // The extra parentheses around the first iterator stop this from being read as a function
  // declaration.
  const std::vector<unsigned char> whole((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  MeshData good;
  std::string error;
  // The untouched file must load first; otherwise the failures below would say nothing about the
  // cuts.
  ASSERT_TRUE(ModelLoader::LoadMemory(whole.data(), whole.size(), "whole", good, error)) << error;

  std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
  // A GLB starts with a 12-byte header and an 8-byte chunk header. The cuts give an empty file, a
  // header one byte short, both headers with no JSON, two breaks further in, and a file lacking
  // its last 4 bytes.
  for (size_t cut :
       {size_t{0}, size_t{11}, size_t{20}, size_t{64}, whole.size() / 2, whole.size() - 4})
    files.push_back({"cut" + std::to_string(cut),
                     std::vector<unsigned char>(whole.begin(), whole.begin() + cut)});
  // The fixed seed yields the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  for (size_t size : {size_t{1}, size_t{19}, size_t{20}, size_t{100}, size_t{5000}}) {
    std::vector<unsigned char> noise(size);
    for (unsigned char& b : noise) b = static_cast<unsigned char>(rng());
    files.push_back({"noise" + std::to_string(size), noise});
    // The same noise behind a believable header, so the parser gets further in.
    std::vector<unsigned char> framed(whole.begin(), whole.begin() + 20);
    framed.insert(framed.end(), noise.begin(), noise.end());
    files.push_back({"framed" + std::to_string(size), framed});
  }
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const fs::path file = dir / (name + ".glb");
    GlbFixture::WriteFile(file, bytes);
    MeshData m;
    EXPECT_FALSE(ModelLoader::LoadFile(file, m, error));
    // error is shared by the whole loop, so finding this file's name also shows that the previous
    // message was replaced.
    EXPECT_NE(error.find(name + ".glb"), std::string::npos) << error;
    EXPECT_TRUE(m.positions.empty());
  }

  MeshData m;
  EXPECT_FALSE(ModelLoader::LoadFile(dir / "missing.glb", m, error));
  EXPECT_NE(error.find("missing.glb"), std::string::npos) << error;
  EXPECT_FALSE(ModelLoader::LoadFile(dir, m, error)) << "a folder is not a model";
}

TEST(ModelLoader, LoadsAPackInFileNameOrderAndReportsBrokenFiles) {
  const fs::path dir = TempDir("pack");
  GlbFixture f = GlbFixture::Triangle();
  const std::vector<unsigned char> glb = f.Bytes();
  // Written out of order on purpose, so the sorted result cannot come from the order of creation.
  for (const char* name : {"b_second.glb", "a_first.glb", "c_third.glb"})
    GlbFixture::WriteFile(dir / name, glb);
  GlbFixture::WriteFile(dir / "broken.glb", {'g', 'l', 'T', 'F'});
  // Holds a valid model under another extension: it must be skipped by name, and without an error.
  // The same goes for the directory below, despite its .glb ending.
  GlbFixture::WriteFile(dir / "notes.txt", glb);
  fs::create_directories(dir / "folder.glb");

  engine::PackLoadResult pack = ModelLoader::LoadPack(dir);
  std::vector<std::string> names;
  for (const MeshData& m : pack.meshes) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a_first", "b_second", "c_third"}));
  ASSERT_EQ(pack.errors.size(), 1u);
  EXPECT_NE(pack.errors[0].find("broken.glb"), std::string::npos) << pack.errors[0];
  // One broken file makes the pack not Ok, although the three good meshes are still delivered.
  EXPECT_FALSE(pack.Ok());

  // A missing folder is reported as a single error in the result, not thrown as an exception.
  engine::PackLoadResult missing = ModelLoader::LoadPack(dir / "nowhere");
  EXPECT_TRUE(missing.meshes.empty());
  EXPECT_EQ(missing.errors.size(), 1u);
}
