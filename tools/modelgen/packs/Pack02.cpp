// Pack 2: sea life.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using parts::OnTop;
using X = Xform;

// Builds twelve sea-life models, each from its own fixed sizes. Several rounded bodies keep their
// centre and radii in c and r, so that OnTop or OnEllipsoid can find where eyes, spikes and mouths
// meet the surface the Sphere drew; the flat ones are outlines given thickness, with details laid
// just above. Paired parts often come from a loop over s = -1 and 1 that mirrors x. Recolour and
// Deform reach what has been added since the mark, so they must run before parts they should leave
// alone. AddPack02 registers the functions by name.
void Clownfish(MeshBuilder& mb) {
  const Vec3 c(0.05f, 0.22f, 0), r(0.55f, 0.22f, 0.34f);
  const size_t body = mb.Mark();
  mb.Sphere(r, 12, 6, ORANGE, X::T(c));
  // Stripes are two ranges of x, tested where the body already sits. The call comes before the
  // fins are added because they span x -0.3 to 0.2 and would be striped as well.
  mb.Recolour(body, [](Vec3 p, Vec3) -> std::optional<Color> {
    const float x = p.x;
    if ((x > 0.18f && x < 0.3f) || (x > -0.2f && x < -0.06f)) return WHITE;
    return std::nullopt;
  });
  const Outline tail = {{-0.45f, 0}, {-0.78f, 0.3f}, {-0.7f, 0}, {-0.78f, -0.3f}};
  mb.Extrude(tail, 0.1f, DARK_GREY, ORANGE, 0, X::T(0, 0.17f, 0));
  const Outline fin = {{-0.3f, 0.25f}, {0.1f, 0.32f}, {0.2f, 0.3f}, {0.0f, 0.46f}, {-0.2f, 0.42f}};
  mb.Extrude(fin, 0.08f, DARK_GREY, ORANGE, 0, X::T(0, 0.18f, 0));
  mb.Extrude(outline::Transformed(fin, 1, -1), 0.08f, DARK_GREY, ORANGE, 0, X::T(0, 0.18f, 0));
  parts::Spot(mb, OnTop(c, r, 0.4f, 0.08f), 0.07f, WHITE);
  parts::Spot(mb, OnTop(c, r, 0.42f, 0.08f), 0.035f, DARK_GREY, 6, 0.015f);
}

void Starfish(MeshBuilder& mb) {
  const Outline star = outline::Radial(30, [](float a) {
    // w runs from 0 between arms to 1 on them, giving radii from 0.3 to 0.98. It must not go below
    // zero, since pow with the exponent 1.6 has no real result there. Halfway, w = 0.5 gives about
    // 0.52, so the arms are narrower than a plain cosine would make them (0.64).
    const float w = 0.5f + 0.5f * std::cos(5 * (a - engine::PI / 2));
    return 0.3f + 0.68f * std::pow(w, 1.6f);
  });
  mb.Extrude(star, 0.3f, CORAL, CORAL, 0.1f);
  for (int arm = 0; arm < 5; ++arm) {
    const float a = (90 + arm * 72.0f) * engine::DEG2RAD;
    for (int k = 1; k <= 3; ++k) {
      const float d = 0.18f * k + 0.04f;
      mb.Decal(outline::Circle(0.05f - 0.008f * k, 5), PEACH,
               X::T(d * std::cos(a), 0.305f, d * std::sin(a)));
    }
  }
  mb.Decal(outline::Circle(0.08f, 6), PEACH, X::T(0, 0.305f, 0));
}

void Crab(MeshBuilder& mb) {
  const Vec3 c(0, 0.2f, -0.1f), r(0.45f, 0.2f, 0.33f);
  mb.Sphere(r, 8, 5, RED, X::T(c));
  for (int s = -1; s <= 1; s += 2) {
    const float f = static_cast<float>(s);
    mb.Sphere({0.17f, 0.1f, 0.14f}, 6, 3, RED, X::T(f * 0.42f, 0.18f, 0.38f));
    mb.Cylinder(0.08f, 0.0f, 0.22f, 4, RED,
                X::T(f * 0.48f, 0.18f, 0.55f) * X::Ry(f * -20) * X::Rx(90));
    mb.Cylinder(0.06f, 0.0f, 0.18f, 4, RED,
                X::T(f * 0.34f, 0.18f, 0.53f) * X::Ry(f * 20) * X::Rx(90));
    mb.Box({0.08f, 0.08f, 0.28f}, RED, X::T(f * 0.38f, 0.16f, 0.18f) * X::Ry(f * 40));
    for (int k = 0; k < 3; ++k) {
      // The three legs sit further back and turn more as k grows: z -0.05, -0.19 and -0.33 with
      // 10, 25 and 40 degrees, mirrored by f.
      mb.Box({0.4f, 0.06f, 0.06f}, DARK_RED,
             X::T(f * 0.5f, 0.1f, -0.05f - 0.14f * k) * X::Ry(f * (10 + 15.0f * k)));
    }
    mb.Tube({{f * 0.12f, 0.3f, 0.12f}, {f * 0.14f, 0.45f, 0.2f}}, {0.025f}, 4, DARK_RED);
    mb.Sphere({0.06f, 0.06f, 0.06f}, 5, 2, WHITE, X::T(f * 0.14f, 0.47f, 0.21f));
  }
  parts::Smile(mb, OnTop(c, r, 0, 0.12f), 0.1f, 0.03f, DARK_RED);
}

void Octopus(MeshBuilder& mb) {
  const Vec3 c(0, 0.3f, 0.25f), r(0.36f, 0.3f, 0.38f);
  mb.Sphere(r, 10, 6, PURPLE, X::T(c));
  for (int i = 0; i < 6; ++i) {
    // The angles run from 200 to 340 degrees, even about 270, so the arms spread on the side away
    // from the head at z 0.25.
    const float a = (200 + 28.0f * i) * engine::DEG2RAD;
    const Vec3 d(std::cos(a), 0, std::sin(a));
    // A quarter turn from d. Scaled by t squared, it bends the arm sideways slowly at first; at t
    // = 1 the tip is 0.7 out from the base point, 0.15 aside and at y 0.08. As side turns with d,
    // all arms curl the same way round.
    const Vec3 side(-d.z, 0, d.x);
    std::vector<Vec3> path;
    for (int k = 0; k <= 3; ++k) {
      const float t = k / 3.0f;
      path.push_back(Vec3(0, 0.12f, 0.05f) + d * (0.1f + 0.6f * t) + side * (0.15f * t * t) +
                     Vec3(0, -0.04f * t, 0));
    }
    mb.Tube(path, {0.11f, 0.09f, 0.06f, 0.03f}, 4, VIOLET);
  }
  parts::Spot(mb, OnTop(c, r, -0.13f, 0.0f), 0.09f, WHITE);
  parts::Spot(mb, OnTop(c, r, 0.13f, 0.0f), 0.09f, WHITE);
  parts::Spot(mb, OnTop(c, r, -0.13f, -0.02f), 0.045f, BLACK, 6, 0.02f);
  parts::Spot(mb, OnTop(c, r, 0.13f, -0.02f), 0.045f, BLACK, 6, 0.02f);
}

void Jellyfish(MeshBuilder& mb) {
  // The mark covers bell and tentacles, which are modelled upright and then tipped over as one.
  // The eyes are given in final coordinates, so they must stay after the Deform.
  const size_t m = mb.Mark();
  mb.Lathe({{0.5f, 0}, {0.55f, 0.08f}, {0.5f, 0.25f}, {0.36f, 0.42f}, {0.16f, 0.52f}, {0, 0.54f}},
           10, PINK, {}, 0, {HOT_PINK, PINK, PINK, PINK, PINK});
  for (int i = 0; i < 4; ++i) {
    const float x = -0.3f + 0.2f * i;
    // Five points go down from y -0.05 to -0.73; adding i to the phase keeps the four tentacles
    // from waving in step.
    std::vector<Vec3> path;
    for (int k = 0; k <= 4; ++k)
      path.push_back({x + 0.06f * std::sin(k * 1.6f + static_cast<float>(i)), -0.05f - 0.17f * k,
                      0.05f * std::cos(static_cast<float>(k + i))});
    mb.Tube(path, {0.05f, 0.04f, 0.03f, 0.02f}, 4, ROSE);
  }
  mb.Deform(m, [](Vec3 p) { return X::Rx(75).Point(p); });
  parts::Spot(mb, {{-0.15f, 0.5f, 0.22f}, Vec3(0, 1, 0.3f)}, 0.06f, BLACK);
  parts::Spot(mb, {{0.15f, 0.5f, 0.22f}, Vec3(0, 1, 0.3f)}, 0.06f, BLACK);
}

void Turtle(MeshBuilder& mb) {
  const Vec3 c(0, 0.06f, 0), r(0.5f, 0.34f, 0.42f);
  const size_t shell = mb.Mark();
  // The profile is drawn at unit size and stretched by r: its top at 1.0 lands at 0.06 + 0.34 =
  // 0.40.
  mb.Lathe({{0, 0.06f}, {0.95f, 0.06f}, {1.0f, 0.15f}, {0.85f, 0.55f}, {0.5f, 0.88f}, {0, 1.0f}},
           10, GREEN, X::T(c) * X::S(r.x, r.y, r.z));
  mb.Recolour(shell, [](Vec3 p, Vec3 n) -> std::optional<Color> {
    if (n.y < 0.1f) return DARK_GREEN;
    // Numbers the ten 36-degree sectors around the shell. At 50 degrees, 50 / 36 + 10 floors to
    // 11: odd, so dark green on the low ring, while above y 0.3 the added 1 makes it 12 and green.
    // Adding an even 10 leaves the pattern unchanged and the numbers positive.
    const int a = static_cast<int>(std::floor(std::atan2(p.z, p.x) / (engine::PI / 5) + 10));
    const int ring = p.y > 0.3f ? 1 : 0;
    return (a + ring) % 2 ? DARK_GREEN : std::optional<Color>(GREEN);
  });
  mb.Sphere({0.17f, 0.14f, 0.2f}, 8, 4, LIME, X::T(0, 0.14f, 0.55f));
  for (int s = -1; s <= 1; s += 2) {
    const float f = static_cast<float>(s);
    mb.Sphere({0.22f, 0.05f, 0.1f}, 6, 3, LIME, X::T(f * 0.5f, 0.08f, 0.25f) * X::Ry(f * -30));
    mb.Sphere({0.16f, 0.05f, 0.08f}, 6, 3, LIME, X::T(f * 0.42f, 0.08f, -0.3f) * X::Ry(f * 35));
    // The centre and radii repeat those of the head sphere; if they differ, the eyes leave its
    // surface.
    parts::Spot(mb,
                parts::OnEllipsoid({0, 0.14f, 0.55f}, {0.17f, 0.14f, 0.2f}, {f * 0.5f, 0.7f, 0.5f}),
                0.035f, BLACK);
  }
  mb.Cylinder(0.06f, 0.0f, 0.16f, 4, LIME, X::T(0, 0.1f, -0.48f) * X::Rx(-90));
}

void Whale(MeshBuilder& mb) {
  // Seen from the side, lying down: round head, tapering body, tail flukes.
  const Outline body = outline::Smooth({{0.75f, 0.05f},
                                        {0.7f, 0.35f},
                                        {0.45f, 0.5f},
                                        {0.0f, 0.48f},
                                        {-0.4f, 0.3f},
                                        {-0.62f, 0.15f},
                                        {-0.8f, 0.45f},
                                        {-0.9f, 0.4f},
                                        {-0.78f, 0.05f},
                                        {-0.92f, -0.15f},
                                        {-0.85f, -0.2f},
                                        {-0.6f, -0.08f},
                                        {-0.3f, -0.22f},
                                        {0.2f, -0.32f},
                                        {0.6f, -0.22f}},
                                       1);
  mb.Extrude(body, 0.36f, NAVY, BLUE, 0.08f);
  // The clip keeps only a low slice of the ellipse, z -0.3 to -0.08, as the belly; 0.365 puts it
  // just over the 0.36 thick body.
  mb.Decal(outline::ClipZ(outline::Ellipse(0.55f, 0.3f, 14), -0.3f, -0.08f), SKY,
           X::T(0.2f, 0.365f, -0.02f));
  mb.Decal(outline::Circle(0.05f, 6), NAVY, X::T(0.45f, 0.366f, 0.12f));
  for (int i = 0; i < 3; ++i) {
    // Drops fan out at 60, 90 and 120 degrees around a point over the head, and the turn is zero
    // for the middle one.
    const float a = (60 + 30.0f * i) * engine::DEG2RAD;
    mb.Decal(outline::Ellipse(0.05f, 0.09f, 6), ICE,
             X::T(0.3f + 0.22f * std::cos(a), 0.366f, 0.5f + 0.22f * std::sin(a)) *
                 X::Ry(a * engine::RAD2DEG - 90));
  }
}

void Stingray(MeshBuilder& mb) {
  const Outline ray = outline::Smooth({{0, 0.5f},
                                       {0.3f, 0.35f},
                                       {0.75f, 0.05f},
                                       {0.45f, -0.1f},
                                       {0.12f, -0.35f},
                                       {0, -0.38f},
                                       {-0.12f, -0.35f},
                                       {-0.45f, -0.1f},
                                       {-0.75f, 0.05f},
                                       {-0.3f, 0.35f}},
                                      1);
  const size_t m = mb.Mark();
  mb.Extrude(ray, 0.14f, SLATE, INDIGO, 0.05f);
  // Raises the middle by 0.12 and the wing tips, at x 0.75, by only 0.03, so the body arches. The
  // tail is added afterwards and keeps its height of 0.06.
  mb.Deform(m, [](Vec3 p) { return Vec3(p.x, p.y + 0.12f * (1 - std::fabs(p.x)), p.z); });
  mb.Tube({{0, 0.06f, -0.3f}, {0.05f, 0.06f, -0.6f}, {0.15f, 0.06f, -0.85f}}, {0.05f, 0.03f, 0.01f},
          4, SLATE);
  mb.Decal(outline::Circle(0.04f, 5), WHITE, X::T(-0.12f, 0.275f, 0.25f));
  mb.Decal(outline::Circle(0.04f, 5), WHITE, X::T(0.12f, 0.275f, 0.25f));
  for (int i = 0; i < 4; ++i)
    mb.Decal(outline::Circle(0.035f, 5), SKY, X::T(-0.3f + 0.2f * i, 0.24f, -0.05f));
}

void Seahorse(MeshBuilder& mb) {
  std::vector<Vec3> path;
  std::vector<float> radii;
  // Body from the neck down, then the curled tail.
  const Vec2 pts[] = {{0.1f, 0.45f},   {0.18f, 0.25f},   {0.2f, 0.02f},
                      {0.12f, -0.2f},  {0.0f, -0.35f},   {-0.12f, -0.42f},
                      {-0.2f, -0.35f}, {-0.18f, -0.25f}, {-0.1f, -0.24f}};
  // One radius for each of the nine points, and the loop count is fixed at 9, so all three change
  // together. The largest, 0.18, equals the path's height, so the belly just touches y 0.
  const float rs[] = {0.12f, 0.17f, 0.18f, 0.15f, 0.1f, 0.07f, 0.05f, 0.04f, 0.03f};
  for (int i = 0; i < 9; ++i) {
    path.push_back({pts[i].x, 0.18f, pts[i].y});
    radii.push_back(rs[i]);
  }
  mb.Tube(path, radii, 6, GOLD);
  mb.Sphere({0.16f, 0.13f, 0.14f}, 6, 4, GOLD, X::T(0.02f, 0.18f, 0.55f));
  mb.Cylinder(0.06f, 0.04f, 0.3f, 5, GOLD, X::T(-0.2f, 0.16f, 0.5f) * X::Rz(90));
  mb.Extrude({{0.25f, 0.2f}, {0.45f, 0.3f}, {0.42f, 0.0f}, {0.25f, -0.05f}}, 0.06f, AMBER, AMBER, 0,
             X::T(0, 0.18f, 0));
  mb.Extrude({{0.05f, 0.62f}, {0.16f, 0.78f}, {0.2f, 0.6f}}, 0.06f, AMBER, AMBER, 0,
             X::T(0, 0.2f, 0));
  mb.Decal(outline::Circle(0.04f, 6), BLACK, X::T(0.0f, 0.315f, 0.57f));
}

void Pufferfish(MeshBuilder& mb) {
  const Vec3 c(0, 0.4f, 0), r(0.42f, 0.4f, 0.42f);
  mb.Sphere(r, 10, 6, YELLOW, X::T(c));
  for (int i = 0; i < 12; ++i) {
    const float a = i * 30.0f * engine::DEG2RAD;
    // Even spikes point up at 45 degrees and odd ones at 15, so none grow from the lower half.
    const float el = (i % 2 ? 15.0f : 45.0f) * engine::DEG2RAD;
    const Vec3 d(std::cos(a) * std::cos(el), std::sin(el), std::sin(a) * std::cos(el));
    const auto at = parts::OnEllipsoid(c, r, d);
    // The spike is 0.16 long and centred 0.06 out from the skin, which buries its base by 0.02 and
    // shows 0.14.
    mb.Cylinder(0.05f, 0.0f, 0.16f, 4, AMBER, X::Facing(at.pos + at.normal * 0.06f, at.normal));
  }
  for (int s = -1; s <= 1; s += 2) {
    const auto at = parts::OnEllipsoid(c, r, {s * 0.4f, 0.6f, 0.6f});
    mb.Sphere({0.1f, 0.1f, 0.1f}, 6, 3, WHITE, X::T(at.pos));
    // The pupil is placed on the eyeball's own surface, with the eyeball's centre and radius, not
    // on the body.
    parts::Spot(mb, parts::OnEllipsoid(at.pos, {0.1f, 0.1f, 0.1f}, {0, 1, 0.5f}), 0.05f, BLACK);
  }
  mb.Torus(0.06f, 0.03f, 6, 4, AMBER, X::T(0, 0.35f, 0.42f) * X::Rx(90));
}

void Shark(MeshBuilder& mb) {
  const Outline body = outline::Smooth({{0.85f, -0.02f},
                                        {0.6f, 0.16f},
                                        {0.2f, 0.24f},
                                        {0.0f, 0.6f},
                                        {-0.12f, 0.6f},
                                        {-0.15f, 0.24f},
                                        {-0.55f, 0.12f},
                                        {-0.8f, 0.45f},
                                        {-0.88f, 0.42f},
                                        {-0.78f, 0.0f},
                                        {-0.88f, -0.32f},
                                        {-0.8f, -0.32f},
                                        {-0.55f, -0.1f},
                                        {0.0f, -0.2f},
                                        {0.55f, -0.16f}},
                                       1);
  mb.Extrude(body, 0.3f, SLATE, GREY, 0.07f);
  mb.Decal(outline::ClipZ(outline::Ellipse(0.6f, 0.18f, 14), -0.2f, -0.04f), WHITE,
           X::T(0.15f, 0.305f, 0.0f));
  mb.Decal(outline::Circle(0.045f, 6), BLACK, X::T(0.52f, 0.306f, 0.06f));
  // Each tooth is 0.06 wide and steps by 0.06, so they join edge to edge from x 0.56 to 0.80.
  for (int i = 0; i < 4; ++i)
    mb.Decal({{0, 0}, {0.06f, 0}, {0.03f, 0.05f}}, WHITE, X::T(0.56f + 0.06f * i, 0.307f, -0.09f));
  mb.Extrude({{0.1f, -0.12f}, {-0.1f, -0.4f}, {-0.12f, -0.12f}}, 0.06f, SLATE, GREY, 0,
             X::T(0, 0.12f, 0));
}

void Coral(MeshBuilder& mb) {
  mb.Sphere({0.35f, 0.12f, 0.25f}, 6, 3, PEACH, X::T(0, 0.1f, -0.45f));
  const float dirs[5][3] = {{-0.55f, 0.2f, 0.2f},
                            {-0.2f, 0.3f, 0.5f},
                            {0.15f, 0.3f, 0.55f},
                            {0.5f, 0.2f, 0.25f},
                            {0.0f, 0.25f, 0.15f}};
  for (int i = 0; i < 5; ++i) {
    const Vec3 base(0, 0.15f, -0.4f), tip(dirs[i][0], dirs[i][1], dirs[i][2]);
    // The sideways bend grows with the distance of i from 2: -0.16 for the first branch, 0 for the
    // third, 0.16 for the fifth. For the first, the halfway point (-0.275, 0.175, -0.1) becomes
    // (-0.435, 0.225, -0.1).
    const Vec3 mid = (base + tip) * 0.5f + Vec3(0.08f * (i - 2), 0.05f, 0);
    mb.Tube({base, mid, tip}, {0.09f, 0.07f, 0.05f}, 5, i % 2 ? HOT_PINK : CORAL);
    mb.Sphere({0.07f, 0.07f, 0.07f}, 5, 3, PINK, X::T(tip));
  }
  mb.Tube({{-0.2f, 0.2f, 0.18f}, {-0.45f, 0.25f, 0.42f}}, {0.05f, 0.035f}, 5, CORAL);
  mb.Tube({{0.25f, 0.22f, 0.2f}, {0.45f, 0.25f, 0.55f}}, {0.05f, 0.035f}, 5, HOT_PINK);
}

}  // namespace

void AddPack02(Catalogue& c) {
  const std::string p = "Pack02";
  c.Add(p, "clownfish", Clownfish);
  c.Add(p, "starfish", Starfish);
  c.Add(p, "crab", Crab);
  c.Add(p, "octopus", Octopus);
  c.Add(p, "jellyfish", Jellyfish, 1.1f);
  c.Add(p, "turtle", Turtle);
  c.Add(p, "whale", Whale);
  c.Add(p, "stingray", Stingray);
  c.Add(p, "seahorse", Seahorse, 1.1f);
  c.Add(p, "pufferfish", Pufferfish, 1.2f);
  c.Add(p, "shark", Shark);
  c.Add(p, "coral", Coral);
}

}  // namespace modelgen
