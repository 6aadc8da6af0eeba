// Pack 8: garden life.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using parts::OnTop;
using parts::Spot;
using X = Xform;

// Builds the plant upright and lays it down at the end. The order in between matters: the green
// parts come first, then the stripes, then pot and flower, which therefore keep their plain
// colours.
void Cactus(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Capsule(0.2f, 0.75f, 7, GREEN, X::T(0, 0.55f, 0));
  mb.Capsule(0.12f, 0.25f, 5, GREEN, X::T(-0.28f, 0.6f, 0));
  mb.Capsule(0.12f, 0.2f, 5, GREEN, X::T(0.28f, 0.75f, 0));
  mb.Tube({{-0.05f, 0.45f, 0}, {-0.28f, 0.45f, 0}}, {0.1f}, 4, GREEN);
  mb.Tube({{0.05f, 0.6f, 0}, {0.28f, 0.6f, 0}}, {0.1f}, 4, GREEN);
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    // Measures the angle around the stem the face belongs to: the axis is x = -0.28 or 0.28 for
    // the arms and 0 for the trunk. With one axis for everything, the arms would not get stripes
    // of their own. The circle is cut into 45 degree sectors, and the 8 keeps the number positive:
    // 60 degrees gives floor(1.33 + 8) = 9, odd, so dark green.
    const float a = std::atan2(c.z, c.x - (c.x < -0.15f ? -0.28f : (c.x > 0.15f ? 0.28f : 0)));
    return static_cast<int>(std::floor(a / (engine::PI / 4) + 8)) % 2 ? DARK_GREEN
                                                                      : std::optional<Color>();
  });
  mb.Lathe({{0, 0}, {0.28f, 0}, {0.33f, 0.25f}, {0.36f, 0.26f}, {0.36f, 0.32f}, {0, 0.3f}}, 6,
           CORAL);
  mb.Sphere({0.1f, 0.06f, 0.1f}, 6, 3, PINK, X::T(0, 1.17f, 0));
  mb.Deform(m, [](Vec3 p) { return X::Rx(90).Point(p); });
}

// Both marks have the same value. The head is shaped and painted while nothing else has been
// added, and m is used again at the end to move the complete flower.
void Tulip(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  const size_t head = mb.Mark();
  mb.Lathe({{0, 0}, {0.2f, 0.03f}, {0.3f, 0.15f}, {0.3f, 0.32f}, {0.24f, 0.42f}, {0, 0.3f}}, 6,
           RED);
  mb.Deform(head, [](Vec3 p) {
    // Three petal tips rise around the rim.
    const float a = std::atan2(p.z, p.x);
    // Only the rim at y = 0.42 passes the height test; the next ring, at 0.32, stays put. cos(3a)
    // peaks at 0, 120 and 240 degrees, where the rim rises to 0.54. The max stops the rim from
    // sinking between the tips.
    const float lift = p.y > 0.35f ? 0.12f * std::max(std::cos(3 * a), 0.0f) : 0;
    return Vec3(p.x, p.y + lift, p.z);
  });
  // Runs after the tips are raised and picks faces by how far they look upward, which darkens the
  // inside of the cup.
  mb.Recolour(head, [](Vec3, Vec3 n) -> std::optional<Color> {
    return n.y > 0.5f ? std::optional<Color>(DARK_RED) : std::nullopt;
  });
  mb.Cylinder(0.04f, 0.04f, 0.7f, 5, GREEN, X::T(0, -0.35f, 0));
  // Read the transforms from right to left: centre the leaf's thickness of 0.04, stand it up, lean
  // it 35 degrees to one side, then move its base to the lower stem.
  for (int s = -1; s <= 1; s += 2)
    mb.Extrude(parts::LeafOutline(0.55f, 0.18f), 0.04f, GREEN, LIME, 0,
               X::T(0, -0.6f, 0) * X::Rz(s * -35.0f) * X::Rx(-90) * X::T(0, -0.02f, 0));
  // Rx(90) lays the flower down, Ry(-25) turns it on the ground, and the lift of 0.3 matches the
  // widest radius of the head, which would otherwise sink below y = 0.
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.3f, 0) * X::Ry(-25) * X::Rx(90)).Point(p); });
}

void Sunflower(MeshBuilder& mb) {
  // The absolute cosine has 16 peaks in a turn, so 32 points are just enough for a tip and a notch
  // per petal, at radius 0.72 and 0.52. Fewer points would lose petals.
  const Outline petals =
      outline::Radial(32, [](float a) { return 0.52f + 0.2f * std::fabs(std::cos(8 * a)); });
  mb.Extrude(petals, 0.1f, YELLOW, YELLOW, 0, X::T(0.1f, 0.1f, 0.15f));
  mb.Sphere({0.3f, 0.1f, 0.3f}, 10, 3, CHOCOLATE, X::T(0.1f, 0.2f, 0.15f));
  for (int i = 0; i < 5; ++i) {
    const float a = i * 72.0f * engine::DEG2RAD;
    mb.Decal(outline::Circle(0.03f, 4), BROWN,
             X::T(0.1f + 0.15f * std::cos(a), 0.305f, 0.15f + 0.15f * std::sin(a)));
  }
  mb.Cylinder(0.05f, 0.05f, 0.5f, 5, GREEN, X::T(-0.3f, 0.08f, -0.42f) * X::Ry(-45) * X::Rx(90));
  parts::Leaf(mb, {-0.35f, 0.08f, -0.45f}, 0.35f, 0.18f, 200, GREEN);
}

void MapleLeaf(MeshBuilder& mb) {
  const Outline leaf = {{0, 0.95f},      {0.12f, 0.6f},   {0.35f, 0.7f},    {0.3f, 0.45f},
                        {0.72f, 0.6f},   {0.6f, 0.28f},   {0.8f, 0.15f},    {0.42f, -0.05f},
                        {0.5f, -0.25f},  {0.08f, -0.2f},  {0.05f, -0.5f},   {-0.05f, -0.5f},
                        {-0.08f, -0.2f}, {-0.5f, -0.25f}, {-0.42f, -0.05f}, {-0.8f, 0.15f},
                        {-0.6f, 0.28f},  {-0.72f, 0.6f},  {-0.3f, 0.45f},   {-0.35f, 0.7f},
                        {-0.12f, 0.6f}};
  mb.Extrude(leaf, 0.12f, RED, ORANGE, 0.03f, X::Ry(15));
  // From right to left: the shift of 0.25 puts one end of the 0.5 long vein at the origin, Ry(-a)
  // swings it to angle a, the lift sets it 0.005 above the leaf, and Ry(15) repeats the turn given
  // to the leaf. Leaf, veins and stalk must share that last turn.
  for (float a : {90.0f, 30.0f, 150.0f, -30.0f, 210.0f})
    mb.Decal(outline::RoundedRect(0.5f, 0.025f, 0.01f, 1), AMBER,
             X::Ry(15) * X::T(0, 0.125f, 0) * X::Ry(-a) * X::T(0.25f, 0, 0));
  mb.Cylinder(0.03f, 0.03f, 0.35f, 4, DARK_RED, X::Ry(15) * X::T(0, 0.06f, -0.65f) * X::Rx(90));
}

void Acorn(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe(
      {{0, -0.55f}, {0.14f, -0.48f}, {0.3f, -0.3f}, {0.36f, -0.05f}, {0.34f, 0.1f}, {0, 0.12f}}, 10,
      BISCUIT);
  const size_t cap = mb.Mark();
  // The profile starts at radius 0.34, slightly inside the nut at that height, so the open
  // underside of the cap stays hidden.
  mb.Lathe(
      {{0.34f, 0.02f}, {0.4f, 0.06f}, {0.4f, 0.16f}, {0.32f, 0.3f}, {0.14f, 0.36f}, {0, 0.37f}}, 10,
      DARK_BROWN);
  // Works from the cap mark, so the nut keeps its colour. Angle and height are added before
  // rounding, which gives slanting bands: at 90 degrees and y = 0.1 the sum is 2.5 + 1.2 + 20 =
  // 23.7, so 23, odd and brown; at y = 0.2 it is 24 and stays dark.
  mb.Recolour(cap, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float a = std::atan2(c.z, c.x) / (2 * engine::PI) * 10;
    return static_cast<int>(std::floor(a + c.y * 12 + 20)) % 2 ? BROWN : std::optional<Color>();
  });
  mb.Cylinder(0.04f, 0.03f, 0.18f, 5, BROWN, X::T(0.02f, 0.44f, 0) * X::Rz(-15));
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.38f, 0) * X::Ry(25) * X::Rx(80)).Point(p); });
}

void PineCone(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  std::vector<Vec2> profile = {{0, -0.6f}};
  // Each turn adds one row of scales: a wide lower edge, then a point at three quarters of that
  // radius, 80 percent of the way up the row. The next row jumps out again, which makes the step.
  // Row 0 goes from radius 0.23 at y = -0.55 to 0.17 at -0.41, and row 1 starts at 0.32 and
  // -0.375.
  for (int i = 0; i < 6; ++i) {
    const float t = (i + 0.5f) / 6;
    const float r = 0.36f * std::sin(engine::PI * (0.15f + 0.8f * t));
    profile.push_back({r, -0.55f + 1.05f * i / 6});
    profile.push_back({r * 0.75f, -0.55f + 1.05f * (i + 0.8f) / 6});
  }
  profile.push_back({0, 0.55f});
  mb.Lathe(profile, 8, BROWN, {}, 0, {BROWN, DARK_BROWN});
  mb.Cylinder(0.04f, 0.04f, 0.16f, 4, WOOD, X::T(0, 0.62f, 0));
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.36f, 0) * X::Ry(-30) * X::Rx(85)).Point(p); });
}

void Snail(MeshBuilder& mb) {
  // Lying on its side: the spiral of the shell faces up.
  mb.Cylinder(0.42f, 0.4f, 0.36f, 12, PEACH, X::T(-0.05f, 0.18f, 0.12f));
  // Three broken rings stand in for the spiral, with outer radii 0.34, 0.23 and 0.12. Each covers
  // 300 degrees and starts 50 degrees after the last, so the gaps wander round. A fourth ring
  // would get a negative inner radius.
  for (int i = 0; i < 3; ++i) {
    const float r = 0.34f - 0.11f * i;
    mb.Decal(outline::RingSector(r - 0.04f, r, 0 + 50.0f * i, 300 + 50.0f * i, 10), BROWN,
             X::T(-0.05f + 0.03f * i, 0.362f, 0.12f - 0.02f * i));
  }
  // Four path points need four radii here, in the same order, so that the tail is thin and the
  // rest thick.
  mb.Tube({{-0.55f, 0.1f, -0.32f},
           {-0.1f, 0.1f, -0.32f},
           {0.35f, 0.11f, -0.28f},
           {0.55f, 0.14f, -0.1f}},
          {0.05f, 0.13f, 0.14f, 0.13f}, 6, LIME);
  for (int s = -1; s <= 1; s += 2) {
    const Vec3 tip(0.68f + 0.05f * s, 0.15f + 0.03f * s, 0.1f + 0.08f * s);
    mb.Tube({{0.58f, 0.16f, -0.05f}, tip}, {0.03f}, 4, LIME);
    mb.Sphere({0.05f, 0.05f, 0.05f}, 5, 3, BLACK, X::T(tip));
  }
}

void Ladybug(MeshBuilder& mb) {
  const Vec3 c(0, 0.05f, -0.08f), r(0.48f, 0.38f, 0.5f);
  const size_t shell = mb.Mark();
  // The profile is drawn at unit size and scaled by r before it is moved to c. The spots below use
  // the same c and r, so they follow the shell if it is resized.
  mb.Lathe({{0, 0.05f}, {0.98f, 0.05f}, {1.0f, 0.2f}, {0.85f, 0.55f}, {0.55f, 0.85f}, {0, 1.0f}},
           12, RED, X::T(c) * X::S(r.x, r.y, r.z));
  // Blackens upward faces close to x = 0, which draws the line between the wing cases.
  mb.Recolour(shell, [](Vec3 p, Vec3 n) -> std::optional<Color> {
    return std::fabs(p.x) < 0.04f && n.y > 0.2f ? std::optional<Color>(BLACK) : std::nullopt;
  });
  mb.Sphere({0.24f, 0.16f, 0.18f}, 8, 4, BLACK, X::T(0, 0.16f, 0.42f));
  const Vec2 spots[6] = {{-0.22f, 0.12f}, {0.22f, 0.12f},   {-0.3f, -0.18f},
                         {0.3f, -0.18f},  {-0.14f, -0.38f}, {0.14f, -0.38f}};
  for (const Vec2& s : spots) Spot(mb, OnTop(c, r, s.x, s.y), 0.08f, BLACK, 6, 0.01f);
  for (int s = -1; s <= 1; s += 2)
    Spot(mb, parts::OnEllipsoid({0, 0.16f, 0.42f}, {0.24f, 0.16f, 0.18f}, {s * 0.5f, 0.6f, 0.6f}),
         0.05f, WHITE);
}

void Butterfly(MeshBuilder& mb) {
  for (int s = -1; s <= 1; s += 2) {
    const float f = static_cast<float>(s);
    mb.Extrude(outline::Ellipse(0.36f, 0.3f, 12), 0.05f, NAVY, BLUE, 0,
               X::T(f * 0.36f, 0.12f, 0.2f) * X::Ry(f * 20));
    // The hind wings lie 0.02 lower than the front ones, so their upper surfaces do not share a
    // plane where the wings meet. Their spots are lowered by the same amount.
    mb.Extrude(outline::Ellipse(0.24f, 0.2f, 10), 0.05f, NAVY, SKY, 0,
               X::T(f * 0.28f, 0.1f, -0.28f) * X::Ry(f * -25));
    mb.Decal(outline::Circle(0.09f, 6), YELLOW, X::T(f * 0.45f, 0.175f, 0.25f));
    mb.Decal(outline::Circle(0.06f, 6), YELLOW, X::T(f * 0.3f, 0.155f, -0.3f));
    mb.Tube({{f * 0.03f, 0.15f, 0.35f}, {f * 0.12f, 0.15f, 0.55f}, {f * 0.2f, 0.15f, 0.62f}},
            {0.015f}, 3, NAVY);
  }
  mb.Capsule(0.07f, 0.6f, 6, NAVY, X::T(0, 0.15f, 0) * X::Rx(90));
}

void Bee(MeshBuilder& mb) {
  const size_t body = mb.Mark();
  mb.Sphere({0.45f, 0.3f, 0.3f}, 10, 6, YELLOW, X::T(0, 0.3f, 0));
  // Whole faces change colour, so the bands follow the grid of the sphere. The wings must be added
  // later, since they reach into the same range of x and would be striped too.
  mb.Recolour(body, [](Vec3 c, Vec3) -> std::optional<Color> {
    return (c.x > 0.0f && c.x < 0.14f) || (c.x < -0.18f && c.x > -0.3f)
               ? std::optional<Color>(BLACK)
               : std::nullopt;
  });
  mb.Sphere({0.18f, 0.18f, 0.18f}, 8, 4, BLACK, X::T(0.5f, 0.32f, 0));
  // The second radius is 0, which makes a point, and Rz(90) aims it at -x, away from the head.
  mb.Cylinder(0.05f, 0.0f, 0.14f, 4, BLACK, X::T(-0.5f, 0.3f, 0) * X::Rz(90));
  for (int s = -1; s <= 1; s += 2) {
    mb.Extrude(outline::Ellipse(0.14f, 0.24f, 10), 0.03f, ICE, ICE, 0,
               X::T(-0.08f, 0.58f, s * 0.28f) * X::Ry(s * 25.0f));
    Spot(mb, parts::OnEllipsoid({0.5f, 0.32f, 0}, {0.18f, 0.18f, 0.18f}, {0.5f, 0.6f, s * 0.5f}),
         0.045f, WHITE);
  }
}

void WateringCan(MeshBuilder& mb) {
  // On its side so the spout and handle show.
  mb.Cylinder(0.34f, 0.34f, 0.34f, 12, TEAL, X::T(-0.1f, 0.17f, -0.05f));
  mb.Tube({{0.15f, 0.15f, -0.2f}, {0.45f, 0.15f, 0.05f}, {0.62f, 0.15f, 0.25f}},
          {0.07f, 0.06f, 0.05f}, 6, TEAL);
  mb.Cylinder(0.06f, 0.14f, 0.1f, 8, MINT, X::T(0.66f, 0.15f, 0.3f) * X::Ry(-40) * X::Rz(-55));
  mb.Torus(0.24f, 0.05f, 8, 4, TEAL, X::T(-0.2f, 0.17f, 0.32f), 180, 0);
  // The drops step by 0.08 in x and -0.1 in z, so they form a slanting row in front of the spout.
  for (int i = 0; i < 3; ++i)
    mb.Decal(outline::Ellipse(0.035f, 0.055f, 6), SKY,
             X::T(0.78f + 0.08f * i, 0.2f, 0.45f - 0.1f * i) * X::Ry(-40));
  mb.Decal(outline::Circle(0.18f, 10), MINT, X::T(-0.1f, 0.345f, -0.05f));
}

void Caterpillar(MeshBuilder& mb) {
  for (int i = 0; i < 5; ++i) {
    const float t = i / 4.0f;
    // The sine covers three quarters of a wave, so z runs 0, 0.14, 0.11, -0.06, -0.15. The
    // segments are 0.26 apart in x and 0.36 wide, so neighbours overlap and the body has no gaps.
    const Vec3 at(-0.55f + 0.26f * i, 0.2f, 0.15f * std::sin(t * engine::PI * 1.5f));
    mb.Sphere({0.18f, 0.18f, 0.18f}, 6, 4, i % 2 ? LIME : GREEN, X::T(at));
  }
  const Vec3 head(0.55f, 0.24f, -0.05f);
  mb.Sphere({0.22f, 0.22f, 0.22f}, 8, 4, RED, X::T(head));
  // Eyes and feelers are placed relative to head, so moving that one point moves them along.
  for (int s = -1; s <= 1; s += 2) {
    Spot(mb, parts::OnEllipsoid(head, {0.22f, 0.22f, 0.22f}, {0.3f, 0.8f, s * 0.45f}), 0.05f,
         BLACK);
    mb.Tube({head + Vec3(0, 0.15f, s * 0.08f), head + Vec3(0.12f, 0.25f, s * 0.2f)}, {0.02f}, 3,
            BLACK);
  }
}

}  // namespace

// Ladybug alone passes a fourth argument; the other entries leave it out.
void AddPack08(Catalogue& c) {
  const std::string p = "Pack08";
  c.Add(p, "cactus", Cactus);
  c.Add(p, "tulip", Tulip);
  c.Add(p, "sunflower", Sunflower);
  c.Add(p, "maple_leaf", MapleLeaf);
  c.Add(p, "acorn", Acorn);
  c.Add(p, "pine_cone", PineCone);
  c.Add(p, "snail", Snail);
  c.Add(p, "ladybug", Ladybug, 1.1f);
  c.Add(p, "butterfly", Butterfly);
  c.Add(p, "bee", Bee);
  c.Add(p, "watering_can", WateringCan);
  c.Add(p, "caterpillar", Caterpillar);
}

}  // namespace modelgen
