/*
 * Builds small scenes with RenderScene, steps them through headless frames and checks what the
 * RenderWorld planned and counted. A test arranges objects, calls Frame(), then reads the returned
 * stats and plan(); both describe the last frame stepped, so a change to the scene shows up only
 * after another Frame(). The draw groups of a plan hold indices into its instance list, which
 * InstancesIn gathers, while BatchOf looks up the batch of a mesh. The tests go from batching and
 * skipped objects to shadows, outlines, the 2D layer and a second camera.
 */
#include <gtest/gtest.h>

#include "engine/render/Outline.h"
#include "engine/render/Overlay2D.h"
#include "tests/engine/render/RenderTestScene.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace engine;
using render_test::MeshWithTriangles;
using render_test::RenderScene;

namespace {

// Meshes are compared by address, not by content. The result points into the plan's own batch
// list, so use it before the next frame; null means that no batch holds the mesh.
const MeshBatch* BatchOf(const RenderFrame& f, const Mesh* mesh) {
  for (const MeshBatch& b : f.batches)
    if (b.mesh.get() == mesh) return &b;
  return nullptr;
}

// A multiset keeps an index twice if two groups hold it, so the size also counts instances drawn
// more than once.
std::multiset<uint32_t> InstancesIn(const std::vector<DrawGroup>& groups) {
  std::multiset<uint32_t> out;
  for (const DrawGroup& g : groups) out.insert(g.instances.begin(), g.instances.end());
  return out;
}

TEST(RenderWorld, InstancesAreBatchedByMeshAndCounted) {
  RenderScene s;
  auto a = MeshWithTriangles(10), b = MeshWithTriangles(20), c = MeshWithTriangles(30);
  for (int i = 0; i < 5; ++i) s.Add(a, {i * 0.5f, 0, 0});
  for (int i = 0; i < 3; ++i) s.Add(b, {0, 0, i * 0.5f});
  s.Add(c);
  const RenderStats& st = s.Frame();
  EXPECT_EQ(st.renderers, 9);
  EXPECT_EQ(st.meshBatches, 3);
  EXPECT_EQ(st.triangles, 5 * 10 + 3 * 20 + 30);
  ASSERT_NE(BatchOf(s.plan(), a.get()), nullptr);
  EXPECT_EQ(BatchOf(s.plan(), a.get())->instances.size(), 5u);
  EXPECT_EQ(BatchOf(s.plan(), b.get())->instances.size(), 3u);
  EXPECT_EQ(BatchOf(s.plan(), c.get())->instances.size(), 1u);
  // Every visible instance is drawn by exactly one main group.
  std::multiset<uint32_t> drawn = InstancesIn(s.plan().mainGroups);
  EXPECT_EQ(drawn.size(), 9u);
  // Nine entries alone could be one instance drawn twice and another one lost; nine distinct
  // indices rule that out.
  EXPECT_EQ(std::set<uint32_t>(drawn.begin(), drawn.end()).size(), 9u);
}

// Each case changes one probe object; only the reference object may then be drawn.
struct SkipCase {
  const char* name;
  std::function<void(RenderScene&, GameObject* probe)> change;
};

class RenderWorldSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(RenderWorldSkips, OnlyVisibleRenderersOfActiveObjectsAreDrawn) {
  RenderScene s;
  auto mesh = MeshWithTriangles(12);
  s.Add(mesh, {1, 0, 1});
  GameObject* probe = s.Add(mesh, {-1, 0, -1});
  // Shows that both objects are drawn before the change, so the later drop to 1 cannot come from a
  // probe that was never in view.
  ASSERT_EQ(s.Frame().renderers, 2);
  GetParam().change(s, probe);
  EXPECT_EQ(s.Frame().renderers, 1) << GetParam().name;
  EXPECT_EQ(s.Frame().triangles, 12) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderWorldSkips,
    ::testing::Values(
        SkipCase{"inactive object", [](RenderScene&, GameObject* p) { p->SetActive(false); }},
        SkipCase{"disabled renderer",
                 [](RenderScene&, GameObject* p) { p->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        SkipCase{"inactive parent",
                 [](RenderScene& s, GameObject* p) {
                   GameObject* parent = s.scene().CreateGameObject("Parent");
                   // The probe itself stays active and only its parent is switched off, so the
                   // renderer has to follow the parent's state as well as its own.
                   p->transform().SetParent(&parent->transform());
                   parent->SetActive(false);
                 }},
        SkipCase{"no mesh", [](RenderScene&, GameObject* p) { p->GetComponent<MeshFilter>()->mesh.reset(); }},
        SkipCase{"no mesh filter",
                 [](RenderScene& s, GameObject* p) { s.scene().Destroy(p->GetComponent<MeshFilter>()); }},
        SkipCase{"destroyed object", [](RenderScene& s, GameObject* p) { s.scene().Destroy(p); }},
        SkipCase{"outside the view",
                 [](RenderScene&, GameObject* p) {
                   // A 60-degree view from 15 units up reaches about 15 * tan(30) = 8.7 units from
                   // the middle of the floor along the axis of that angle, so 80 is far outside.
                   p->transform().SetPosition({80, 0, 0});
                 }}),
    [](const ::testing::TestParamInfo<SkipCase>& info) {
      // gtest allows only letters, digits and underscores in these names, so "no mesh filter"
      // becomes no_mesh_filter.
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(RenderWorld, TemplatesAreNeverDrawnButTheirCopiesAre) {
  RenderScene s;
  GameObject* t = s.scene().CreateTemplate("Toy");
  t->AddComponent<MeshFilter>(MeshWithTriangles(8));
  t->AddComponent<MeshRenderer>()->tint = Color(1, 0, 0);
  EXPECT_EQ(s.Frame().renderers, 0);
  s.scene().Instantiate(*t);
  GameObject* second = s.scene().Instantiate(*t);
  EXPECT_EQ(s.Frame().renderers, 2);
  EXPECT_EQ(s.Frame().meshBatches, 1) << "copies share the template's mesh";
  EXPECT_EQ(s.plan().instances[0].tint, Color(1, 0, 0));
  // Disabling and enabling a copy takes it out of the list and puts it back once.
  second->SetActive(false);
  second->SetActive(true);
  // Activating an object that is already active must change nothing; a renderer listed twice would
  // make the count 3.
  second->SetActive(true);
  EXPECT_EQ(s.Frame().renderers, 2);
}

// Column 3 of the world matrix holds the translation, with x in row 0 and z in row 2.
TEST(RenderWorld, MovedObjectsAreDrawnWhereTheyAreNow) {
  RenderScene s;
  GameObject* parent = s.scene().CreateGameObject("Parent");
  GameObject* o = s.Add(MeshWithTriangles(4), {1, 0, 0}, &parent->transform());
  s.Frame();
  EXPECT_FLOAT_EQ(s.plan().instances[0].world.at(0, 3), 1);
  o->transform().SetLocalPosition({2, 0, 0});
  s.Frame();
  EXPECT_FLOAT_EQ(s.plan().instances[0].world.at(0, 3), 2);
  // Moving only the parent moves the child too (its cached matrix must not go stale).
  parent->transform().SetPosition({0, 0, 3});
  s.Frame();
  // The child keeps its local x of 2 and gets z = 3 from the parent, which puts it at (2, 0, 3) in
  // the world.
  EXPECT_FLOAT_EQ(s.plan().instances[0].world.at(0, 3), 2);
  EXPECT_FLOAT_EQ(s.plan().instances[0].world.at(2, 3), 3);
}

TEST(RenderWorld, ShadowSwitchesPerObjectAndPerLight) {
  RenderScene s;
  auto mesh = MeshWithTriangles(6);
  s.Add(mesh, {0, 1, 0});
  GameObject* noCast = s.Add(mesh, {1, 1, 0});
  GameObject* noReceive = s.Add(mesh, {-1, 1, 0});
  noCast->GetComponent<MeshRenderer>()->castShadows = false;
  noReceive->GetComponent<MeshRenderer>()->receiveShadows = false;
  const RenderStats& st = s.Frame();
  EXPECT_EQ(st.renderers, 3);
  EXPECT_EQ(st.shadowCasters, 2);
  EXPECT_GE(st.shadowDrawCalls, 1);
  const RenderFrame& f = s.plan();
  std::multiset<uint32_t> casters = InstancesIn(f.shadowGroups);
  for (uint32_t i = 0; i < f.instances.size(); ++i) {
    float x = f.instances[i].world.at(0, 3);  // tells the three objects apart
    // Only the object at x = 1 is missing from the shadow groups; the other two are there exactly
    // once. Whole-number positions let the floats be compared exactly.
    EXPECT_EQ(casters.count(i), x == 1 ? 0u : 1u);
    EXPECT_EQ(f.instances[i].receiveShadows, x != -1);
  }

  s.light->shadows = false;
  EXPECT_EQ(s.Frame().shadowDrawCalls, 0);
  EXPECT_FALSE(s.plan().light.shadows);
  // Switched on again first, so that the zero below comes from the inactive light object and not
  // from this flag.
  s.light->shadows = true;
  s.light->gameObject().SetActive(false);
  EXPECT_EQ(s.Frame().shadowDrawCalls, 0) << "no light, no shadows";
  EXPECT_FALSE(s.plan().light.present);
}

TEST(RenderWorld, ShadowMapCoversTheVisibleFloor) {
  RenderScene s;
  s.Add(MeshWithTriangles(2), {0, 0.5f, 0});
  s.Frame();
  const RenderFrame& f = s.plan();
  ASSERT_TRUE(f.light.shadows);
  // What the camera sees at the floor and 3 units above it.
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{0.5f, 0.5f}}) {
    for (float h : {0.0f, 3.0f}) {
      // The third coordinate is the distance from the camera, which looks straight down from 15
      // units up. So 15 - h ends at height h: a distance of 12 is 3 units above the floor.
      Vec3 seen = s.camera->ViewportToWorldPoint({corner.x, corner.y, 15 - h});
      ASSERT_NEAR(seen.y, h, 1e-4);
      // A point is on the shadow map when its projected coordinates all lie between -1 and 1.
      Vec3 p = f.light.shadowViewProjection.MultiplyPoint(seen);
      EXPECT_LE(std::fabs(p.x), 1.0f) << corner.x << "," << corner.y << " at height " << h;
      EXPECT_LE(std::fabs(p.y), 1.0f);
      EXPECT_LE(std::fabs(p.z), 1.0f);
    }
  }
}

// The held object and its child give two entries but one pass, since passes are made per mode and
// not per renderer. The disabled outline on the third object adds nothing.
TEST(RenderWorld, OutlinesListTheirRenderersWithWidthAndColour) {
  RenderScene s;
  auto mesh = MeshWithTriangles(5);
  GameObject* held = s.Add(mesh, {0, 1, 0});
  s.Add(mesh, {0, 0.2f, 0}, &held->transform());  // a child part is outlined with it
  GameObject* other = s.Add(mesh, {2, 0, 0});
  Outline* outline = held->AddComponent<Outline>();
  outline->SetOutlineColor(Color(0.2f, 0.5f, 1));
  outline->SetOutlineWidth(6);
  Outline* off = other->AddComponent<Outline>();
  off->SetOutlineWidth(6);
  off->SetEnabled(false);

  const RenderStats& st = s.Frame();
  EXPECT_EQ(st.outlines, 2);
  ASSERT_EQ(s.plan().outlines.size(), 1u);
  const OutlinePass& pass = s.plan().outlines[0];
  EXPECT_EQ(pass.mode, OutlineMode::OutlineAll);
  // 5 triangles of 3 vertices: the count of the one shared mesh, although the pass holds two
  // renderers.
  EXPECT_EQ(pass.vertexCount, 15u);
  for (const OutlineEntry& e : pass.entries) {
    EXPECT_FLOAT_EQ(e.width, 6);
    EXPECT_EQ(e.colour, Color(0.2f, 0.5f, 1));
  }
  // Copied into an int because st is a reference, and the next Frame() may rewrite what it refers
  // to.
  int withOutline = st.drawCalls;

  outline->SetOutlineWidth(0);
  EXPECT_EQ(s.Frame().outlines, 0) << "a width of 0 draws nothing";
  EXPECT_EQ(s.Frame().drawCalls, withOutline - 2) << "an outline pass is a mask and a ring";
  outline->SetOutlineWidth(4);
  outline->SetMode(OutlineMode::OutlineVisible);
  // This outline still has the default OutlineAll while the other one now uses OutlineVisible, so
  // they cannot share a pass.
  off->SetEnabled(true);
  s.Frame();
  EXPECT_EQ(s.plan().outlines.size(), 2u) << "one pass per mode";
}

// Creation, a new width and a call by hand each set the mark, and the next frame uses it up, so an
// unchanged outline is not refreshed again.
TEST(RenderWorld, OutlineRefreshesAreTakenOnce) {
  RenderScene s;
  GameObject* o = s.Add(MeshWithTriangles(3));
  Outline* outline = o->AddComponent<Outline>();
  EXPECT_EQ(s.Frame().outlineRefreshes, 1) << "a new outline starts marked";
  EXPECT_EQ(s.Frame().outlineRefreshes, 0);
  outline->SetOutlineWidth(2);  // the tweened width marks it
  EXPECT_TRUE(outline->needsRefresh());
  EXPECT_EQ(s.Frame().outlineRefreshes, 1);
  EXPECT_FALSE(outline->needsRefresh());
  outline->MarkForRefresh();
  EXPECT_EQ(s.Frame().outlineRefreshes, 1);
}

// A settled level of 110 pairs over 60 models of 100 to 300 triangles on a floor: the
// whole frame, shadow pass included, stays within 40 draw calls and no instance is lost.
TEST(RenderWorld, SettledLevelFitsTheDrawCallBudget) {
  RenderScene s;
  std::vector<std::shared_ptr<const Mesh>> models;
  // 37 and 201 share no factor, so the 60 remainders all differ and no two models have the same
  // size. Model 6 gets 100 + 222 % 201 = 121 triangles.
  for (int m = 0; m < 60; ++m) models.push_back(MeshWithTriangles(100 + (m * 37) % 201));
  s.Add(MeshWithTriangles(1800))->GetComponent<MeshRenderer>()->castShadows = false;  // floor
  for (int i = 0; i < 220; ++i) {
    float x = -4 + (i % 11) * 0.8f, z = -7 + (i / 11) * 0.7f;
    // i / 2 gives both objects of a pair the same model, and the remainder starts over at pair 60:
    // objects 0, 1, 120 and 121 all use models[0].
    s.Add(models[(i / 2) % 60], {x, 0.3f + (i % 3) * 0.4f, z});
  }
  GameObject* held = s.Add(models[0], {0, 2, 0});
  Outline* o = held->AddComponent<Outline>();
  o->SetOutlineWidth(6);
  const RenderStats& st = s.Frame();
  // 220 paired objects, the floor and the held one. The held one reuses models[0], so the batches
  // are the 60 models and the floor.
  EXPECT_EQ(st.renderers, 222);
  EXPECT_EQ(st.meshBatches, 61);
  EXPECT_LE(st.drawCalls, 40);
  EXPECT_LE(st.mainGroups, s.render().settings().maxDrawGroups);
  EXPECT_EQ(InstancesIn(s.plan().mainGroups).size(), 222u);
  EXPECT_EQ(InstancesIn(s.plan().shadowGroups).size(), 221u);
  // With 61 meshes in at most 40 calls, some groups mix meshes. The group's vertex count must
  // reach its largest mesh, or that mesh would lose triangles.
  for (const DrawGroup& g : s.plan().mainGroups)
    for (uint32_t i : g.instances) EXPECT_GE(g.vertexCount, s.plan().instances[i].mesh->drawVertexCount());
}

// Logs its id to show the order of the calls and adds one 2D command per call. The log is held by
// reference and must outlive the overlay.
class CountingOverlay final : public Overlay2D {
 public:
  explicit CountingOverlay(std::vector<int>& log, int id) : log_(log), id_(id) {}
  void DrawOverlay(Draw2D& draw) override {
    log_.push_back(id_);
    draw.FillRect({0, 0, 10, 10}, Color::White());
  }

 private:
  std::vector<int>& log_;
  int id_;
};

TEST(RenderWorld, OverlaysDrawInOrderIntoTheFrameAndTheListStartsEmpty) {
  RenderScene s;
  std::vector<int> log;
  CountingOverlay late(log, 2), early(log, 1), gone(log, 3);
  // The overlay with the higher order is added first, so drawing in order of registration would
  // log 2, 1 and fail.
  s.render().AddOverlay(&late, 10);
  s.render().AddOverlay(&early, -5);
  s.render().AddOverlay(&gone, 0);
  s.render().RemoveOverlay(&gone);
  s.render().draw2D().FillRect({5, 5, 10, 10}, Color::Black());  // during the frame
  const RenderStats& st = s.Frame();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(st.commands2D, 3);
  EXPECT_EQ(s.render().lastDraw2D().commands().size(), 3u);
  EXPECT_TRUE(s.render().draw2D().empty());
  EXPECT_EQ(s.Frame().commands2D, 2) << "only the overlays draw again";
}

// The one draw call left is the 2D rectangle, so without a camera the shadow pass of the light is
// dropped as well.
TEST(RenderWorld, WithoutACameraOnlyThe2DLayerIsDrawn) {
  RenderScene s;
  s.Add(MeshWithTriangles(3));
  s.camera->SetEnabled(false);
  s.render().draw2D().FillRect({0, 0, 4, 4}, Color::White());
  const RenderStats& st = s.Frame();
  EXPECT_EQ(st.renderers, 0);
  EXPECT_EQ(st.drawCalls, 1);
  EXPECT_FALSE(s.plan().camera.valid);
}

// A camera drawn over the 2D layer sees the renderers of its layers in its own viewport,
// cast and receive no shadows there, and those renderers are not the main camera's; it
// is never taken for the main camera, and switched off it plans nothing.
TEST(RenderWorld, ACameraOverThe2DLayerDrawsItsLayersInItsViewportUnshadowed) {
  RenderScene s;
  s.light->shadows = true;
  constexpr int kPreview = 30;
  auto field = MeshWithTriangles(10), model = MeshWithTriangles(20);
  s.Add(field, {0, 0, 0});
  s.Add(field, {1, 0, 1});
  GameObject* eye = s.scene().CreateGameObject("Preview");
  eye->transform().SetPosition({500, 10, 0});
  eye->transform().SetEulerAngles({90, 0, 0});
  auto* preview = eye->AddComponent<Camera>();
  preview->drawOverUi = true;
  preview->cullingMask = 1u << kPreview;
  preview->rect = {0.1f, 0.2f, 0.5f, 0.4f};
  // Layers are bits of the mask: the preview sees bit 30 alone, and the main camera keeps all its
  // other bits.
  s.camera->cullingMask &= ~(1u << kPreview);
  std::vector<GameObject*> models;
  for (int i = 0; i < 3; ++i) {
    GameObject* m = s.Add(model, {500.0f + i * 0.5f, 0, 0});
    m->SetLayer(kPreview);
    models.push_back(m);
  }
  GameObject* beside = s.Add(model, {0.5f, 0, 0.5f});  // under the main camera, on the preview layer
  beside->SetLayer(kPreview);
  GameObject* away = s.Add(model, {900, 0, 0});  // on the preview layer, out of its view
  away->SetLayer(kPreview);

  const RenderStats& st = s.Frame();
  EXPECT_TRUE(s.plan().camera.valid);
  EXPECT_EQ(st.renderers, 2) << "the main camera draws the field only";
  // A missing batch and an empty one both count as 0, since the model's instances belong to the
  // preview and not to the main view.
  EXPECT_EQ(BatchOf(s.plan(), model.get()) ? BatchOf(s.plan(), model.get())->instances.size() : 0u, 0u);
  ASSERT_EQ(s.plan().overViews.size(), 1u);
  const CameraView& view = s.plan().overViews[0];
  EXPECT_EQ(st.overViews, 1);
  EXPECT_EQ(st.overViewRenderers, 3);
  EXPECT_EQ(st.overViewTriangles, 60);
  auto& d = s.scene().display();
  EXPECT_NEAR(view.viewport.x, 0.1f * d.width(), 1e-3);
  EXPECT_NEAR(view.viewport.height, 0.4f * d.height(), 1e-3);
  EXPECT_NEAR(view.camera.position.x, 500, 1e-4);
  // The groups of the extra view index the same instance list as the main groups.
  for (uint32_t i : InstancesIn(view.groups)) {
    EXPECT_FALSE(s.plan().instances[i].castShadows);
    EXPECT_FALSE(s.plan().instances[i].receiveShadows);
    EXPECT_EQ(s.plan().instances[i].mesh, model.get());
  }
  EXPECT_EQ(st.shadowCasters, 2) << "only the field casts";
  EXPECT_EQ(st.drawCalls, st.shadowDrawCalls + st.mainGroups + static_cast<int>(view.groups.size()) + st.batches2D);

  // Tagged as the main camera or not, it stays over the 2D layer.
  eye->SetTag("MainCamera");
  s.camera->gameObject().SetTag("Untagged");
  s.Frame();
  // The preview now carries the main camera's tag and the real one does not, yet the plan must
  // still use the camera at x = 0 and not the one at 500.
  EXPECT_NEAR(s.plan().camera.position.x, 0, 1e-4);
  EXPECT_EQ(s.plan().overViews.size(), 1u);
  preview->SetEnabled(false);
  EXPECT_EQ(s.Frame().overViews, 0);
  EXPECT_TRUE(s.plan().overViews.empty());
}

}  // namespace
