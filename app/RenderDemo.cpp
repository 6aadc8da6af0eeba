/*
 * Builds a still picture of the game for trying out the renderer: camera and sun, floor, a pile of
 * paired toys, one held toy with an outline, a looping particle burst and a small 2D panel. Models
 * come from the pack folder or, failing that, from shapes built in code. They become templates
 * that the pile copies, so models and templates must exist before the pile is laid. The floor, the
 * walls and the pile take their size from the area the camera sees, and the pile's random numbers
 * come from a fixed seed.
 */
#include "app/RenderDemo.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The game's resting scale of a collectible model (its files are made for it).
constexpr Vec3 OBJECT_SCALE{33.0f, 11.55f, 33.0f};
// Height and field of view serve both the camera and VisibleHalfSize; changing them here keeps the
// floor and pile fitted to the picture.
constexpr float CAMERA_HEIGHT = 15;
constexpr float FIELD_OF_VIEW = 60;
const Color HELD_BLUE = Color::Hex(0x2f7bff);

// Half the floor seen by the camera, from the display's shape.
Vec2 VisibleHalfSize(Scene& scene) {
  // The camera looks straight down, so half the visible depth is height times the tangent of half
  // the angle: 15 * tan(30°) is about 8.66. On a 1080 by 1920 display the half width is then about
  // 4.87.
  float halfH = CAMERA_HEIGHT * std::tan(FIELD_OF_VIEW * 0.5f * DEG2RAD);
  const Display& d = scene.display();
  float aspect = static_cast<float>(d.width()) / static_cast<float>(std::max(d.height(), 1));
  return {halfH * aspect, halfH};
}

// Placeholder toys, made at world size and shrunk by the object scale like the packs.
std::vector<std::shared_ptr<const Mesh>> PlaceholderModels() {
  const Color colours[] = {Color::Hex(0xE53935), Color::Hex(0xFB8C00), Color::Hex(0xFDD835),
                           Color::Hex(0x43A047), Color::Hex(0x1E88E5), Color::Hex(0x8E24AA),
                           Color::Hex(0xF48FB1), Color::Hex(0x4DD0E1), Color::Hex(0x8D6E63),
                           Color::Hex(0x9CCC65), Color::Hex(0xFF7043), Color::Hex(0x5C6BC0)};
  std::vector<std::shared_ptr<const Mesh>> out;
  // The count must match the colour table. Shape follows i % 4 and colour follows i, so the twelve
  // toys come as four shapes in three colours each.
  for (int i = 0; i < 12; ++i) {
    Color c = colours[i];
    Color light = Color::Lerp(c, Color::White(), 0.45f);
    MeshData m;
    switch (i % 4) {
      case 0:
        m = Primitives::Box({1.2f, 0.5f, 0.9f}, c);
        Primitives::Append(m, Primitives::Box({0.5f, 0.3f, 0.5f}, light), {0, 0.4f, 0});
        break;
      case 1:
        m = Primitives::Sphere({0.6f, 0.45f, 0.6f}, 12, 6, c);
        Primitives::Append(m, Primitives::Sphere({0.22f, 0.22f, 0.22f}, 8, 4, light), {0, 0.45f, 0});
        break;
      case 2:
        m = Primitives::Cylinder(0.6f, 0.6f, 0.5f, 14, c);
        Primitives::Append(m, Primitives::Cylinder(0.3f, 0.0f, 0.4f, 10, light), {0, 0.45f, 0});
        break;
      default:
        m = Primitives::Cylinder(0.65f, 0.25f, 0.6f, 6, c);
        Primitives::Append(m, Primitives::Box({0.3f, 0.3f, 0.3f}, light), {0, 0.45f, 0});
        break;
    }
    m.name = "toy" + std::to_string(i);
    // The division cancels the scale the templates get later: a box 1.2 wide is stored as 1.2 / 33
    // and shows as 1.2 again. Each axis has its own factor.
    for (Vec3& p : m.positions) p = {p.x / OBJECT_SCALE.x, p.y / OBJECT_SCALE.y, p.z / OBJECT_SCALE.z};
    out.push_back(Mesh::Create(std::move(m)));
  }
  return out;
}

std::vector<std::shared_ptr<const Mesh>> LoadModels() {
  std::filesystem::path folder;
  std::string error;
  std::vector<std::shared_ptr<const Mesh>> out;
  // A missing folder is not fatal. Models that fail to load are only logged and the rest are used;
  // the placeholders step in when not a single mesh came out, so the result is never empty.
  if (AssetPaths::Discover().Resolve("Packs/Pack00", folder, error)) {
    PackLoadResult pack = ModelLoader::LoadPack(folder);
    for (const std::string& e : pack.errors) Log::Warning("render demo: " + e);
    for (MeshData& m : pack.meshes) out.push_back(Mesh::Create(std::move(m)));
  }
  if (out.empty()) {
    Log::Warning("render demo: no models in Packs/Pack00, using placeholder toys");
    out = PlaceholderModels();
  }
  return out;
}

void AddCameraAndLight(Scene& scene) {
  GameObject* cam = scene.CreateGameObject(RENDER_DEMO_CAMERA);
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, CAMERA_HEIGHT, 0});
  // Pitched 90 degrees to look straight down, which the size calculation in VisibleHalfSize relies
  // on.
  cam->transform().SetEulerAngles({90, 0, 0});
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = FIELD_OF_VIEW;
  camera->backgroundColor = Color::Hex(0x7f8fb8);

  GameObject* sun = scene.CreateGameObject("Directional Light");
  // From the upper left, so shadows fall down and to the right of each toy.
  sun->transform().SetEulerAngles({58, 152, 0});
  sun->AddComponent<Light>();
}

void AddFloorAndWalls(Scene& scene) {
  Vec2 half = VisibleHalfSize(scene);
  GameObject* floor = scene.CreateGameObject("Floor");
  // The extra 1.5 leaves 0.75 beyond the visible edge on each side, so the background does not
  // show at the border.
  MeshData plane = Primitives::GradientPlane(2 * half.x + 1.5f, 2 * half.y + 1.5f, 16, 28,
                                             Color::Hex(0xf4ecff), Color::Hex(0xb9b3e6));
  floor->AddComponent<MeshFilter>(Mesh::Create(std::move(plane)));
  floor->AddComponent<MeshRenderer>()->castShadows = false;
  // The walls only matter to physics: they have no renderer.
  const char* names[] = {"Wall Top", "Wall Bottom", "Wall Left", "Wall Right"};
  // In the order of the names above. With a half depth of 8.66 the top wall sits at 8.26 and the
  // bottom one at -7.26, both inside the picture, while the side walls lie 2.15 outside it.
  const Vec3 spots[] = {
      {0, 0, half.y - 0.4f}, {0, 0, 1.4f - half.y}, {-half.x - 2.15f, 0, 0}, {half.x + 2.15f, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    GameObject* wall = scene.CreateGameObject(names[i]);
    wall->SetTag("Wall");
    wall->transform().SetPosition(spots[i]);
  }
}

std::vector<GameObject*> MakeTemplates(Scene& scene, const std::vector<std::shared_ptr<const Mesh>>& meshes) {
  std::vector<GameObject*> templates;
  for (const auto& mesh : meshes) {
    GameObject* t = scene.CreateTemplate(mesh->name());
    t->AddComponent<MeshFilter>(mesh);
    t->AddComponent<MeshRenderer>();
    // Added switched off, so copies show no outline until one is enabled, as for the held toy.
    t->AddComponent<Outline>()->SetEnabled(false);
    t->transform().SetLocalScale(OBJECT_SCALE);
    templates.push_back(t);
  }
  return templates;
}

// Objects laid in jittered grid layers, each layer a little higher and more tumbled.
void AddPile(Scene& scene, const std::vector<GameObject*>& templates, int pairs) {
  // The fixed seed repeats the same pile for the same display shape, models and pair count. An
  // added or removed draw shifts all the random values after it.
  RandomGenerator rng(20240611);
  Vec2 half = VisibleHalfSize(scene);
  // The margins keep toys off the picture's edges, with more room at the top and bottom than at
  // the sides.
  const float x0 = -half.x + 0.8f, x1 = half.x - 0.8f;
  const float z0 = -half.y + 2.0f, z1 = half.y - 2.2f;
  const float cell = 1.25f;
  // Rounded down but at least 1, so the slot arithmetic never divides by zero. For the 1080 by
  // 1920 display the usable 8.14 by 13.12 gives 6 columns and 10 rows, 60 toys a layer.
  const int cols = std::max(1, static_cast<int>((x1 - x0) / cell));
  const int rows = std::max(1, static_cast<int>((z1 - z0) / cell));
  std::vector<int> order;
  // Neighbours share a template: entries 0 and 1 get template 0, entries 2 and 3 get template 1,
  // wrapping round after the last. Each template therefore appears an even number of times.
  for (int i = 0; i < 2 * pairs; ++i) order.push_back(i / 2 % static_cast<int>(templates.size()));
  // A Fisher-Yates shuffle, from the end down. It needs the upper bound of the integer Range to be
  // exclusive, since i starts at the size of the list.
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.Range(0, static_cast<int>(i))]);
  for (size_t i = 0; i < order.size(); ++i) {
    // With 60 slots a layer, toy 75 goes to layer 1, slot 15.
    int layer = static_cast<int>(i) / (cols * rows);
    int slot = static_cast<int>(i) % (cols * rows);
    // The middle of the slot plus a shift of up to 0.35 each way. The columns are stretched to
    // fill the width, so they end up a little wider than the nominal cell.
    float x = x0 + (slot % cols + 0.5f) * (x1 - x0) / cols + rng.Range(-0.35f, 0.35f);
    float z = z0 + (slot / cols + 0.5f) * (z1 - z0) / rows + rng.Range(-0.35f, 0.35f);
    // The lowest layer leans up to 12 degrees either way, the next up to 22.
    float tilt = 12.0f + 10.0f * layer;
    GameObject* o = scene.Instantiate(*templates[order[i]]);
    // Layer 0 lies at heights from 0.3 to 0.45 and layer 1 from 0.72 to 0.87, so the layers do not
    // mix.
    o->transform().SetPosition({x, 0.3f + 0.42f * layer + rng.Range(0.0f, 0.15f), z});
    o->transform().SetEulerAngles({rng.Range(-tilt, tilt), rng.Range(0.0f, 360.0f), rng.Range(-tilt, tilt)});
  }
  // The held object: on top, upright, enlarged, outlined.
  GameObject* held = scene.Instantiate(*templates[0]);
  // An extra copy of the first template, on top of the requested pairs. The fixed name lets other
  // code find it.
  held->SetName(RENDER_DEMO_HELD);
  held->transform().SetPosition({-0.6f, 2.2f, -1.2f});
  held->transform().SetEulerAngles({0, 200, 0});
  // Replaces the scale copied from the template, so the full object scale has to be part of the
  // product.
  held->transform().SetLocalScale(OBJECT_SCALE * 1.2f);
  Outline* outline = held->GetComponent<Outline>();
  outline->SetOutlineColor(HELD_BLUE);
  outline->SetOutlineWidth(6);
  outline->SetEnabled(true);
}

void AddMatchBurst(Scene& scene) {
  GameObject* burst = scene.CreateGameObject("Match Particle");
  burst->transform().SetPosition({1.6f, 3, 2.8f});
  ParticleSystem* sparks = burst->AddComponent<ParticleSystem>();
  sparks->loop = true;
  // Longer than the longest particle life of 1.0, so the stars of one burst are gone before the
  // loop fires the next.
  sparks->duration = 1.1f;
  sparks->bursts = {{0, 18}};
  sparks->startLifetime = {0.6f, 1.0f};
  sparks->startSpeed = {2.5f, 5.5f};
  sparks->startSize = {0.6f, 1.1f};
  sparks->startRotation = {0, 90};
  sparks->startColorMin = Color::Hex(0xffc629);
  sparks->startColorMax = Color::Hex(0xff8f1f);
  sparks->shape = ParticleShape::Circle;
  sparks->shapeRadius = 0.3f;
  sparks->drag = 2.5f;
  sparks->endSizeScale = 0.3f;
  sparks->fadeOut = 0.4f;
  sparks->sprite = ParticleSprite::Star;

  // Made a child of the burst, so moving the burst moves both effects together.
  GameObject* puffs = scene.CreateGameObject("Match Particle Puffs", &burst->transform());
  ParticleSystem* dots = puffs->AddComponent<ParticleSystem>();
  dots->loop = true;
  dots->duration = 1.1f;
  dots->bursts = {{0, 14}};
  dots->startLifetime = {0.4f, 0.8f};
  dots->startSpeed = {1.0f, 3.0f};
  dots->startSize = {0.3f, 0.6f};
  dots->startColorMin = Color::Hex(0xffffff, 0.9f);
  dots->startColorMax = Color::Hex(0xfff0c0, 0.9f);
  dots->shape = ParticleShape::Circle;
  dots->shapeRadius = 0.5f;
  dots->drag = 2;
  dots->endSizeScale = 0.2f;
  dots->fadeOut = 0.5f;
}

// A small HUD-like panel so the 2D layer shows in the screenshots.
class DemoPanel final : public Component, public Overlay2D {
 public:
  // The render world is handed a plain pointer to this panel, so every enable needs the matching
  // removal below.
  void OnEnable() override { scene().GetSystem<RenderWorld>().AddOverlay(this); }
  void OnDisable() override {
    // Looked up without insisting on it: the render world may be absent by the time the panel is
    // disabled, and then there is nothing to remove.
    if (RenderWorld* w = scene().FindSystem<RenderWorld>()) w->RemoveOverlay(this);
  }
  void DrawOverlay(Draw2D& draw) override {
    // Both textures are made at the first draw and kept for the later ones.
    if (!disc_) disc_ = MakeDisc(64);
    // Two by two pixels of four bytes each, all 255: plain opaque white that takes its colour from
    // the tint.
    if (!white_) white_ = Texture::FromPixels(2, 2, TextureFormat::RGBA8, std::vector<uint8_t>(16, 255));
    const Display& d = scene().display();
    // On a display 1440 pixels wide s is 1.33, so a length of 60 becomes 80 pixels.
    float s = static_cast<float>(d.width()) / 1080.0f;  // laid out at 1080 wide
    Rect safe = d.safeArea();
    // Measured from the top of the safe area with y counting upwards, hence the subtractions
    // below.
    float top = safe.yMax() - 40 * s;
    RectStyle panel;
    panel.color = Color::Hex(0xffffff, 0.92f);
    panel.cornerRadius = 44 * s;
    panel.shadowColor = Color(0.16f, 0.1f, 0.3f, 0.28f);
    panel.shadowOffset = {0, -8 * s};
    panel.shadowSoftness = 22 * s;
    draw.FillRect({60 * s, top - 130 * s, d.width() - 120 * s, 130 * s}, panel);
    // Level progress bar.
    draw.FillRect({240 * s, top - 82 * s, 600 * s, 34 * s}, Color::Hex(0xe4e0f5), 17 * s);
    ImageStyle bar;
    bar.tint = Color::Hex(0x7c5cff);
    bar.fill = ImageFill::Horizontal;
    bar.fillAmount = 0.62f;
    bar.cornerRadius = 17 * s;
    // Drawn over the track with the same rectangle and corners; the fill shows 62 percent of it,
    // 372 of 600 units.
    draw.DrawImage({240 * s, top - 82 * s, 600 * s, 34 * s}, white_, bar);
    // Clock: a ring with a radial fill.
    Rect clock{96 * s, top - 112 * s, 96 * s, 96 * s};
    draw.DrawImage(clock, disc_, {{0, 0, 1, 1}, Color::Hex(0xe4e0f5)});
    ImageStyle fill;
    fill.tint = Color::Hex(0xff8a3d);
    fill.fill = ImageFill::Radial360;
    fill.fillOrigin = 2;
    fill.fillAmount = 0.7f;
    // The partial disc lies over the full grey one, so the remaining 30 percent shows as the empty
    // part.
    draw.DrawImage(clock, disc_, fill);
    // Covers the middle to turn the disc into a ring: 96 less 22 on each side leaves 52, and a
    // corner radius of 26 makes that square a circle.
    draw.FillRect({clock.x + 22 * s, clock.y + 22 * s, 52 * s, 52 * s}, Color::White(), 26 * s);
  }

 private:
  static std::shared_ptr<Texture> MakeDisc(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Pixel centres are mapped to the range -1 to 1, so the disc's edge lies at r = 1.
        float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        // The distance to the edge in pixels, clamped, which softens the rim over one pixel. At
        // size 64 a point half a pixel inside has r = 0.984 and gets an alpha of 0.5.
        float a = Mathf::Clamp01((1 - r) * size * 0.5f);
        uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        // White even where transparent, so that texture filtering at the rim does not mix in a
        // dark colour.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(a * 255);
      }
    return Texture::FromPixels(size, size, TextureFormat::RGBA8, std::move(px));
  }
  std::shared_ptr<Texture> disc_, white_;
};

}  // namespace

void BuildRenderDemoPile(Scene& scene, int pairs) {
  AddCameraAndLight(scene);
  AddFloorAndWalls(scene);
  // The list is never empty thanks to the placeholders; AddPile divides by its size and takes its
  // first entry.
  std::vector<GameObject*> templates = MakeTemplates(scene, LoadModels());
  AddPile(scene, templates, pairs);
  AddMatchBurst(scene);
  scene.CreateGameObject("Demo Panel")->AddComponent<DemoPanel>();
}

void BuildRenderDemo(Scene& scene) { BuildRenderDemoPile(scene, RENDER_DEMO_PAIRS); }
