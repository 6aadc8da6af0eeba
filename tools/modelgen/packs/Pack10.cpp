// Pack 10: snacks and meals.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using parts::OnTop;
using X = Xform;

constexpr Color BUN = Color::Hex(0xE08E3C);

// Stacks the layers by height: lower bun 0 to 0.14, patty to 0.26, lettuce from there to 0.31,
// upper bun from 0.3. A change in one thickness means shifting the layers above it.
void Burger(MeshBuilder& mb) {
  mb.Cylinder(0.52f, 0.54f, 0.14f, 12, BUN, X::T(0, 0.07f, 0));
  mb.Cylinder(0.56f, 0.56f, 0.12f, 10, CHOCOLATE, X::T(0, 0.2f, 0));
  // The cosine has ten waves in a turn, so 20 points catch one crest and one trough each, at
  // radius 0.65 and 0.55. Fewer points would flatten the frill.
  const Outline lettuce =
      outline::Radial(20, [](float a) { return 0.6f + 0.05f * std::cos(10 * a); });
  mb.Extrude(lettuce, 0.05f, GREEN, GREEN, 0, X::T(0, 0.26f, 0));
  const Vec3 c(0, 0.3f, 0), r(0.54f, 0.34f, 0.54f);
  mb.Lathe({{0.54f, 0}, {0.56f, 0.08f}, {0.5f, 0.2f}, {0.38f, 0.3f}, {0.2f, 0.34f}, {0, 0.35f}}, 12,
           BUN, X::T(c));
  const Vec2 seeds[7] = {{0, 0.1f},       {-0.2f, 0.2f},    {0.22f, 0.16f}, {-0.28f, -0.08f},
                         {0.25f, -0.12f}, {-0.05f, -0.22f}, {0.05f, 0.3f}};
  // OnTop turns an offset in x and z into a point and a normal on the dome. The seed is moved 0.01
  // along that normal so it does not sink in, and turned 40 degrees further than the one before so
  // the seeds do not line up. The offsets have to stay inside the radius of 0.54.
  for (int i = 0; i < 7; ++i) {
    const auto at = OnTop(c, {0.54f, 0.35f, 0.54f}, seeds[i].x, seeds[i].y);
    mb.Decal(outline::Ellipse(0.025f, 0.045f, 5), WHITE,
             X::Facing(at.pos + at.normal * 0.01f, at.normal, i * 40.0f));
  }
}

void PizzaSlice(MeshBuilder& mb) {
  Outline wedge = {{0, -0.75f}};
  // Adds an arc of radius 1.4 around the tip at (0, -0.75). The angles run from 62 to 118 degrees,
  // symmetric about 90, so the slice points straight down the picture.
  for (int i = 0; i <= 5; ++i) {
    const float a = (62 + 11.2f * i) * engine::DEG2RAD;
    wedge.push_back({1.4f * std::cos(a), -0.75f + 1.4f * std::sin(a)});
  }
  mb.Extrude(wedge, 0.14f, BISCUIT, GOLD, 0.02f);
  std::vector<Vec3> crust;
  // Uses the same six angles as the wedge, so the bends of the crust match the corners of the
  // base. The slightly smaller radius of 1.36 seats the tube on the edge.
  for (int i = 0; i <= 5; ++i) {
    const float a = (62 + 11.2f * i) * engine::DEG2RAD;
    crust.push_back({1.36f * std::cos(a), 0.14f, -0.75f + 1.36f * std::sin(a)});
  }
  mb.Tube(crust, {0.09f}, 5, BISCUIT);
  const Vec2 pep[4] = {{-0.12f, 0.25f}, {0.15f, 0.2f}, {0.0f, -0.1f}, {0.05f, 0.42f}};
  for (const Vec2& p : pep) mb.Cylinder(0.1f, 0.1f, 0.03f, 8, RED, X::T(p.x, 0.155f, p.y));
  mb.Decal(parts::LeafOutline(0.14f, 0.08f), DARK_GREEN, X::T(-0.05f, 0.145f, -0.35f) * X::Ry(30));
  mb.Decal(parts::LeafOutline(0.14f, 0.08f), DARK_GREEN, X::T(0.12f, 0.145f, 0.05f) * X::Ry(-60));
}

void HotDog(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The scale is applied first, while the capsule still stands upright, and narrows each half to
  // 0.9 across the bun. Rz(90) then lays it along x.
  for (int s = -1; s <= 1; s += 2)
    mb.Capsule(0.17f, 0.8f, 6, BISCUIT, X::T(0, 0.15f, s * 0.16f) * X::Rz(90) * X::S(1, 1, 0.9f));
  mb.Capsule(0.14f, 1.0f, 6, CORAL, X::T(0, 0.24f, 0) * X::Rz(90));
  // Outlines a strip: nine points out along one edge, then nine back along the other, 0.035
  // further in z. The second loop has to run backwards, or the outline would cross itself.
  Outline zigzag;
  for (int i = 0; i <= 8; ++i) zigzag.push_back({-0.45f + 0.11f * i, (i % 2) ? 0.05f : -0.05f});
  for (int i = 8; i >= 0; --i)
    zigzag.push_back({-0.45f + 0.11f * i, ((i % 2) ? 0.05f : -0.05f) + 0.035f});
  mb.Decal(zigzag, YELLOW, X::T(0, 0.385f, -0.015f));
  mb.Deform(m, [](Vec3 p) { return X::Ry(25).Point(p); });
}

void Fries(MeshBuilder& mb) {
  // The carton lies on its back, fries fanning out up the screen.
  const Color fry[2] = {YELLOW, GOLD};
  for (int i = 0; i < 7; ++i) {
    const float a = (-30 + 10.0f * i) * engine::DEG2RAD;
    // Lengths repeat as 0.55, 0.65 and 0.75, which makes the top edge uneven.
    const float len = 0.55f + 0.1f * (i % 3);
    mb.Box({0.09f, 0.09f, len}, fry[i % 2],
           X::T(0.5f * std::sin(a) * 0.3f, 0.22f + 0.02f * (i % 2), 0.1f + len / 2 - 0.1f) *
               X::Ry(-a * engine::RAD2DEG));
  }
  // The carton reaches up to z = 0.15, so the lower ends of the fries, near z = 0, are hidden
  // inside it.
  mb.Extrude({{-0.42f, 0.15f}, {0.42f, 0.15f}, {0.3f, -0.6f}, {-0.3f, -0.6f}}, 0.34f, RED, RED,
             0.04f, X::T(0, 0.05f, 0));
  // The carton's face is at 0.05 + 0.34 = 0.39; the badge lies at 0.395 and the star at 0.4, so
  // that each layer covers the one beneath.
  mb.Decal(outline::Circle(0.1f, 8), WHITE, X::T(0, 0.395f, -0.22f));
  mb.Decal(outline::Star(5, 0.07f, 0.03f), RED, X::T(0, 0.4f, -0.22f));
}

void Taco(MeshBuilder& mb) {
  // Folded shell on its side: a half disc with the filling along the top edge.
  Outline shell;
  // Angles from PI to 2 PI trace the lower half of a circle, from (-0.7, 0) through (0, -0.7) to
  // (0.7, 0). Closing the outline gives the straight edge, which the shift moves to z = 0.35. The
  // filling, at z = 0.42, sticks out beyond it.
  for (int i = 0; i <= 10; ++i) {
    const float a = engine::PI * (1 + i / 10.0f);
    shell.push_back({0.7f * std::cos(a), 0.7f * std::sin(a)});
  }
  for (int i = 0; i < 6; ++i) {
    const float x = -0.5f + 0.2f * i;
    mb.Sphere({0.15f, 0.14f, 0.14f}, 5, 3, i % 2 ? GREEN : BROWN, X::T(x, 0.2f, 0.42f));
  }
  mb.Extrude(shell, 0.4f, GOLD, GOLD, 0.05f, X::T(0, 0, 0.35f));
  for (int i = 0; i < 3; ++i)
    mb.Cylinder(0.07f, 0.07f, 0.04f, 6, RED, X::T(-0.3f + 0.3f * i, 0.36f, 0.45f));
}

void SushiRoll(MeshBuilder& mb) {
  // The three discs end at y = 0.4, 0.42 and 0.445. Each smaller one rises a little above the one
  // around it, which is what makes the rings visible.
  mb.Cylinder(0.45f, 0.45f, 0.4f, 12, BLACK, X::T(0.1f, 0.2f, 0.05f));
  mb.Cylinder(0.38f, 0.38f, 0.02f, 12, WHITE, X::T(0.1f, 0.41f, 0.05f));
  mb.Cylinder(0.16f, 0.16f, 0.03f, 8, ORANGE, X::T(0.1f, 0.43f, 0.05f));
  for (int i = 0; i < 2; ++i)
    mb.Cylinder(0.025f, 0.035f, 1.3f, 5, WOOD,
                X::T(-0.35f + 0.1f * i, 0.05f, -0.05f) * X::Ry(-30 + 6.0f * i) * X::Rx(90));
}

void FriedEgg(MeshBuilder& mb) {
  const Outline white = outline::CircleUnion(
      {{-0.25f, 0.05f, 0.42f}, {0.25f, -0.05f, 0.4f}, {0.05f, 0.25f, 0.38f}, {0.0f, -0.28f, 0.36f}},
      26);
  mb.Extrude(white, 0.08f, CREAM, WHITE, 0.03f);
  // The yolk is centred on the top of the white, at y = 0.08, so its upper half forms the dome.
  // The highlight repeats its centre and radii and must change with it.
  mb.Sphere({0.24f, 0.16f, 0.24f}, 10, 4, AMBER, X::T(0.02f, 0.08f, 0.02f));
  parts::Spot(mb,
              parts::OnEllipsoid({0.02f, 0.08f, 0.02f}, {0.24f, 0.16f, 0.24f}, {-0.4f, 1, 0.3f}),
              0.05f, LEMON, 6, 0.005f);
}

void Cheese(MeshBuilder& mb) {
  // A wedge lying on its long side: the sloped rind faces up.
  mb.Extrude(outline::Subdivide({{-0.6f, 0}, {0.6f, 0}, {0.6f, 0.55f}}, 4), 0.8f, GOLD, LEMON,
             0.03f, X::T(0, 0, 0.4f) * X::Rx(-90));
  const Vec3 holes[5] = {{-0.2f, 0, 0.15f},
                         {0.25f, 0, -0.2f},
                         {0.35f, 0, 0.2f},
                         {-0.05f, 0, -0.25f},
                         {0.45f, 0, 0.0f}};
  // The rind rises 0.55 over a length of 1.2, so its direction is (1.2, 0.55) and (-0.55, 1.2) is
  // at right angles to it, pointing up.
  const Vec3 slope = Vec3(-0.55f, 1.2f, 0).Normalized();
  for (int i = 0; i < 5; ++i) {
    const float x = holes[i].x;
    // The height follows from x along the slope, plus 0.01 of clearance: at x = -0.2 it is 0.55 *
    // 0.4 / 1.2 + 0.01 = 0.19. If the triangle above changes, these numbers and the normal must
    // follow.
    const Vec3 at(x, 0.55f * (x + 0.6f) / 1.2f + 0.01f, holes[i].z);
    mb.Decal(outline::Circle(0.07f - 0.01f * (i % 2), 7), AMBER, X::Facing(at, slope));
  }
  mb.Decal(outline::Circle(0.06f, 7), AMBER, X::Facing({0.61f, 0.25f, 0.1f}, {1, 0, 0}));
}

void Croissant(MeshBuilder& mb) {
  const int n = 5;
  for (int i = 0; i < n; ++i) {
    // t runs from -0.5 to 0.5, which spreads the segments from 25 to 155 degrees. The radius
    // shrinks with the distance from the middle, from 0.28 at t = 0 to 0.28 - 0.084 = 0.196 at
    // both ends.
    const float t = (i - (n - 1) / 2.0f) / (n - 1);
    const float a = (90 + 130.0f * t) * engine::DEG2RAD;
    const float r = 0.28f - 0.14f * std::fabs(t) * 2 * 0.6f;
    mb.Sphere(
        {r * 1.1f, r * 0.9f, r}, 8, 4, i % 2 ? AMBER : BISCUIT,
        X::T(0.55f * std::cos(a), 0.22f, 0.55f * std::sin(a) - 0.3f) * X::Ry(-a * engine::RAD2DEG));
  }
  for (int s = -1; s <= 1; s += 2) {
    const float a = (90 + 85.0f * s) * engine::DEG2RAD;
    mb.Cylinder(0.1f, 0.02f, 0.25f, 6, BROWN,
                X::T(0.62f * std::cos(a), 0.16f, 0.62f * std::sin(a) - 0.38f) * X::Rx(90) *
                    X::Rz(s * 20.0f));
  }
}

void Pretzel(MeshBuilder& mb) {
  // One rope: up through the middle, round the right lobe and the bottom, round the left
  // lobe, back down through the middle; the two passes cross at different heights.
  const Vec2 pts[] = {{-0.32f, -0.36f}, {-0.15f, -0.14f}, {0.05f, 0.06f},  {0.2f, 0.27f},
                      {0.38f, 0.46f},   {0.58f, 0.44f},   {0.68f, 0.18f},  {0.62f, -0.16f},
                      {0.4f, -0.45f},   {0.0f, -0.56f},   {-0.4f, -0.45f}, {-0.62f, -0.16f},
                      {-0.68f, 0.18f},  {-0.58f, 0.44f},  {-0.38f, 0.46f}, {-0.2f, 0.27f},
                      {-0.05f, 0.06f},  {0.15f, -0.14f},  {0.32f, -0.36f}};
  std::vector<Vec3> path;
  for (int i = 0; i < 19; ++i) {
    // Raises points 1 and 2, on the first pass through the middle, from 0.12 to 0.22. Points 16
    // and 17, on the way back, stay low, so the rope passes over itself. The indices depend on the
    // order of pts, and the loop bound of 19 on its length.
    const float lift = (i == 2 || i == 1) ? 0.1f : 0.0f;
    path.push_back({pts[i].x, 0.12f + lift, pts[i].y});
  }
  mb.Tube(path, {0.1f}, 6, BROWN);
  const Vec2 salt[6] = {{-0.5f, 0.3f},   {0.5f, 0.3f},   {-0.45f, -0.35f},
                        {0.45f, -0.35f}, {0.0f, -0.56f}, {0.1f, -0.04f}};
  // The rope's top is 0.12 + 0.1 = 0.22, so the grains lie at 0.23. The last one, near the
  // crossing, is 0.1 higher to match the lift.
  for (int i = 0; i < 6; ++i)
    mb.Decal(outline::RoundedRect(0.05f, 0.035f, 0.005f, 1), WHITE,
             X::T(salt[i].x, i == 5 ? 0.33f : 0.23f, salt[i].y) * X::Ry(i * 30.0f));
}

void Drumstick(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0, -0.55f},
            {0.2f, -0.5f},
            {0.32f, -0.3f},
            {0.33f, -0.05f},
            {0.22f, 0.12f},
            {0.1f, 0.2f},
            {0, 0.22f}},
           10, AMBER);
  // Browns one side of the meat only. It has to run before the bone is added and before the leg is
  // laid down, because it tests upright coordinates.
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    return c.x > 0.1f && c.z > 0.05f ? std::optional<Color>(BROWN) : std::nullopt;
  });
  mb.Cylinder(0.06f, 0.06f, 0.35f, 6, WHITE, X::T(0, 0.35f, 0));
  for (int s = -1; s <= 1; s += 2)
    mb.Sphere({0.08f, 0.08f, 0.08f}, 6, 3, WHITE, X::T(s * 0.06f, 0.55f, 0));
  // The lift of 0.33 equals the largest radius of the meat, so the leg rests on y = 0 once it lies
  // flat.
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.33f, 0) * X::Ry(-40) * X::Rx(90)).Point(p); });
}

void Teapot(MeshBuilder& mb) {
  mb.Lathe({{0, 0},
            {0.34f, 0},
            {0.45f, 0.12f},
            {0.48f, 0.3f},
            {0.42f, 0.48f},
            {0.26f, 0.58f},
            {0, 0.6f}},
           12, LAVENDER);
  mb.Lathe({{0.2f, 0}, {0.22f, 0.03f}, {0.1f, 0.08f}, {0.04f, 0.1f}, {0, 0.16f}}, 8, VIOLET,
           X::T(0, 0.58f, 0));
  mb.Tube({{0.4f, 0.2f, 0}, {0.6f, 0.32f, 0}, {0.72f, 0.48f, 0}}, {0.09f, 0.06f, 0.05f}, 5,
          LAVENDER);
  // Rx(90) stands the ring up. An arc of 200 degrees that starts at 80 is centred on 180, so it
  // bulges towards -x, away from the pot and opposite the spout.
  mb.Torus(0.2f, 0.05f, 8, 4, VIOLET, X::T(-0.46f, 0.3f, 0) * X::Rx(90), 200, 80);
  for (int i = 0; i < 5; ++i) {
    const float a = (i * 72.0f + 20) * engine::DEG2RAD;
    const Vec3 n(std::cos(a) * 0.7f, 0.7f, std::sin(a) * 0.7f);
    parts::Spot(mb, {{0.34f * std::cos(a), 0.47f, 0.34f * std::sin(a)}, n}, 0.05f, WHITE, 6, 0.02f);
  }
}

}  // namespace

// Burger and fries pass a fourth argument; the other entries leave it out.
void AddPack10(Catalogue& c) {
  const std::string p = "Pack10";
  c.Add(p, "burger", Burger, 1.2f);
  c.Add(p, "pizza_slice", PizzaSlice);
  c.Add(p, "hot_dog", HotDog);
  c.Add(p, "fries", Fries, 1.15f);
  c.Add(p, "taco", Taco);
  c.Add(p, "sushi_roll", SushiRoll);
  c.Add(p, "fried_egg", FriedEgg);
  c.Add(p, "cheese", Cheese);
  c.Add(p, "croissant", Croissant);
  c.Add(p, "pretzel", Pretzel);
  c.Add(p, "drumstick", Drumstick);
  c.Add(p, "teapot", Teapot);
}

}  // namespace modelgen
