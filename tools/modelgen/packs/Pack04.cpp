// Pack 4: space.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using parts::OnEllipsoid;
using parts::OnTop;
using parts::Spot;
using X = Xform;

// Deterministic lumpiness for rocks and continents.
float Noise(Vec3 p) {
  // Adds a product of three sines to a half-weight fourth, so the result stays within -1.5 and
  // 1.5. It keeps no state, so the same point gives the same value on every run. The cut-offs 0.15
  // and 0.4 used below are on this scale.
  return std::sin(p.x * 7.1f + 1.3f) * std::sin(p.y * 5.3f + 0.7f) * std::sin(p.z * 6.7f + 2.1f) +
         0.5f * std::sin(p.x * 13.0f + p.z * 11.0f);
}

void RingedPlanet(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  std::vector<Vec2> profile;
  // Walks from pole to pole: i = 0 gives (0, -0.42) and i = 7 gives a radius of about 0 at height
  // 0.42. Eight points make seven segments, one for each band colour passed to Lathe, so changing
  // the step count means changing that list too.
  for (int i = 0; i <= 7; ++i) {
    const float t = engine::PI * i / 7;
    profile.push_back({0.42f * std::sin(t), -0.42f * std::cos(t)});
  }
  mb.Lathe(profile, 10, MINT, {}, 0, {TEAL, MINT, TEAL, MINT, MINT, TEAL, MINT});
  mb.LatheLoop({{0.56f, -0.02f}, {0.8f, -0.02f}, {0.8f, 0.02f}, {0.56f, 0.02f}}, 16, CREAM);
  // The tilt runs from the inside out, first about x, then about z, and the lift comes last.
  // Planet and ring are built around the origin so that they lean together, and lifting by the
  // radius 0.42 brings the lowest point of the ball to y = 0.
  mb.Deform(m,
            [](Vec3 p) { return X::T(0, 0.42f, 0).Point(X::Rz(18).Point(X::Rx(-25).Point(p))); });
}

void Ufo(MeshBuilder& mb) {
  mb.Lathe(
      {{0, 0}, {0.3f, 0}, {0.62f, 0.12f}, {0.7f, 0.2f}, {0.6f, 0.28f}, {0.3f, 0.32f}, {0, 0.32f}},
      12, SILVER, {}, 0, {GREY, GREY, GREY, SILVER, SILVER, SILVER});
  mb.Sphere({0.3f, 0.24f, 0.3f}, 10, 4, CYAN, X::T(0, 0.32f, 0));
  for (int i = 0; i < 8; ++i) {
    const float a = (i * 45.0f + 22.5f) * engine::DEG2RAD;
    // The normal is already unit length, since 0.6 squared plus 0.8 squared is 1. The 22.5 degree
    // offset puts the first light half a step round from the x axis.
    const Vec3 n(std::cos(a) * 0.6f, 0.8f, std::sin(a) * 0.6f);
    Spot(mb, {{0.5f * std::cos(a), 0.25f, 0.5f * std::sin(a)}, n}, 0.05f, YELLOW, 6, 0.015f);
  }
}

void Astronaut(MeshBuilder& mb) {
  const Vec3 c(0, 0.5f, 0), r(0.5f, 0.5f, 0.5f);
  mb.Sphere(r, 10, 7, WHITE, X::T(c));
  mb.Sphere({0.36f, 0.1f, 0.3f}, 10, 4, NAVY, X::T(0, 0.93f, -0.02f));
  // Centre and radii repeat those of the visor ellipsoid above, so that the glint lands on its
  // surface. Change both together.
  Spot(mb, OnEllipsoid({0, 0.93f, -0.02f}, {0.36f, 0.1f, 0.3f}, {-0.4f, 1, 0.3f}), 0.06f, SKY, 6,
       0.005f);
  for (int s = -1; s <= 1; s += 2)
    mb.Cylinder(0.12f, 0.12f, 0.12f, 8, GREY, X::T(s * 0.5f, 0.55f, 0) * X::Rz(90));
  mb.Box({0.36f, 0.2f, 0.18f}, GREY, X::T(0, 0.2f, -0.5f));
}

void Alien(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  const Vec3 c(0, 0.3f, 0), r(0.5f, 0.3f, 0.5f);
  mb.Sphere(r, 10, 6, LIME, X::T(c));
  // Narrows only the half with z below 0: at z = -0.5 the factor is 1 - 0.35 = 0.65, and at z = 0
  // it is 1, so the halves meet without a step. It runs before eyes and stalks are added, which
  // keeps them undistorted.
  mb.Deform(m, [](Vec3 p) {
    const float taper = p.z < 0 ? 1 + p.z * 0.7f : 1;
    return Vec3(p.x * taper, p.y, p.z);
  });
  for (int s = -1; s <= 1; s += 2) {
    // The untapered radii still fit here, because the eyes sit at z = 0, where the taper is 1, and
    // the mouth sits at x = 0, which scaling x does not move.
    const auto at = OnTop(c, r, s * 0.18f, 0.0f);
    mb.Decal(outline::Ellipse(0.14f, 0.08f, 10), BLACK,
             X::Facing(at.pos + at.normal * 0.015f, at.normal, s * 35.0f));
    mb.Tube({{s * 0.15f, 0.5f, 0.35f}, {s * 0.25f, 0.52f, 0.55f}, {s * 0.32f, 0.5f, 0.7f}}, {0.03f},
            4, DARK_GREEN);
    mb.Sphere({0.07f, 0.07f, 0.07f}, 6, 3, YELLOW, X::T(s * 0.33f, 0.5f, 0.74f));
  }
  parts::Smile(mb, OnTop(c, r, 0, -0.25f), 0.08f, 0.025f, DARK_GREEN);
}

void Satellite(MeshBuilder& mb) {
  mb.Box({0.34f, 0.34f, 0.46f}, GOLD, X::T(0, 0.2f, 0));
  for (int s = -1; s <= 1; s += 2) {
    mb.Box({0.42f, 0.04f, 0.62f}, BLUE, X::T(s * 0.41f, 0.2f, 0));
    // The strips fall at x = 0.41 and 0.55 on a panel that spans 0.20 to 0.62. Their height of
    // 0.225 is 0.005 above the panel top, which keeps the two surfaces from coinciding.
    for (int k = 0; k < 2; ++k)
      mb.Decal(outline::RoundedRect(0.02f, 0.6f, 0.005f, 1), NAVY,
               X::T(s * (0.27f + 0.14f * (k + 1)), 0.225f, 0));
    mb.Decal(outline::RoundedRect(0.4f, 0.02f, 0.005f, 1), NAVY, X::T(s * 0.41f, 0.225f, 0));
  }
  mb.Lathe({{0, 0}, {0.06f, 0.02f}, {0.2f, 0.1f}, {0.26f, 0.16f}, {0, 0.12f}}, 8, WHITE,
           X::T(0, 0.37f, 0.1f) * X::Rx(-30));
  mb.Cylinder(0.02f, 0.02f, 0.2f, 4, WHITE, X::T(0, 0.48f, 0.05f));
}

void Comet(MeshBuilder& mb) {
  mb.Sphere({0.3f, 0.3f, 0.3f}, 8, 5, ICE, X::T(0.45f, 0.3f, 0.3f));
  // Marked after the ball is built, so the Deform below moves the tail alone.
  const size_t tail = mb.Mark();
  mb.Lathe({{0, -0.9f}, {0.12f, -0.5f}, {0.22f, -0.15f}, {0.3f, 0.1f}, {0.28f, 0.2f}, {0, 0.28f}},
           8, SKY, {}, 0, {CYAN, CYAN, SKY, SKY, WHITE});
  // Uses the same translation as the ball, so the origin of the tail profile lands on the ball's
  // centre and the wide end wraps around it.
  mb.Deform(tail,
            [](Vec3 p) { return (X::T(0.45f, 0.3f, 0.3f) * X::Ry(-45) * X::Rz(90)).Point(p); });
  Spot(mb, OnEllipsoid({0.45f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, {0.3f, 1, 0.4f}), 0.07f, WHITE, 6,
       0.005f);
}

void Earth(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.55f, 0.55f, 0.55f}, 12, 7, BLUE, X::T(0, 0.55f, 0));
  // Polar caps are tested before land, so noise cannot turn them green. The poles lie along z, and
  // 0.85 takes in normals within about 32 degrees of that axis. Sampling noise on the normal makes
  // the continents independent of the ball's size and position.
  mb.Recolour(m, [](Vec3 c, Vec3 n) -> std::optional<Color> {
    if (std::fabs(n.z) > 0.85f) return WHITE;
    if (Noise(n * 0.8f) > 0.15f) return GREEN;
    return std::nullopt;
  });
  mb.Decal(outline::Ellipse(0.18f, 0.06f, 6), WHITE, X::T(-0.1f, 1.11f, 0.1f));
}

void SpaceShuttle(MeshBuilder& mb) {
  const Outline wing = {{0.1f, 0.55f},   {0.55f, -0.45f},  {0.5f, -0.55f},
                        {-0.5f, -0.55f}, {-0.55f, -0.45f}, {-0.1f, 0.55f}};
  mb.Extrude(wing, 0.08f, DARK_GREY, WHITE, 0.02f, X::T(0, 0.08f, 0));
  // Rx(90) lays the profile along z with its nose towards the narrow end of the wing. The five
  // colours match the five segments, so the dark nose starts at z = 0.55.
  mb.Lathe(
      {{0.18f, -0.6f}, {0.19f, -0.2f}, {0.18f, 0.3f}, {0.12f, 0.55f}, {0.04f, 0.7f}, {0, 0.72f}}, 8,
      WHITE, X::T(0, 0.18f, 0) * X::Rx(90), 0, {WHITE, WHITE, WHITE, DARK_GREY, DARK_GREY});
  // The two turns stand the flat outline upright: its second coordinate becomes height and its
  // thickness runs across x.
  mb.Extrude({{0, 0}, {0.3f, 0.0f}, {0.4f, 0.3f}, {0.25f, 0.3f}}, 0.05f, DARK_GREY, WHITE, 0,
             X::T(-0.025f, 0.18f, -0.55f) * X::Rz(90) * X::Ry(90));
  mb.Decal(outline::RoundedRect(0.2f, 0.08f, 0.03f, 1), BLACK, X::T(0, 0.375f, 0.35f));
  for (int s = -1; s <= 1; s += 2)
    mb.Cylinder(0.06f, 0.09f, 0.12f, 6, GREY, X::T(s * 0.1f, 0.18f, -0.66f) * X::Rx(90));
}

void Telescope(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0.12f, -0.6f}, {0.15f, -0.2f}, {0.17f, 0.2f}, {0.2f, 0.55f}, {0, 0.56f}}, 10, NAVY, {},
           0, {NAVY, GOLD, NAVY, NAVY});
  // Must run before the Deform below, as the test picks the end disc by its upright position: it
  // faces up and lies above y = 0.5.
  mb.Recolour(m, [](Vec3 c, Vec3 n) -> std::optional<Color> {
    if (n.y > 0.9f && c.y > 0.5f) return ICE;
    return std::nullopt;
  });
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.5f, 0) * X::Ry(-35) * X::Rx(75)).Point(p); });
  // The legs are added after the tube has been tilted, so their coordinates are final. They stand
  // 120 degrees apart, at 90, 210 and 330, with the feet at y = 0.
  for (int i = 0; i < 3; ++i) {
    const float a = (90 + 120.0f * i) * engine::DEG2RAD;
    mb.Tube({{0, 0.45f, 0}, {0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a)}}, {0.035f}, 4, WOOD);
  }
}

void Asteroid(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.55f, 0.42f, 0.48f}, 10, 6, GREY, X::T(0, 0.42f, 0));
  // Pushes each point along its line from the centre. Noise is at most 1.5 in size, so the factor
  // stays between 0.79 and 1.21 and no point can cross the centre.
  mb.Deform(m, [](Vec3 p) {
    const Vec3 d = p - Vec3(0, 0.42f, 0);
    return Vec3(0, 0.42f, 0) + d * (1 + 0.14f * Noise(d * 2.0f));
  });
  // Samples the already deformed and lifted shape, so a change to the lift of 0.42 also changes
  // where the dark patches fall.
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    return Noise(c * 3.0f) > 0.4f ? std::optional<Color>(SLATE) : std::nullopt;
  });
  const Vec2 craters[4] = {{-0.2f, 0.1f}, {0.2f, -0.15f}, {0.15f, 0.25f}, {-0.25f, -0.22f}};
  for (int i = 0; i < 4; ++i)
    Spot(mb, OnTop({0, 0.42f, 0}, {0.55f, 0.45f, 0.5f}, craters[i].x, craters[i].y),
         0.1f - 0.015f * i, DARK_GREY, 7, 0.03f);
}

void MoonRover(MeshBuilder& mb) {
  mb.Box({0.9f, 0.16f, 0.6f}, SILVER, X::T(0, 0.3f, 0));
  mb.Box({0.5f, 0.04f, 0.5f}, BLUE, X::T(-0.12f, 0.42f, 0));
  mb.Decal(outline::RoundedRect(0.02f, 0.48f, 0.005f, 1), NAVY, X::T(-0.12f, 0.441f, 0));
  mb.Cylinder(0.02f, 0.02f, 0.3f, 4, SILVER, X::T(0.32f, 0.5f, 0.15f));
  mb.Lathe({{0, 0}, {0.05f, 0.01f}, {0.14f, 0.06f}, {0, 0.04f}}, 8, SILVER,
           X::T(0.32f, 0.64f, 0.15f) * X::Rx(-20));
  // Gives six wheels at x = -0.34, 0 and 0.34 on both sides. The axle height equals the wheel
  // radius of 0.15, so they touch the ground, and s tells Wheel which side it is on.
  for (int i = 0; i < 3; ++i)
    for (int s = -1; s <= 1; s += 2)
      parts::Wheel(mb, {-0.34f + 0.34f * i, 0.15f, s * 0.34f}, 0.15f, 0.12f, DARK_GREY, SILVER,
                   static_cast<float>(s), 6);
}

void ShootingStar(MeshBuilder& mb) {
  const Color trail[3] = {ORANGE, HOT_PINK, ORANGE};
  for (int i = 0; i < 3; ++i) {
    // The streaks are 0.18 apart at the star but fan out behind it: their far ends centre near z =
    // -0.43, -0.15 and 0.13, which is 0.28 apart.
    const float z = -0.18f + 0.18f * i;
    const Outline streak = {{-0.1f, z - 0.06f},
                            {-0.95f, z - 0.02f - 0.25f + 0.1f * i},
                            {-0.95f, z + 0.03f - 0.25f + 0.1f * i},
                            {-0.1f, z + 0.06f}};
    // The shift happens before the turn here, so the streaks swing around the origin. The star
    // below is turned first and then moved, so the two offsets are not interchangeable.
    mb.Extrude(streak, 0.1f, trail[i], trail[i], 0, X::Ry(-30) * X::T(0.3f, 0, 0.1f));
  }
  mb.Extrude(outline::Star(5, 0.48f, 0.22f), 0.34f, GOLD, YELLOW, 0.08f,
             X::T(0.35f, 0, 0.2f) * X::Ry(-10));
}

}  // namespace

// The builders are local to this file, so a model reaches the catalogue only through its line
// here.
void AddPack04(Catalogue& c) {
  const std::string p = "Pack04";
  c.Add(p, "ringed_planet", RingedPlanet);
  c.Add(p, "ufo", Ufo);
  c.Add(p, "astronaut", Astronaut, 1.2f);
  c.Add(p, "alien", Alien, 1.2f);
  c.Add(p, "satellite", Satellite);
  c.Add(p, "comet", Comet);
  c.Add(p, "earth", Earth, 1.2f);
  c.Add(p, "space_shuttle", SpaceShuttle);
  c.Add(p, "telescope", Telescope);
  c.Add(p, "asteroid", Asteroid, 1.2f);
  c.Add(p, "moon_rover", MoonRover);
  c.Add(p, "shooting_star", ShootingStar);
}

}  // namespace modelgen
