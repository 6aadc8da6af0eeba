// Checks the committed model packs: every model must load, fit the draw budget, look
// coloured and lit, and sit in the play field at the size the game expects.
#include <gtest/gtest.h>

#include "engine/assets/ModelLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using engine::MeshData;
using engine::Vec3;
namespace fs = std::filesystem;

namespace {

// The game shows every model at this scale.
constexpr Vec3 OBJECT_SCALE{33.0f, 11.55f, 33.0f};

// Packs are listed by hand, so a new pack folder gets no check here until its name is added.
const std::vector<std::string>& PackNames() {
  static const std::vector<std::string> names = {"Pack00", "Pack01", "Pack02", "Pack03",
                                                 "Pack04", "Pack05", "Pack06", "Pack07",
                                                 "Pack08", "Pack09", "Pack10"};
  return names;
}

fs::path PacksDir() { return fs::path(TWINFALL_SOURCE_DIR) / "assets" / "Packs"; }

struct Catalogue {
  std::map<std::string, engine::PackLoadResult> packs;
};

// The packs are parsed once, on the first call, and every test then shares the same read-only
// result. A failed file is not dropped silently: its message stays in the pack's errors for the
// loading test to report.
const Catalogue& Load() {
  static const Catalogue catalogue = [] {
    Catalogue c;
    for (const std::string& pack : PackNames())
      c.packs[pack] = engine::ModelLoader::LoadPack(PacksDir() / pack);
    return c;
  }();
  return catalogue;
}

// Calls f for each model that loaded. An ASSERT inside f leaves only that one call, so the
// remaining models are still checked.
template <class F>
void ForEachModel(F&& f) {
  for (const auto& [pack, result] : Load().packs)
    for (const MeshData& m : result.meshes) {
      SCOPED_TRACE(pack + "/" + m.name);
      f(pack, m);
    }
}

}  // namespace

TEST(ModelCatalogue, EveryPackLoadsCompletelyWithEnoughModels) {
  for (const std::string& pack : PackNames()) {
    const engine::PackLoadResult& result = Load().packs.at(pack);
    for (const std::string& e : result.errors) ADD_FAILURE() << e;
    const size_t needed = pack == "Pack00" ? 60 : 12;
    EXPECT_GE(result.meshes.size(), needed) << pack;
  }
}

TEST(ModelCatalogue, NamesAreUniqueAcrossPacksAndMatchTheNamesInsideTheFiles) {
  std::set<std::string> seen;
  ForEachModel([&](const std::string& pack, const MeshData& m) {
    // The set lives outside the lambda, so it collects names over all packs and a repeat in
    // another pack is caught too.
    EXPECT_TRUE(seen.insert(m.name).second) << "name used twice";
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string err, warn;
    // The raw file is parsed again because the node and mesh names inside it may differ from
    // m.name, which is the file name without its extension.
    ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &err, &warn,
                                          (PacksDir() / pack / (m.name + ".glb")).string()))
        << err;
    ASSERT_EQ(model.nodes.size(), 1u);
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.nodes[0].name, m.name);
    EXPECT_EQ(model.meshes[0].name, m.name);
    for (const tinygltf::Primitive& prim : model.meshes[0].primitives) {
      // This has to be asked of the file itself: the loader computes missing normals and fills in
      // white for missing colours, so the loaded mesh would not show the gap.
      EXPECT_TRUE(prim.attributes.count("NORMAL"));
      EXPECT_TRUE(prim.attributes.count("COLOR_0"));
    }
  });
}

TEST(ModelCatalogue, EveryModelFitsTheTriangleBudgetAndUsesTwoToFourColours) {
  ForEachModel([](const std::string&, const MeshData& m) {
    EXPECT_GE(m.triangleCount, 100u);
    EXPECT_LE(m.triangleCount, 300u);
    // Colours are compared in steps of 1/255, so rounding noise does not count as an extra colour:
    // 0.2 and 0.2001 both become 51.
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& c : m.colours)
      colours.insert({std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255)});
    EXPECT_GE(colours.size(), 2u);
    EXPECT_LE(colours.size(), 4u);
  });
}

TEST(ModelCatalogue, EveryModelIsCentredAndSizedForTheField) {
  ForEachModel([](const std::string&, const MeshData& m) {
    // The limits below are in world units. A width of 1.0 to 1.5 at scale 33 means about 0.030 to
    // 0.045 in the model file.
    const Vec3 size = Vec3::Scale(m.Size(), OBJECT_SCALE);
    const Vec3 centre = Vec3::Scale(m.Center(), OBJECT_SCALE);
    const float across = std::max(size.x, size.z), narrow = std::min(size.x, size.z);
    EXPECT_GE(across, 1.0f);
    EXPECT_LE(across, 1.5f);
    EXPECT_GE(narrow, 0.5f) << "too thin to tap";
    EXPECT_GE(size.y, 0.4f);
    EXPECT_LE(size.y, 1.2f);
    EXPECT_LT(centre.Length(), 0.002f);
  });
}

TEST(ModelCatalogue, EveryModelFacesOutwards) {
  ForEachModel([](const std::string&, const MeshData& m) {
    // Flat normals agree with the winding, and the mesh as a whole encloses positive volume
    // (a model turned inside out, or mirrored without fixing its winding, would not).
    double volume = 0;
    int disagreeing = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vec3 a = Vec3::Scale(m.positions[m.indices[t]], OBJECT_SCALE);
      const Vec3 b = Vec3::Scale(m.positions[m.indices[t + 1]], OBJECT_SCALE);
      const Vec3 c = Vec3::Scale(m.positions[m.indices[t + 2]], OBJECT_SCALE);
      const Vec3 face = Vec3::Cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) {
        const Vec3 n = m.normals[m.indices[t + k]];
        EXPECT_NEAR(n.Length(), 1.0f, 1e-3f);
        // Normals live in model space; carried to the world they must still agree.
        const Vec3 world(n.x / OBJECT_SCALE.x, n.y / OBJECT_SCALE.y, n.z / OBJECT_SCALE.z);
        // Dividing by the scale keeps a normal perpendicular to the stretched surface. Edge
        // (1,-1,0) becomes (33,-11.55,0), and normal (1,1,0) becomes (1/33,1/11.55,0): their dot
        // product is still 0. A triangle without area gives 0 here and counts as disagreeing.
        if (Vec3::Dot(world, face) <= 0) ++disagreeing;
      }
      // Adds the signed volume of the tetrahedron between the origin and this triangle. Corners
      // (1,0,0), (0,1,0), (0,0,1) give 1/6; the reverse order gives -1/6, so an inside-out mesh
      // sums to a negative value.
      volume += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    EXPECT_EQ(disagreeing, 0);
    EXPECT_GT(volume, 0.01);
  });
}
