// Pack 1: gems and treasure.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using X = Xform;

// Builds twelve treasure models from fixed numbers, each in its own function that adds coloured
// shapes to the MeshBuilder it is handed. The functions share no state and don't call one another;
// AddPack01 passes them to the Catalogue under their names. Outlines are drawn in x and z, with y
// as height. Where part of a model is bent or repainted, Mark is taken first, so that the later
// Deform or Recolour works only on what was added after it.
void Diamond(MeshBuilder& mb) {
  parts::Gem(mb, outline::Circle(0.6f, 16), 0.5f, 0.06f, 0.2f, 0.58f, WHITE, CYAN, ICE);
  mb.Decal(outline::Star(4, 0.12f, 0.03f), WHITE, X::T(-0.35f, 0.27f, 0.25f));
}

void Emerald(MeshBuilder& mb) {
  const Outline octagon = {{0.5f, 0.3f},   {0.3f, 0.5f},   {-0.3f, 0.5f}, {-0.5f, 0.3f},
                           {-0.5f, -0.3f}, {-0.3f, -0.5f}, {0.3f, -0.5f}, {0.5f, -0.3f}};
  const Outline step = outline::Subdivide(outline::Transformed(octagon, 1.1f, 1.4f), 2);
  mb.Extrude(step, 0.3f, DARK_GREEN, GREEN, 0.1f);
  mb.Extrude(outline::Transformed(step, 0.62f, 0.66f), 0.08f, GREEN, MINT, 0.03f, X::T(0, 0.3f, 0));
}

// The cosine peaks three times a turn, first at 90 degrees: the radius is 0.68 at the corners (90,
// 210 and 330) and 0.42 midway between them.
void Ruby(MeshBuilder& mb) {
  // A trillion cut: a triangle with softly bowed sides.
  const Outline tri = outline::Radial(
      18, [](float a) { return 0.55f + 0.13f * std::cos(3 * (a - engine::PI / 2)); });
  parts::Gem(mb, tri, 0.45f, 0.06f, 0.18f, 0.55f, RED, DARK_RED, HOT_PINK);
}

void Sapphire(MeshBuilder& mb) {
  // The clamp confines the cubed term to the upper half. At 90 degrees the radius is 0.42 + 0.3 -
  // 0.04 = 0.68; at 270 it is 0.38, where an unclamped cube would pull it in to 0.08.
  const Outline drop = outline::Radial(18, [](float a) {
    const float s = std::sin(a);
    return 0.42f + 0.3f * std::pow(std::max(s, 0.0f), 3.0f) + 0.04f * std::cos(2 * a);
  });
  parts::Gem(mb, outline::Transformed(drop, 1, 1.05f, 0, -0.15f), 0.45f, 0.06f, 0.18f, 0.55f, BLUE,
             NAVY, SKY);
}

void Amethyst(MeshBuilder& mb) {
  mb.Sphere({0.55f, 0.22f, 0.42f}, 6, 3, SLATE, X::T(0, 0.12f, -0.2f));
  const float angles[5][2] = {{0, 15}, {-40, 40}, {40, 40}, {-75, 60}, {75, 60}};
  const float lengths[5] = {0.75f, 0.6f, 0.62f, 0.45f, 0.48f};
  for (int i = 0; i < 5; ++i) {
    const size_t m = mb.Mark();
    const float len = lengths[i];
    mb.Lathe({{0.13f, 0}, {0.14f, len * 0.7f}, {0, len}}, 6, PURPLE, {}, 0, {VIOLET, PURPLE});
    // Colours are chosen while the crystal still stands upright at the origin; after the Deform
    // below, n.y would no longer pick out the tip. Returning nullopt keeps the Lathe colour.
    mb.Recolour(m, [](Vec3 c, Vec3 n) -> std::optional<Color> {
      if (n.y > 0.2f) return LAVENDER;
      return std::atan2(c.z, c.x) > 0 ? std::optional<Color>(VIOLET) : std::nullopt;
    });
    const float yaw = angles[i][0], tilt = angles[i][1];
    mb.Deform(m, [&](Vec3 p) {
      // The rightmost turn acts first: the crystal is tipped from upright, swung round, then moved
      // to the cluster's base. A tilt of 15 means 75 degrees of tipping, which leaves it 15
      // degrees above level.
      return (X::T(0, 0.15f, -0.25f) * X::Ry(90 - yaw) * X::Rz(-(90 - tilt))).Point(p);
    });
  }
}

void Topaz(MeshBuilder& mb) {
  parts::Gem(mb, outline::Ellipse(0.62f, 0.44f, 18), 0.42f, 0.06f, 0.18f, 0.55f, ORANGE, AMBER,
             PEACH);
}

void GoldRing(MeshBuilder& mb) {
  mb.Torus(0.45f, 0.09f, 14, 5, GOLD, X::T(0, 0.09f, -0.1f));
  mb.Cylinder(0.16f, 0.2f, 0.12f, 6, GOLD, X::T(0, 0.16f, 0.38f), 30);
  parts::Gem(mb, outline::Circle(0.2f, 8), 0.1f, 0.03f, 0.08f, 0.55f, ICE, CYAN, WHITE,
             X::T(0, 0.28f, 0.38f));
}

void Crown(MeshBuilder& mb) {
  const Outline crown = {{-0.62f, -0.4f}, {0.62f, -0.4f},  {0.7f, 0.42f}, {0.36f, 0.08f},
                         {0, 0.55f},      {-0.36f, 0.08f}, {-0.7f, 0.42f}};
  mb.Extrude(outline::Subdivide(crown, 2), 0.28f, AMBER, GOLD, 0.06f);
  mb.Box({1.3f, 0.1f, 0.18f}, AMBER, X::T(0, 0.3f, -0.28f));
  // These repeat three points of the outline above, whose second coordinate becomes z; move them
  // together or the balls leave the tips.
  const Vec2 tips[3] = {{0.7f, 0.42f}, {0, 0.55f}, {-0.7f, 0.42f}};
  for (const Vec2& t : tips) mb.Sphere({0.09f, 0.09f, 0.09f}, 6, 3, GOLD, X::T(t.x, 0.2f, t.y));
  const Color gems[3] = {RED, BLUE, RED};
  for (int i = 0; i < 3; ++i)
    mb.Decal(outline::Circle(0.08f, 6), gems[i], X::T(-0.4f + 0.4f * i, 0.356f, -0.28f));
  mb.Decal(outline::Ellipse(0.1f, 0.13f, 6), RED, X::T(0, 0.285f, 0.12f));
}

void PearlShell(MeshBuilder& mb) {
  const Outline fan = outline::Radial(18, [](float a) {
    const float ridge = 0.05f * std::fabs(std::sin(a * 5));
    return 0.55f + ridge;
  });
  const Outline half = outline::ClipZ(fan, -0.05f, 1.0f);
  mb.Extrude(half, 0.1f, CORAL, PEACH, 0.03f, X::T(0, 0, -0.35f) * X::Ry(180));
  mb.Extrude(half, 0.1f, CORAL, PEACH, 0.03f, X::T(0, 0.05f, -0.3f) * X::Rx(-35));
  for (int i = 0; i < 4; ++i) {
    const float a = (30 + 40.0f * i) * engine::DEG2RAD;
    // Each rib is pushed out 0.28 from the hinge, turned to its angle, then flipped with the lower
    // half. Being 0.36 long, it spans 0.10 to 0.46, inside the fan's 0.55 radius.
    mb.Decal(
        outline::RoundedRect(0.04f, 0.36f, 0.02f, 1), CORAL,
        X::T(0, 0.105f, -0.35f) * X::Ry(180) * X::Ry(90 - a * engine::RAD2DEG) * X::T(0, 0, 0.28f));
  }
  mb.Sphere({0.2f, 0.2f, 0.2f}, 8, 5, WHITE, X::T(0, 0.24f, -0.5f));
}

void GoldBar(MeshBuilder& mb) {
  const Outline bar = outline::RoundedRect(0.95f, 0.45f, 0.06f, 1);
  mb.Extrude(bar, 0.26f, AMBER, GOLD, 0.09f, X::T(0, 0, -0.26f));
  mb.Extrude(bar, 0.26f, AMBER, GOLD, 0.09f, X::T(0.12f, 0, 0.24f));
  mb.Extrude(bar, 0.26f, AMBER, GOLD, 0.09f, X::T(0.05f, 0.26f, 0));
  mb.Decal(outline::Star(4, 0.14f, 0.035f), WHITE, X::T(-0.2f, 0.525f, 0.05f));
  mb.Decal(outline::RoundedRect(0.4f, 0.08f, 0.03f, 1), YELLOW, X::T(0.1f, 0.525f, -0.04f));
}

void TreasureChest(MeshBuilder& mb) {
  mb.Box({1.1f, 0.5f, 0.7f}, BROWN, X::T(0, 0.25f, 0));
  const size_t lid = mb.Mark();
  mb.Cylinder(0.36f, 0.36f, 1.1f, 10, BROWN, X::T(0, 0.5f, 0) * X::Rz(90), 18);
  // Every lid point below 0.5, the top of the box, is raised to it, leaving a half-round lid. The
  // mark comes after the box, or the box would be flattened too.
  mb.Deform(lid, [](Vec3 p) { return Vec3(p.x, std::max(p.y, 0.5f), p.z); });
  for (int s = -1; s <= 1; s += 2) {
    const size_t band = mb.Mark();
    mb.Cylinder(0.38f, 0.38f, 0.12f, 10, GOLD, X::T(s * 0.38f, 0.5f, 0) * X::Rz(90), 18);
    mb.Deform(band, [](Vec3 p) { return Vec3(p.x, std::max(p.y, 0.5f), p.z); });
    mb.Box({0.12f, 0.52f, 0.74f}, GOLD, X::T(s * 0.38f, 0.25f, 0));
  }
  mb.Box({0.18f, 0.22f, 0.06f}, GOLD, X::T(0, 0.5f, -0.37f));
  mb.Decal(outline::Circle(0.04f, 5), DARK_BROWN, X::Facing({0, 0.48f, -0.405f}, {0, 0, -1}));
  mb.Decal(outline::RoundedRect(0.9f, 0.08f, 0.03f, 1), DARK_BROWN, X::T(0, 0.861f, 0));
}

void CrystalBall(MeshBuilder& mb) {
  // The five colours match the five bands between six profile points, so a new point needs a
  // colour too.
  mb.Lathe({{0, 0}, {0.46f, 0}, {0.46f, 0.1f}, {0.3f, 0.18f}, {0.26f, 0.3f}, {0, 0.3f}}, 10, GOLD,
           {}, 0, {AMBER, AMBER, GOLD, GOLD, GOLD});
  mb.Sphere({0.45f, 0.45f, 0.45f}, 10, 7, VIOLET, X::T(0, 0.7f, 0));
  mb.Decal(outline::Star(4, 0.14f, 0.04f), LAVENDER, X::T(-0.16f, 1.16f, 0.12f));
  mb.Decal(outline::Star(4, 0.08f, 0.025f), LAVENDER, X::T(0.12f, 1.14f, -0.1f));
}

}  // namespace

void AddPack01(Catalogue& c) {
  const std::string p = "Pack01";
  c.Add(p, "diamond", Diamond, 1.2f);
  c.Add(p, "emerald", Emerald, 1.1f);
  c.Add(p, "ruby", Ruby, 1.2f);
  c.Add(p, "sapphire", Sapphire, 1.15f);
  c.Add(p, "amethyst", Amethyst);
  c.Add(p, "topaz", Topaz, 1.25f);
  c.Add(p, "gold_ring", GoldRing, 1.15f);
  c.Add(p, "crown", Crown);
  c.Add(p, "pearl_shell", PearlShell, 1.2f);
  c.Add(p, "gold_bar", GoldBar, 1.2f);
  c.Add(p, "treasure_chest", TreasureChest);
  c.Add(p, "crystal_ball", CrystalBall, 1.1f);
}

}  // namespace modelgen
