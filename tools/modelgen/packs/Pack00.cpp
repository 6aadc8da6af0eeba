// The base pack: fruit, sweets, toys and everyday things.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using parts::OnEllipsoid;
using X = Xform;

// Profile points are radius and height pairs, running from the dimple underneath to the dimple on
// top. Both ends sit at radius 0, so the turned surface closes on its axis and leaves no hole.
void Apple(MeshBuilder& mb) {
  mb.Lathe({{0, 0.12f},
            {0.25f, 0.02f},
            {0.45f, 0.08f},
            {0.56f, 0.3f},
            {0.57f, 0.52f},
            {0.5f, 0.72f},
            {0.33f, 0.84f},
            {0.14f, 0.8f},
            {0, 0.72f}},
           10, RED);
  // The stalk starts at height 0.7, just under the dimple's 0.72, so its open end is buried in the
  // fruit.
  mb.Tube({{0, 0.7f, 0}, {0.02f, 0.88f, 0.01f}, {0.07f, 1.0f, 0.03f}}, {0.04f}, 5, BROWN);
  parts::Leaf(mb, {0.04f, 0.86f, 0.02f}, 0.42f, 0.2f, 30, GREEN, 20);
}

void Star(MeshBuilder& mb) {
  mb.Extrude(outline::Star(5, 1.0f, 0.45f), 0.5f, GOLD, YELLOW, 0.1f);
  // Extruded shapes rise from y = 0, so an offset equal to the first star's thickness of 0.5
  // stacks the small star on its face. Change the two numbers together.
  mb.Extrude(outline::Star(5, 0.55f, 0.25f), 0.08f, ORANGE, ORANGE, 0, X::T(0, 0.5f, 0));
}

void Heart(MeshBuilder& mb) {
  mb.Extrude(outline::Heart(2.0f, 24), 0.55f, DARK_RED, RED, 0.12f);
  // At y = 0.56 the highlight hovers 0.01 over the 0.55 thick heart. Decals in this pack get such
  // a small lift because two surfaces in one plane would flicker against each other.
  mb.Decal(outline::Ellipse(0.16f, 0.1f, 8), ROSE, X::T(-0.42f, 0.56f, 0.28f) * X::Ry(35));
}

void Donut(MeshBuilder& mb) {
  // The mark is taken before the torus and the recolouring is done before the sprinkles exist, so
  // the icing rule sees the ring alone and the sprinkles keep their own colours.
  const size_t m = mb.Mark();
  mb.Torus(0.62f, 0.3f, 14, 8, BISCUIT);
  mb.Recolour(m, [](Vec3, Vec3 n) -> std::optional<Color> {
    // Faces whose normal leans upwards become icing. Returning nullopt leaves the BISCUIT given to
    // the torus.
    if (n.y > 0.25f) return PINK;
    return std::nullopt;
  });
  const Color sprinkles[] = {WHITE, SKY};
  for (int i = 0; i < 10; ++i) {
    // The uneven 11 degree nudge breaks up the regular 36 degree spacing: i = 0, 1, 2, 3 gives 0,
    // 47, 94 and 108 degrees.
    const float u = i * 36.0f + 11.0f * (i % 3);
    // This is the angle around the tube, where 90 is its highest line. Even sprinkles sit towards
    // the outer side at 55 and odd ones just inside the crest at 95, so the white and sky ones
    // each keep to their own ring.
    const float v = (i % 2 == 0 ? 55.0f : 95.0f) * engine::DEG2RAD;
    const float ur = u * engine::DEG2RAD;
    // The radii 0.62 and 0.3 must match the torus above. For v = 55 degrees the sprinkle lands
    // 0.79 from the axis at height 0.27, including the 0.02 that lifts it clear of the flat
    // facets.
    const float r = 0.62f + 0.3f * std::cos(v);
    const Vec3 pos(r * std::cos(ur), 0.3f * std::sin(v) + 0.02f, r * std::sin(ur));
    // The torus normal at (u, v), already of unit length. It tilts each sprinkle to lie along the
    // icing.
    const Vec3 n(std::cos(v) * std::cos(ur), std::sin(v), std::cos(v) * std::sin(ur));
    mb.Decal(outline::RoundedRect(0.16f, 0.05f, 0.02f, 1), sprinkles[i % 2],
             X::Facing(pos, n, u * 1.7f));
  }
}

void BeachBall(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.6f, 0.6f, 0.6f}, 12, 6, WHITE);
  mb.Recolour(m, [](Vec3 c, Vec3 n) -> std::optional<Color> {
    // The white cap has to be tested first, since the sector rule below would otherwise carry the
    // coloured wedges right up to the pole.
    if (n.y > 0.85f) return WHITE;
    // Adding PI moves the atan2 range from -PI..PI to 0..2 PI, so the sector index cannot be
    // negative.
    const float a = std::atan2(c.z, c.x) + engine::PI;
    // The final % 6 matters when atan2 returns exactly PI: the quotient is then 6, one past the
    // end of the colour table, and it folds back to 0. A point straight along +z gives 4.5, so
    // sector 4, YELLOW.
    const int sector = static_cast<int>(a / (2 * engine::PI) * 6) % 6;
    const Color colours[6] = {RED, WHITE, BLUE, WHITE, YELLOW, WHITE};
    return colours[sector];
  });
}

void Dice(MeshBuilder& mb) {
  // Shifting the unit-high block down by 0.5 centres it on the origin, so its faces lie at 0.5
  // along each axis and the pips at 0.505 stand just proud of them.
  mb.Extrude(outline::RoundedRect(1, 1, 0.18f, 2), 1.0f, WHITE, WHITE, 0.1f, X::T(0, -0.5f, 0));
  const float pip = 0.09f;
  // Five on top.
  const Vec2 five[5] = {{0, 0}, {-0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f}};
  for (const Vec2& p : five) mb.Decal(outline::Circle(pip, 6), BLACK, X::T(p.x, 0.505f, p.y));
  // Two on the front (-z), three on the right (+x).
  const Vec2 two[2] = {{-0.22f, 0.22f}, {0.22f, -0.22f}};
  for (const Vec2& p : two)
    mb.Decal(outline::Circle(pip, 6), BLACK, X::Facing({p.x, p.y, -0.505f}, {0, 0, -1}));
  // On the right face the first coordinate of each pip runs along z and the second along y, which
  // is why p.y and p.x change places in the position below.
  const Vec2 three[3] = {{-0.25f, -0.25f}, {0, 0}, {0.25f, 0.25f}};
  for (const Vec2& p : three)
    mb.Decal(outline::Circle(pip, 6), BLACK, X::Facing({0.505f, p.y, p.x}, {1, 0, 0}));
}

void Mushroom(MeshBuilder& mb) {
  // Stem, cap and spots are built upright under one mark, so that the single tilt at the end turns
  // them as one piece.
  const size_t m = mb.Mark();
  mb.Cylinder(0.2f, 0.17f, 0.55f, 8, CREAM, X::T(0, 0.27f, 0));
  // The cap's profile starts at radius 0.12 and height 0.5, inside the stem, which reaches about
  // 0.545. The stem therefore plugs the opening left in the underside.
  mb.Lathe(
      {{0.12f, 0.5f}, {0.62f, 0.46f}, {0.6f, 0.62f}, {0.48f, 0.8f}, {0.26f, 0.92f}, {0, 0.95f}}, 12,
      RED);
  // Directions are given for the upright mushroom and favour -x, because the -70 degree tilt
  // brings that side up. The last one, (-0.95, 0.25, 0), ends up at about (-0.09, 0.98, 0), almost
  // straight up.
  const Vec3 dirs[6] = {{-0.3f, 1, 0},       {-0.8f, 0.55f, 0.45f}, {-0.8f, 0.55f, -0.45f},
                        {-0.2f, 0.6f, 0.8f}, {-0.2f, 0.6f, -0.8f},  {-0.95f, 0.25f, 0}};
  // The ellipsoid stands in for the lathed cap: centre 0.5 plus radius 0.44 tops out at 0.94,
  // close to the cap's 0.95. Reshaping the cap means refitting these radii, or the spots will sink
  // or float.
  for (const Vec3& d : dirs)
    parts::Spot(mb, OnEllipsoid({0, 0.5f, 0}, {0.6f, 0.44f, 0.6f}, d), 0.09f, WHITE, 6, 0.02f);
  // Lying on its side, cap to the right, so the stem shows from above.
  mb.Deform(m, [](Vec3 p) { return X::Rz(-70).Point(p); });
}

void CandyCane(MeshBuilder& mb) {
  std::vector<Vec3> path;
  // Six points make the straight stick, from z = -0.9 to 0.2, where the bend takes over.
  for (int i = 0; i <= 5; ++i) path.push_back({0, 0, -0.9f + 0.22f * i});
  // The half circle has its centre at (0.32, 0.2). Counting starts at 1 because i = 0 would repeat
  // the stick's last point, (0, 0.2), and put a segment of no length into the tube.
  for (int i = 1; i <= 7; ++i) {
    const float a = engine::PI * i / 7;
    path.push_back({0.32f - 0.32f * std::cos(a), 0, 0.2f + 0.32f * std::sin(a)});
  }
  // The bend finishes at (0.64, 0.2), and this last point turns it into a short straight tip
  // pointing back down.
  path.push_back({0.64f, 0, 0.05f});
  mb.Tube(path, {0.13f}, 6, WHITE, {}, {RED, WHITE});
}

void Banana(MeshBuilder& mb) {
  std::vector<Vec3> path;
  // One radius for each of the nine path points. The nine points make eight segments, which is why
  // the colour list below has eight entries; all three have to change together.
  const std::vector<float> radii = {0.05f, 0.13f, 0.18f, 0.2f, 0.21f, 0.2f, 0.18f, 0.13f, 0.06f};
  for (int i = 0; i < 9; ++i) {
    // The path sweeps the lower part of a circle from 200 to 340 degrees, so the middle point (270
    // degrees) is the lowest, at z = -0.9, and both ends curl up.
    const float a = (200 + 140.0f * i / 8) * engine::DEG2RAD;
    path.push_back({0.9f * std::cos(a), 0, 0.9f * std::sin(a)});
  }
  mb.Tube(path, radii, 6, YELLOW, {},
          {BROWN, YELLOW, YELLOW, YELLOW, YELLOW, YELLOW, YELLOW, BROWN});
  // The stalk grows from the last path point, so it stays attached if the curve is altered.
  mb.Tube({path.back(), path.back() + Vec3(0.1f, 0, 0.08f)}, {0.05f}, 5, BROWN);
}

void Moon(MeshBuilder& mb) {
  const Outline moon = outline::Crescent(1.0f, 0.5f, 0.85f, 12);
  // The craters below lie at 0.46, which follows from this thickness of 0.45.
  mb.Extrude(moon, 0.45f, GOLD, LEMON, 0.08f);
  mb.Decal(outline::Circle(0.1f, 6), GOLD, X::T(-0.7f, 0.46f, 0.2f));
  mb.Decal(outline::Circle(0.07f, 6), GOLD, X::T(-0.62f, 0.46f, -0.3f));
  mb.Decal(outline::Circle(0.06f, 6), GOLD, X::T(-0.3f, 0.46f, 0.72f));
}

void Cherries(MeshBuilder& mb) {
  // Both stalks run to the same top point, which is what joins the pair; the leaf is anchored
  // there too.
  const Vec3 a(-0.38f, 0.3f, -0.35f), b(0.34f, 0.3f, -0.42f), top(0.1f, 0.32f, 0.7f);
  mb.Sphere({0.33f, 0.3f, 0.33f}, 8, 6, RED, X::T(a));
  mb.Sphere({0.33f, 0.3f, 0.33f}, 8, 6, RED, X::T(b));
  // The stalk's first point is offset by (0, 0.15, 0.2), which is still inside the cherry's radii
  // of 0.33 and 0.3, so no gap shows where it enters.
  mb.Tube({a + Vec3(0, 0.15f, 0.2f), Vec3(-0.2f, 0.42f, 0.2f), top}, {0.04f}, 4, DARK_GREEN);
  mb.Tube({b + Vec3(0, 0.15f, 0.2f), Vec3(0.3f, 0.42f, 0.25f), top}, {0.04f}, 4, DARK_GREEN);
  parts::Leaf(mb, top, 0.5f, 0.22f, 10, GREEN, 0);
  // Centre and radii repeat those of the spheres so that the highlights land on the skin, and the
  // same direction on both makes them look lit from one side.
  parts::Spot(mb, OnEllipsoid(a, {0.33f, 0.3f, 0.33f}, {-0.4f, 1, -0.3f}), 0.06f, PINK);
  parts::Spot(mb, OnEllipsoid(b, {0.33f, 0.3f, 0.33f}, {-0.4f, 1, -0.3f}), 0.06f, PINK);
}

void RubberDuck(MeshBuilder& mb) {
  // Centre height equals the vertical radius, 0.38, so the body rests on y = 0.
  mb.Sphere({0.62f, 0.38f, 0.45f}, 10, 6, YELLOW, X::T(-0.1f, 0.38f, 0));
  // The cone's point is its second radius, 0. Rz(35) leans it towards -x, away from the beak, to
  // make the tail.
  mb.Cylinder(0.16f, 0.0f, 0.3f, 6, YELLOW, X::T(-0.72f, 0.62f, 0) * X::Rz(35));
  mb.Sphere({0.3f, 0.3f, 0.3f}, 8, 5, YELLOW, X::T(0.32f, 0.85f, 0));
  mb.Sphere({0.2f, 0.06f, 0.16f}, 6, 3, ORANGE, X::T(0.66f, 0.8f, 0));
  // Copies of the head sphere's centre and radii for placing the eyes. Move or resize the head and
  // these must follow.
  const Vec3 head(0.32f, 0.85f, 0), hr(0.3f, 0.3f, 0.3f);
  parts::Spot(mb, OnEllipsoid(head, hr, {0.5f, 0.8f, 0.45f}), 0.055f, BLACK);
  parts::Spot(mb, OnEllipsoid(head, hr, {0.5f, 0.8f, -0.45f}), 0.055f, BLACK);
  // A wing on each side.
  mb.Sphere({0.3f, 0.12f, 0.1f}, 6, 3, GOLD, X::T(-0.15f, 0.45f, 0.42f) * X::Ry(-10));
  mb.Sphere({0.3f, 0.12f, 0.1f}, 6, 3, GOLD, X::T(-0.15f, 0.45f, -0.42f) * X::Ry(10));
}

void Orange(MeshBuilder& mb) {
  // The vertical radius also serves as the centre height, which rests the fruit on y = 0 and puts
  // its top at 1.1, where the leaves are attached.
  const Vec3 r(0.6f, 0.55f, 0.6f);
  mb.Sphere(r, 10, 7, ORANGE, X::T(0, 0.55f, 0));
  parts::Spot(mb, OnEllipsoid({0, 0.55f, 0}, r, {0, 1, 0}), 0.07f, DARK_GREEN, 5);
  parts::Leaf(mb, {0.03f, 1.1f, 0}, 0.5f, 0.26f, 20, GREEN, 15);
  parts::Leaf(mb, {-0.03f, 1.1f, 0}, 0.42f, 0.22f, 150, DARK_GREEN, 15);
  for (int i = 0; i < 5; ++i) {
    const float a = i * 72.0f * engine::DEG2RAD;
    parts::Spot(mb, OnEllipsoid({0, 0.55f, 0}, r, {std::cos(a), 0.55f, std::sin(a)}), 0.05f, PEACH,
                5);
  }
}

void Pear(MeshBuilder& mb) {
  // The stalk and leaf come after this mark and before the turns, so they are placed against the
  // upright pear and move with it.
  const size_t m = mb.Mark();
  mb.Lathe({{0, 0},
            {0.3f, 0.03f},
            {0.45f, 0.15f},
            {0.48f, 0.33f},
            {0.4f, 0.52f},
            {0.28f, 0.67f},
            {0.23f, 0.82f},
            {0.15f, 0.96f},
            {0, 1.0f}},
           10, LIME);
  mb.Tube({{0, 0.95f, 0}, {0.02f, 1.1f, 0}, {0.08f, 1.2f, 0}}, {0.04f}, 5, BROWN);
  parts::Leaf(mb, {0.05f, 1.12f, 0}, 0.34f, 0.16f, 0, GREEN, 50);
  // On its side, stalk up the screen.
  mb.Deform(m, [](Vec3 p) { return X::Rx(90).Point(p); });
  // The order of the two turns counts. Once the pear is lying down, this swings it to a slant;
  // done first, it would merely spin the pear about its own axis.
  mb.Deform(m, [](Vec3 p) { return X::Ry(-20).Point(p); });
  // Added after the turns, so this position is in the final pose: y = 0.5 is just over the lying
  // pear, whose largest radius is 0.48.
  parts::Spot(mb, {{-0.12f, 0.5f, 0.25f}, {0, 1, 0}}, 0.07f, LIGHT_GREEN);
}

void Lemon(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The profile mirrors itself about height 0, so the lemon stays centred on the origin when it is
  // turned.
  mb.Lathe({{0, -0.72f},
            {0.1f, -0.64f},
            {0.36f, -0.42f},
            {0.45f, -0.14f},
            {0.45f, 0.14f},
            {0.36f, 0.42f},
            {0.1f, 0.64f},
            {0, 0.72f}},
           10, YELLOW);
  // The inner call runs first: Rz(-90) lays the long axis along x, then Ry(15) slants it. The leaf
  // below is placed afterwards, in final coordinates.
  mb.Deform(m, [](Vec3 p) { return X::Ry(15).Point(X::Rz(-90).Point(p)); });
  parts::Leaf(mb, {0.62f, 0.3f, 0.2f}, 0.45f, 0.22f, 60, GREEN, 10);
}

void Strawberry(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  const std::vector<Vec2> profile = {{0, 0},         {0.2f, 0.15f},  {0.38f, 0.42f}, {0.46f, 0.68f},
                                     {0.42f, 0.86f}, {0.26f, 0.97f}, {0, 1.0f}};
  mb.Lathe(profile, 9, RED);
  // Seeds on the side that ends up facing up.
  for (int row = 0; row < 3; ++row) {
    // Rows lie at heights 0.25, 0.43 and 0.61 of the upright berry, leaving the shoulder near the
    // crown bare.
    const float y = 0.25f + row * 0.18f;
    const float r = row == 0 ? 0.3f : (row == 3 ? 0.44f : 0.42f);
    for (int k = 0; k < 4; ++k) {
      // Angles from 200 to 357 degrees keep the seeds on the -z half, which Rx(90) turns to face
      // up. Odd rows shift by 22 degrees, about half the 45 degree step, so the seeds are
      // staggered.
      const float a = (200 + 45.0f * k + (row % 2) * 22.0f) * engine::DEG2RAD;
      const Vec3 n(std::cos(a), 0.15f, std::sin(a));
      // The seed is pushed out along its normal by 0.03 to stay above the facets. The small upward
      // part of n follows the way the berry widens towards the crown only roughly.
      mb.Decal(outline::Ellipse(0.035f, 0.05f, 5), LEMON,
               X::Facing(Vec3(r * std::cos(a), y, r * std::sin(a)) + n * 0.03f, n));
    }
  }
  // Tip down the screen, crown at the top.
  mb.Deform(m, [](Vec3 p) { return X::Rx(90).Point(p); });
  // These are placed after the turn, when the crown lies at the +z end. Headings fan out around
  // 270 degrees, from 194 to 346, so the leaves fold back over the berry.
  for (int i = 0; i < 5; ++i)
    parts::Leaf(mb, {0, 0.38f, 0.9f}, 0.36f, 0.16f, 270 + (i - 2) * 38.0f, GREEN, -5);
  mb.Cylinder(0.04f, 0.04f, 0.25f, 5, DARK_GREEN, X::T(0, 0.42f, 1.0f) * X::Rx(90));
}

void Watermelon(MeshBuilder& mb) {
  // Rind, pale ring and flesh overlap slightly in radius and step up in height, 0.38, 0.4 and
  // 0.42. The overlap hides the joints and the steps keep the top faces out of one plane.
  mb.Extrude(outline::RingSector(0.86f, 1.0f, 180, 360, 9), 0.38f, DARK_GREEN, DARK_GREEN);
  mb.Extrude(outline::RingSector(0.8f, 0.88f, 180, 360, 9), 0.4f, LIGHT_GREEN, LIGHT_GREEN);
  Outline flesh;
  // Ten points 20 degrees apart trace the lower half circle. The outline closes from the last
  // point to the first, giving the straight cut edge along z = 0.
  for (int i = 0; i <= 9; ++i) {
    const float a = (180 + 20.0f * i) * engine::DEG2RAD;
    flesh.push_back({0.81f * std::cos(a), 0.81f * std::sin(a)});
  }
  mb.Extrude(flesh, 0.42f, RED, RED, 0.03f);
  const Vec2 seeds[7] = {{-0.45f, -0.25f}, {-0.15f, -0.3f}, {0.15f, -0.3f}, {0.45f, -0.25f},
                         {-0.3f, -0.55f},  {0.0f, -0.58f},  {0.3f, -0.55f}};
  for (const Vec2& p : seeds)
    mb.Decal(outline::Ellipse(0.03f, 0.06f, 6), BLACK, X::T(p.x, 0.425f, p.y));
}

void Grapes(MeshBuilder& mb) {
  // Rows of three, two and one. Neighbours in a row are 0.36 apart while a grape is 0.44 across,
  // so they press into each other and the bunch holds together.
  const Vec2 at[6] = {{-0.36f, 0.3f},   {0.0f, 0.34f},   {0.36f, 0.3f},
                      {-0.18f, -0.02f}, {0.18f, -0.02f}, {0.0f, -0.34f}};
  for (int i = 0; i < 6; ++i)
    mb.Sphere({0.22f, 0.22f, 0.22f}, 6, 4, i % 2 == 0 ? PURPLE : VIOLET,
              X::T(at[i].x, 0.25f, at[i].y));
  mb.Tube({{0, 0.35f, 0.45f}, {0.05f, 0.4f, 0.62f}, {0.12f, 0.42f, 0.75f}}, {0.045f}, 4,
          DARK_GREEN);
  parts::Leaf(mb, {0.08f, 0.42f, 0.62f}, 0.5f, 0.28f, 20, GREEN, 0);
}

void Pineapple(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.4f, 0.38f, 0.55f}, 8, 7, GOLD, X::T(0, 0.38f, -0.2f));
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    // The angle is taken around the fruit's long axis, z, so the sphere's centre height of 0.38 is
    // subtracted first. It is scaled to eight cells per turn, giving -4 to 4.
    const float a = std::atan2(c.y - 0.38f, c.x) / (2 * engine::PI) * 8;
    // The second index counts slices along z. The +1 keeps it positive, since the body reaches
    // back only to z = -0.75.
    const int ring = static_cast<int>(std::floor((c.z + 1) * 6.5f));
    // An odd sum gives AMBER, making a checkerboard. For c = (0.4, 0.38, -0.2) the cells are 8 and
    // 5, sum 13, so AMBER. Eight cells around is an even number, so the pattern also matches
    // across the atan2 seam.
    return (static_cast<int>(std::floor(a + 8)) + ring) % 2 ? AMBER : GOLD;
  });
  // Five leaves fan out 24 degrees apart around heading 90, up the screen. The middle one is the
  // longest at 0.55, and they shorten to 0.47 and 0.39 on either side.
  for (int i = 0; i < 5; ++i)
    parts::Leaf(mb, {0, 0.45f, 0.3f}, 0.55f - std::abs(i - 2) * 0.08f, 0.18f, 90 + (i - 2) * 24.0f,
                i % 2 ? DARK_GREEN : GREEN, 12);
}

void Carrot(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0, 0}, {0.08f, 0.15f}, {0.15f, 0.45f}, {0.22f, 0.8f}, {0.2f, 0.95f}, {0, 1.0f}}, 8,
           ORANGE, {}, 0, {ORANGE, AMBER});
  // The tip stays at the origin and the thick end swings to x = 1, where the leaves are added
  // next. Adding them earlier would tip them over with the root.
  mb.Deform(m, [](Vec3 p) { return X::Rz(-90).Point(p); });
  for (int i = 0; i < 3; ++i)
    parts::Leaf(mb, {1.0f, 0.05f, 0}, 0.5f, 0.2f, (i - 1) * 35.0f, GREEN, 8);
  // The same mark is used again, so this second turn carries both the root and its leaves.
  mb.Deform(m, [](Vec3 p) { return X::Ry(35).Point(p); });
}

void Eggplant(MeshBuilder& mb) {
  std::vector<Vec3> path;
  const std::vector<float> radii = {0.05f, 0.2f, 0.26f, 0.3f, 0.33f, 0.32f, 0.26f, 0.1f};
  for (int i = 0; i < 8; ++i) {
    const float t = i / 7.0f;
    // x runs evenly from -0.65 to 0.6 while a half sine bows the middle up the screen, from z =
    // -0.1 at the ends to nearly 0.15.
    path.push_back({-0.65f + 1.25f * t, 0, 0.25f * std::sin(t * engine::PI) - 0.1f});
  }
  mb.Tube(path, radii, 8, PURPLE);
  // Rz(90) points the cylinder's narrow end towards -x, so the stalk tapers away from the fruit.
  mb.Cylinder(0.16f, 0.04f, 0.22f, 6, GREEN, X::T(-0.62f, 0, -0.1f) * X::Rz(90));
  mb.Extrude(outline::Star(5, 0.22f, 0.1f), 0.04f, GREEN, GREEN, 0,
             X::T(-0.52f, 0.05f, -0.06f) * X::Rz(80));
  mb.Decal(outline::Ellipse(0.22f, 0.05f, 8), LAVENDER, X::T(0.1f, 0.31f, 0.05f) * X::Ry(-8));
}

void Avocado(MeshBuilder& mb) {
  // Half an outline from top to bottom. It starts and ends on x = 0 so that the mirrored half
  // meets it there.
  const Outline shape = outline::MirrorX({{0, 0.7f},
                                          {0.18f, 0.66f},
                                          {0.3f, 0.5f},
                                          {0.38f, 0.22f},
                                          {0.5f, -0.05f},
                                          {0.54f, -0.3f},
                                          {0.46f, -0.54f},
                                          {0.26f, -0.68f},
                                          {0, -0.72f}});
  mb.Extrude(shape, 0.3f, DARK_GREEN, DARK_GREEN, 0.05f);
  // The flesh is cut from the skin's own outline and stands 0.02 higher, so it shows on top with
  // an even 0.07 border. Editing the shape above changes both.
  mb.Extrude(outline::Inset(shape, 0.07f), 0.32f, LIGHT_GREEN, LIGHT_GREEN);
  // The stone's top is at 0.52, well above the flesh at 0.32, so it reads as a dome; its lower
  // part is hidden in the fruit.
  mb.Sphere({0.26f, 0.26f, 0.26f}, 8, 5, BROWN, X::T(0, 0.26f, -0.2f));
}

void Lollipop(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The disc is shifted by 0.25 in z, and the recolouring below subtracts the same 0.25 to measure
  // from its centre. Change one and the swirl goes off centre.
  mb.Lathe({{0, -0.1f},
            {0.55f, -0.1f},
            {0.6f, 0.0f},
            {0.56f, 0.1f},
            {0.42f, 0.13f},
            {0.28f, 0.14f},
            {0.14f, 0.15f},
            {0, 0.15f}},
           16, HOT_PINK, X::T(0, 0, 0.25f));
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float r = std::sqrt(c.x * c.x + (c.z - 0.25f) * (c.z - 0.25f));
    // Adding the radius to the angle bends straight wedges into a spiral. Along +x, r = 0.2 falls
    // in cell 12 (HOT_PINK) and r = 0.3 in cell 13 (WHITE).
    const float a = std::atan2(c.z - 0.25f, c.x) + r * 5.0f;
    // The +12 keeps the index positive before the parity test. There are six cells per turn, an
    // even number, so the colours agree where the angle jumps from PI to -PI.
    return static_cast<int>(std::floor(a / (engine::PI / 3) + 12)) % 2 ? WHITE : HOT_PINK;
  });
  // The stick comes after the recolouring, so it keeps its plain CREAM. It runs up to about z =
  // -0.245, inside the disc, whose edge is at -0.35.
  mb.Cylinder(0.06f, 0.06f, 0.75f, 6, CREAM, X::T(0, -0.02f, -0.62f) * X::Rx(90));
}

void Cupcake(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Cylinder(0.36f, 0.52f, 0.45f, 12, SKY, X::T(0, 0.225f, 0));
  mb.Recolour(m, [](Vec3 c, Vec3 n) -> std::optional<Color> {
    // The underside faces down and is kept one colour; without this test the stripes would meet
    // there as wedges.
    if (n.y < -0.5f) return SKY;
    const float a = std::atan2(c.z, c.x) + engine::PI;
    // Twelve stripes for a case with twelve sides. An angle of exactly 2 PI gives 12, which is
    // even just like 0, so the seam needs no special case.
    return static_cast<int>(a / (2 * engine::PI) * 12) % 2 ? WHITE : SKY;
  });
  // The icing starts at height 0.42, a little below the case's rim at 0.45 and just inside it, so
  // its open lower edge cannot be seen.
  mb.Lathe({{0.5f, 0.42f},
            {0.58f, 0.52f},
            {0.5f, 0.62f},
            {0.44f, 0.68f},
            {0.4f, 0.76f},
            {0.28f, 0.86f},
            {0.14f, 0.95f},
            {0, 0.98f}},
           12, PINK);
  mb.Sphere({0.14f, 0.14f, 0.14f}, 6, 4, RED, X::T(0, 1.08f, 0));
}

void Candy(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.4f, 0.32f, 0.36f}, 10, 6, PURPLE, X::T(0, 0.32f, 0));
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    // Stripes run diagonally because height adds half as much as x. The +10 keeps the value
    // positive across the sweet. The empty optional is spelt out so both branches of ?: share a
    // type, and it leaves PURPLE in place.
    return static_cast<int>(std::floor((c.x + c.y * 0.5f) * 6 + 10)) % 2 ? LAVENDER
                                                                         : std::optional<Color>();
  });
  for (int side = -1; side <= 1; side += 2) {
    // Read the transform from right to left: flatten in z, turn the wide end outwards, then move
    // into place. The sign of side flips the turn, so both wrapper ends flare away from the sweet.
    mb.Cylinder(0.07f, 0.3f, 0.32f, 8, LAVENDER,
                X::T(side * 0.55f, 0.32f, 0) * X::Rz(side * -90.0f) * X::S(1, 1, 0.8f));
  }
}

void IceCream(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The cone's profile ends at its rim without closing. The scoop, which reaches down to 0.14,
  // sits in the opening.
  mb.Lathe({{0, -0.55f}, {0.12f, -0.3f}, {0.24f, -0.05f}, {0.36f, 0.2f}, {0.38f, 0.3f}}, 8,
           BISCUIT);
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float a = std::atan2(c.z, c.x) / (2 * engine::PI) * 8;
    // Adding height to the angle makes the waffle stripes climb around the cone. The +20 outweighs
    // the most negative sum, about -7.3, so the parity test works on positive numbers.
    return static_cast<int>(std::floor(a + c.y * 6 + 20)) % 2 ? TAN : BISCUIT;
  });
  mb.Sphere({0.42f, 0.38f, 0.42f}, 10, 6, MINT, X::T(0, 0.52f, 0));
  const Vec3 chips[5] = {{0.2f, 1, 0.1f},
                         {-0.4f, 1, 0.3f},
                         {0.5f, 0.6f, -0.5f},
                         {-0.3f, 0.7f, -0.6f},
                         {0.1f, 0.6f, 0.8f}};
  for (const Vec3& d : chips)
    parts::Spot(mb, OnEllipsoid({0, 0.52f, 0}, {0.42f, 0.38f, 0.42f}, d), 0.05f, CHOCOLATE, 4);
  // Rx(80) lays the cone down with its point towards the bottom of the screen, but 10 degrees
  // short of flat. The turn about y then slants it.
  mb.Deform(m, [](Vec3 p) { return X::Ry(20).Point(X::Rx(80).Point(p)); });
}

void Cookie(MeshBuilder& mb) {
  const Outline shape = outline::Radial(22, [](float a) {
    const float bite = std::cos(a - 0.8f);
    // The bite covers about 21 degrees either side of 0.8 radians. The formula gives exactly 1 at
    // the threshold, so the edge has no jump, and it falls to 1 - 0.07 * 4.5 = 0.685 in the
    // middle.
    return bite > 0.93f ? 1.0f - (bite - 0.93f) * 4.5f : 1.0f;
  });
  mb.Extrude(shape, 0.24f, BISCUIT, TAN, 0.06f);
  const Vec2 chips[7] = {{-0.4f, 0.3f},  {0.05f, 0.45f},  {-0.55f, -0.2f}, {-0.1f, -0.05f},
                         {0.35f, -0.2f}, {-0.2f, -0.55f}, {0.25f, -0.6f}};
  for (int i = 0; i < 7; ++i)
    mb.Decal(outline::Circle(0.08f, 5, i * 17.0f), CHOCOLATE, X::T(chips[i].x, 0.245f, chips[i].y));
}

void CakeSlice(MeshBuilder& mb) {
  // The slice's point comes first, and an arc from 245 to 295 degrees forms the outer crust. At
  // 270 degrees the crust is at z = -0.7.
  Outline wedge = {{0, 0.7f}};
  for (int i = 0; i <= 4; ++i) {
    const float a = (245 + 12.5f * i) * engine::DEG2RAD;
    wedge.push_back({1.5f * std::cos(a), 0.7f + 1.4f * std::sin(a)});
  }
  mb.Extrude(wedge, 0.25f, SPONGE, SPONGE);
  // Each layer starts at the summed height of those beneath: 0.25, then 0.32, then 0.54. Making
  // one thicker means raising everything above it, the cream and the strawberry included.
  mb.Extrude(wedge, 0.07f, PINK, PINK, 0, X::T(0, 0.25f, 0));
  mb.Extrude(wedge, 0.22f, SPONGE, SPONGE, 0, X::T(0, 0.32f, 0));
  mb.Extrude(wedge, 0.08f, PINK, PINK, 0.02f, X::T(0, 0.54f, 0));
  mb.Sphere({0.16f, 0.12f, 0.16f}, 6, 4, WHITE, X::T(0, 0.66f, -0.35f));
  mb.Lathe({{0, 0}, {0.1f, 0.08f}, {0.14f, 0.18f}, {0.1f, 0.26f}, {0, 0.28f}}, 6, RED,
           X::T(0, 0.74f, -0.35f));
}

void Popsicle(MeshBuilder& mb) {
  const Outline bar = outline::RoundedRect(0.72f, 1.05f, 0.3f, 3);
  // The three colours are slices of one bar outline, cut at z = 0.18 and -0.18, so their sides
  // line up. All three need the same offset or the bands separate.
  mb.Extrude(outline::ClipZ(bar, 0.18f, 1), 0.3f, RED, RED, 0.05f, X::T(0, 0, 0.15f));
  mb.Extrude(outline::ClipZ(bar, -0.18f, 0.18f), 0.3f, WHITE, WHITE, 0.05f, X::T(0, 0, 0.15f));
  mb.Extrude(outline::ClipZ(bar, -1, -0.18f), 0.3f, BLUE, BLUE, 0.05f, X::T(0, 0, 0.15f));
  // The stick spans z = -0.8 to -0.3 and so enters the bar, whose lower end is at -0.375.
  mb.Box({0.16f, 0.1f, 0.5f}, WOOD, X::T(0, 0.12f, -0.55f));
}

void Chocolate(MeshBuilder& mb) {
  mb.Box({1.0f, 0.16f, 1.4f}, CHOCOLATE, X::T(0, 0.08f, 0));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      mb.Box({0.26f, 0.06f, 0.3f}, BROWN, X::T(-0.32f + 0.32f * i, 0.19f, 0.18f + 0.36f * j));
  // The wrapper is slightly larger than the bar in width and height, so it encloses that half. It
  // ends at z = -0.02, and the gold strip straddles that edge, stopping at 0.02 before the first
  // row of squares at 0.03.
  mb.Box({1.06f, 0.28f, 0.72f}, RED, X::T(0, 0.1f, -0.38f));
  mb.Box({1.08f, 0.3f, 0.08f}, GOLD, X::T(0, 0.1f, -0.02f));
  mb.Decal(outline::Star(5, 0.16f, 0.07f), GOLD, X::T(0, 0.245f, -0.4f));
}

void GummyBear(MeshBuilder& mb) {
  // h is both the centre height and the vertical radius of the two main blobs, so they rest on y =
  // 0 and peak at 2 * h. The limbs and the face are derived from it as well.
  const float h = 0.22f;
  auto blob = [&](float rx, float rz, float x, float z) {
    mb.Sphere({rx, h, rz}, 8, 4, LIME, X::T(x, h, z));
  };
  blob(0.32f, 0.28f, 0, 0.42f);
  blob(0.4f, 0.44f, 0, -0.15f);
  for (int s = -1; s <= 1; s += 2) {
    mb.Sphere({0.12f, h * 0.8f, 0.12f}, 6, 3, LIME, X::T(s * 0.25f, h, 0.68f));
    mb.Sphere({0.14f, h * 0.8f, 0.12f}, 6, 3, LIME, X::T(s * 0.4f, h, 0.02f));
    mb.Sphere({0.16f, h * 0.8f, 0.14f}, 6, 3, LIME, X::T(s * 0.24f, h, -0.58f));
    // The eyes are flat and sit at 0.445, just over the head's highest point of 0.44, so the
    // curved surface cannot cut through them.
    mb.Decal(outline::Circle(0.045f, 6), DARK_GREEN, X::T(s * 0.12f, 2 * h + 0.005f, 0.48f));
  }
  mb.Decal(outline::Ellipse(0.07f, 0.05f, 6), DARK_GREEN, X::T(0, 2 * h + 0.005f, 0.33f));
}

void SpinningTop(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // Nine profile points make eight bands, and the colour list gives one colour to each in order.
  // The last two, WOOD, are the side and the end of the handle. Adding a point calls for another
  // colour.
  mb.Lathe({{0, 0},
            {0.14f, 0.1f},
            {0.5f, 0.38f},
            {0.6f, 0.48f},
            {0.52f, 0.6f},
            {0.2f, 0.66f},
            {0.1f, 0.68f},
            {0.1f, 0.95f},
            {0, 0.97f}},
           10, RED, {}, 0, {RED, RED, YELLOW, YELLOW, RED, RED, WOOD, WOOD});
  // The top is first tipped 80 degrees onto its side, then turned about the vertical.
  mb.Deform(m, [](Vec3 p) { return X::Ry(25).Point(X::Rz(-80).Point(p)); });
}

void ToyCar(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(1.3f, 0.72f, 0.22f, 2), 0.32f, TEAL, TEAL, 0.06f,
             X::T(0, 0.16f, 0));
  // Cabin: a side profile pushed across the car, so the windscreens slope up to the roof.
  const size_t cabin = mb.Mark();
  // The outline's second coordinate becomes height: Rx(-90) stands the profile up, and the 0.62
  // extrusion then runs across the car. The 0.31 offset is half of that and centres the cabin.
  mb.Extrude({{-0.4f, 0}, {0.3f, 0}, {0.12f, 0.28f}, {-0.3f, 0.28f}}, 0.62f, TEAL, TEAL, 0,
             X::T(0, 0.46f, 0.31f) * X::Rx(-90));
  mb.Recolour(cabin, [](Vec3, Vec3 n) -> std::optional<Color> {
    // This picks the sloping ends. The front slope's normal is about (0.84, 0.54), which passes
    // both tests, while the flat roof has n.x = 0 and keeps TEAL.
    if (std::fabs(n.x) > 0.3f && n.y > 0.2f) return SKY;
    // The two side walls face along z and become windows too.
    if (std::fabs(n.z) > 0.9f) return SKY;
    return std::nullopt;
  });
  for (int i = 0; i < 4; ++i) {
    // i < 2 chooses front or back and the parity of i chooses the side, so four passes cover the
    // four corners.
    const float x = i < 2 ? 0.38f : -0.38f, z = (i % 2) ? 0.36f : -0.36f;
    // Rx(90) turns the axle across the car, and a centre height equal to the radius puts the
    // wheels on y = 0.
    mb.Cylinder(0.18f, 0.18f, 0.14f, 6, BLACK, X::T(x, 0.18f, z) * X::Rx(90), 30);
  }
  mb.Decal(outline::Circle(0.07f, 6), YELLOW, X::Facing({0.655f, 0.33f, 0.22f}, {1, 0, 0}));
  mb.Decal(outline::Circle(0.07f, 6), YELLOW, X::Facing({0.655f, 0.33f, -0.22f}, {1, 0, 0}));
}

void Rocket(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // Seven points, six bands and six colours; the last two bands form the blue nose.
  mb.Lathe({{0, -0.62f},
            {0.22f, -0.6f},
            {0.3f, -0.3f},
            {0.31f, 0.15f},
            {0.24f, 0.42f},
            {0.12f, 0.62f},
            {0, 0.72f}},
           10, WHITE, {}, 0, {WHITE, WHITE, WHITE, WHITE, BLUE, BLUE});
  for (int i = 0; i < 3; ++i) {
    const Outline fin = {{0, 0}, {0.32f, -0.1f}, {0.34f, -0.38f}, {0, -0.2f}};
    // From right to left: centre the 0.06 thickness, stand the fin up, push it out to x = 0.24,
    // then turn it around the hull. The root is inside the hull, so no gap opens, and 120 degree
    // steps spread the three fins evenly.
    mb.Extrude(fin, 0.06f, BLUE, BLUE, 0,
               X::Ry(90 + i * 120.0f) * X::T(0.24f, -0.33f, 0) * X::Rx(90) * X::T(0, -0.03f, 0));
  }
  // Rx(180) turns the cylinder over so that its wide end is tucked into the hull and the narrow
  // end trails below.
  mb.Cylinder(0.18f, 0.02f, 0.3f, 6, ORANGE, X::T(0, -0.72f, 0) * X::Rx(180));
  parts::Spot(mb, {{0, 0.12f, 0.31f}, {0, 0, 1}}, 0.12f, YELLOW, 8);
  // Innermost first: roll the rocket about its own axis, lay it down with the nose up the screen,
  // then swing it to a slant. Since the roll comes first, it chooses which side faces up without
  // changing the heading.
  mb.Deform(m, [](Vec3 p) { return X::Ry(-35).Point(X::Rx(90).Point(X::Ry(90).Point(p))); });
}

void Kite(MeshBuilder& mb) {
  const Vec2 top(0, 0.7f), right(0.48f, 0.18f), bottom(0, -0.55f), left(-0.48f, 0.18f),
      mid(0, 0.18f);
  // The panels go around the shared middle point in order, so alternating by parity gives touching
  // panels different colours.
  const Outline quads[4] = {
      {mid, right, top}, {mid, top, left}, {mid, left, bottom}, {mid, bottom, right}};
  for (int i = 0; i < 4; ++i)
    mb.Extrude(quads[i], 0.06f, i % 2 ? YELLOW : RED, i % 2 ? YELLOW : RED, 0, X::T(0, 0.05f, 0));
  // The long spar's centre and length come from the corners: 0.075 plus or minus 0.625 gives 0.7
  // and -0.55. The cross spar's 0.96 is likewise twice 0.48.
  mb.Box({0.05f, 0.06f, 1.25f}, WOOD, X::T(0, 0.12f, 0.075f));
  mb.Box({0.96f, 0.06f, 0.05f}, WOOD, X::T(0, 0.12f, 0.18f));
  std::vector<Vec3> tail;
  for (int i = 0; i <= 6; ++i)
    tail.push_back({0.12f * std::sin(i * 1.3f), 0.05f, -0.55f - 0.11f * i});
  mb.Tube(tail, {0.02f}, 4, WOOD);
  for (int i = 1; i <= 3; ++i) {
    // The bows tie on at tail points 1, 3 and 5 of the seven, so the index stays in range. Each is
    // a pair of triangles meeting at that point.
    const Vec3 at = tail[i * 2 - 1];
    mb.Decal({{0, 0}, {0.1f, 0.06f}, {0.1f, -0.06f}}, BLUE, X::T(at.x, 0.08f, at.z));
    mb.Decal({{0, 0}, {-0.1f, -0.06f}, {-0.1f, 0.06f}}, BLUE, X::T(at.x, 0.08f, at.z));
  }
}

void ToyBrick(MeshBuilder& mb) {
  mb.Box({1.2f, 0.42f, 0.62f}, GREEN, X::T(0, 0.21f, 0));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) {
      // A fresh mark for each stud keeps the recolouring away from the brick itself, whose top
      // also faces up and would turn LIME.
      const size_t m = mb.Mark();
      // The 0.14 high stud is centred at 0.49, so it starts exactly at the brick's top, 0.42.
      mb.Cylinder(0.1f, 0.1f, 0.14f, 6, GREEN, X::T(-0.45f + 0.3f * i, 0.49f, -0.15f + 0.3f * j));
      mb.Recolour(m, [](Vec3, Vec3 n) -> std::optional<Color> {
        return n.y > 0.9f ? std::optional<Color>(LIME) : std::nullopt;
      });
    }
}

void Balloon(MeshBuilder& mb) {
  // Shared by the sphere and its highlight, so the spot stays on the surface when the balloon is
  // resized.
  const Vec3 c(0, 0.45f, 0.2f), r(0.45f, 0.42f, 0.55f);
  mb.Sphere(r, 10, 7, HOT_PINK, X::T(c));
  // The neck crosses the balloon's lower end at z = -0.35, and its wide end faces down the screen.
  // The string starts at -0.45, just inside it.
  mb.Cylinder(0.1f, 0.02f, 0.12f, 6, HOT_PINK, X::T(0, 0.45f, -0.4f) * X::Rx(90));
  std::vector<Vec3> string;
  for (int i = 0; i <= 5; ++i)
    string.push_back({0.1f * std::sin(i * 1.4f), 0.45f, -0.45f - 0.1f * i});
  mb.Tube(string, {0.018f}, 4, GREY);
  parts::Spot(mb, OnEllipsoid(c, r, {-0.4f, 0.8f, 0.35f}), 0.1f, ROSE, 6, 0.01f);
}

void Yoyo(MeshBuilder& mb) {
  // Ten points make nine bands, hence nine colours. The dip to radius 0.12 between heights 0.22
  // and 0.3 is the string groove.
  mb.Lathe({{0, 0},
            {0.5f, 0},
            {0.55f, 0.1f},
            {0.52f, 0.2f},
            {0.12f, 0.22f},
            {0.12f, 0.3f},
            {0.52f, 0.32f},
            {0.55f, 0.42f},
            {0.5f, 0.52f},
            {0, 0.52f}},
           12, RED, {}, 0, {RED, RED, DARK_RED, DARK_RED, DARK_RED, DARK_RED, RED, RED, RED});
  mb.Decal(outline::Star(5, 0.22f, 0.1f), YELLOW, X::T(0, 0.525f, 0));
  // The string leaves at height 0.26, the middle of the groove, and at radius 0.12, the surface of
  // the axle.
  mb.Tube({{0.12f, 0.26f, 0}, {0.5f, 0.26f, -0.1f}, {0.72f, 0.26f, -0.35f}, {0.72f, 0.26f, -0.55f}},
          {0.025f}, 4, WHITE);
  // The loop's centre is 0.08 beyond the string's end at z = -0.55, which is its own radius, so
  // the string meets the ring.
  mb.Torus(0.08f, 0.025f, 8, 4, WHITE, X::T(0.72f, 0.26f, -0.63f));
}

void Lightning(MeshBuilder& mb) {
  const Outline bolt = {{-0.12f, 0.95f},  {0.42f, 0.95f},   {0.12f, 0.28f},  {0.5f, 0.28f},
                        {-0.32f, -0.98f}, {-0.06f, -0.12f}, {-0.45f, -0.12f}};
  mb.Extrude(outline::Subdivide(bolt, 2), 0.4f, AMBER, YELLOW, 0.08f);
  // The inner panel is inset from the same bolt outline and starts at 0.4, the top of the slab
  // beneath.
  mb.Extrude(outline::Inset(bolt, 0.12f), 0.06f, LEMON, LEMON, 0, X::T(0, 0.4f, 0));
}

void Arrow(MeshBuilder& mb) {
  const Outline arrow = {{-0.62f, 0.13f}, {0.2f, 0.13f},  {0.2f, 0.42f},    {0.85f, 0},
                         {0.2f, -0.42f},  {0.2f, -0.13f}, {-0.62f, -0.13f}, {-0.85f, -0.32f},
                         {-1.0f, -0.32f}, {-0.82f, 0},    {-1.0f, 0.32f},   {-0.85f, 0.32f}};
  mb.Extrude(outline::Subdivide(arrow, 2), 0.3f, NAVY, BLUE, 0.06f, X::Ry(30));
  // The decal repeats the arrow's Ry(30). Both turns have to agree or the light panel will sit
  // askew on the arrow.
  mb.Decal(outline::Inset(outline::ClipZ(arrow, -0.5f, 0.5f), 0.09f), SKY,
           X::Ry(30) * X::T(0, 0.305f, 0));
}

void Cloud(MeshBuilder& mb) {
  // Each entry is a centre and a radius. Merging the circles into one outline before extruding
  // gives a single slab with one bevelled edge, with no walls inside the cloud.
  const Outline cloud = outline::CircleUnion({{-0.55f, -0.12f, 0.35f},
                                              {-0.18f, 0.15f, 0.42f},
                                              {0.28f, 0.2f, 0.38f},
                                              {0.62f, -0.08f, 0.32f},
                                              {0.0f, -0.2f, 0.38f}},
                                             28);
  mb.Extrude(cloud, 0.45f, ICE, WHITE, 0.12f);
  mb.Decal(outline::Ellipse(0.05f, 0.08f, 6), NAVY, X::T(-0.18f, 0.455f, 0.05f));
  mb.Decal(outline::Ellipse(0.05f, 0.08f, 6), NAVY, X::T(0.18f, 0.455f, 0.05f));
  // An arc from 200 to 340 degrees is the lower part of a ring, which makes it a smile.
  mb.Decal(outline::RingSector(0.1f, 0.15f, 200, 340, 5), NAVY, X::T(0, 0.455f, -0.02f));
  mb.Decal(outline::Ellipse(0.09f, 0.05f, 6), PINK, X::T(-0.36f, 0.455f, -0.1f));
  mb.Decal(outline::Ellipse(0.09f, 0.05f, 6), PINK, X::T(0.36f, 0.455f, -0.1f));
}

void Clover(MeshBuilder& mb) {
  for (int i = 0; i < 4; ++i) {
    // Heart leaves with their tips at the middle.
    const Outline leaf = outline::Transformed(outline::Heart(0.62f, 12), 1, 1, 0, 0.3f);
    // The leaf is turned and lifted while its tip is at the origin, and then swung to -45, 45, 135
    // or 225 degrees. That last turn must be applied last, so that the four leaves share one
    // centre.
    mb.Extrude(leaf, 0.14f, DARK_GREEN, GREEN, 0,
               X::Ry(i * 90.0f - 45) * X::T(0, 0.12f, 0) * X::Ry(-90));
  }
  mb.Tube({{0, 0.12f, 0}, {0.15f, 0.1f, -0.35f}, {0.1f, 0.1f, -0.7f}}, {0.05f}, 5, DARK_GREEN);
  mb.Sphere({0.08f, 0.05f, 0.08f}, 6, 3, LIGHT_GREEN, X::T(0, 0.28f, 0));
}

void Key(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The profile is a closed rectangle that stays away from the axis, so turning it gives a ring
  // with a hole of radius 0.18.
  mb.LatheLoop({{0.18f, -0.08f}, {0.36f, -0.08f}, {0.36f, 0.08f}, {0.18f, 0.08f}}, 10, GOLD,
               X::T(-0.55f, 0, 0));
  // The shaft begins at x = -0.225, slightly inside the ring's outer edge at -0.19, so the two
  // join.
  mb.Box({0.95f, 0.14f, 0.16f}, GOLD, X::T(0.25f, 0, 0));
  mb.Box({0.12f, 0.12f, 0.26f}, AMBER, X::T(0.5f, 0, -0.18f));
  mb.Box({0.12f, 0.12f, 0.2f}, AMBER, X::T(0.66f, 0, -0.15f));
  mb.Sphere({0.12f, 0.08f, 0.12f}, 6, 3, RED, X::T(-0.55f, 0.05f, 0));
  mb.Deform(m, [](Vec3 p) { return X::Ry(35).Point(p); });
}

void Bell(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // Eight points make seven bands; the first two colours darken the underside and the lip.
  mb.Lathe({{0, -0.05f},
            {0.6f, -0.05f},
            {0.6f, 0.05f},
            {0.5f, 0.15f},
            {0.4f, 0.35f},
            {0.35f, 0.6f},
            {0.25f, 0.8f},
            {0, 0.86f}},
           10, GOLD, {}, 0, {AMBER, AMBER, GOLD, GOLD, GOLD, GOLD, GOLD});
  mb.Sphere({0.14f, 0.14f, 0.14f}, 6, 4, DARK_BROWN, X::T(0, -0.1f, 0));
  mb.Deform(m, [](Vec3 p) { return X::Rx(-90).Point(p); });
  // A bow on top.
  for (int s = -1; s <= 1; s += 2)
    mb.Extrude({{0, 0}, {0.3f, 0.16f}, {0.3f, -0.16f}}, 0.1f, RED, RED, 0,
               X::T(0, 0.38f, 0.1f) * X::S(static_cast<float>(s), 1, 1));
  // The knot and the two bow triangles are added after the Deform, so their positions are final
  // ones. Scaling x by s mirrors one triangle to make both halves.
  mb.Sphere({0.08f, 0.06f, 0.08f}, 6, 3, RED, X::T(0, 0.48f, 0.1f));
}

void Magnet(MeshBuilder& mb) {
  // One outline for the whole U: up and over the outer arc, across the foot of one arm, back along
  // the inner arc, and closed across the other foot.
  Outline u;
  u.push_back({0.68f, -0.55f});
  for (int i = 0; i <= 8; ++i) {
    const float a = engine::PI * i / 8;
    u.push_back({0.68f * std::cos(a), 0.68f * std::sin(a)});
  }
  u.push_back({-0.68f, -0.55f});
  u.push_back({-0.3f, -0.55f});
  // The inner arc has to run backwards. Counting up again would make the outline cross itself.
  for (int i = 8; i >= 0; --i) {
    const float a = engine::PI * i / 8;
    u.push_back({0.3f * std::cos(a), 0.3f * std::sin(a)});
  }
  u.push_back({0.3f, -0.55f});
  mb.Extrude(u, 0.36f, DARK_RED, RED, 0.05f, X::T(0, 0, 0.2f));
  // Each pole cap is centred on its arm, halfway between 0.3 and 0.68, and is 0.02 larger in width
  // and thickness, so it covers the red tip instead of sharing faces with it.
  mb.Box({0.4f, 0.38f, 0.26f}, SILVER, X::T(-0.49f, 0.18f, -0.47f));
  mb.Box({0.4f, 0.38f, 0.26f}, SILVER, X::T(0.49f, 0.18f, -0.47f));
}

void Coin(MeshBuilder& mb) {
  // The rim rises to 0.09 and the field inside it drops to 0.06, the height at which the star is
  // placed. The last two of the six band colours darken that recess.
  mb.Lathe({{0, -0.08f},
            {0.58f, -0.08f},
            {0.62f, 0},
            {0.58f, 0.08f},
            {0.5f, 0.09f},
            {0.47f, 0.06f},
            {0, 0.06f}},
           16, GOLD, {}, 0, {GOLD, GOLD, GOLD, GOLD, AMBER, AMBER});
  mb.Extrude(outline::Star(5, 0.32f, 0.14f), 0.04f, GOLD, YELLOW, 0, X::T(0, 0.06f, 0));
}

void TopHat(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The fourth colour, RED, falls on the band between heights 0.08 and 0.25, just above the brim,
  // and forms the hat ribbon.
  mb.Lathe({{0, 0},
            {0.62f, 0},
            {0.62f, 0.05f},
            {0.36f, 0.08f},
            {0.35f, 0.25f},
            {0.34f, 0.85f},
            {0, 0.86f}},
           12, BLACK, {}, 0, {BLACK, BLACK, DARK_GREY, RED, DARK_GREY, DARK_GREY});
  mb.Deform(m, [](Vec3 p) { return X::Ry(20).Point(X::Rx(75).Point(p)); });
}

void Umbrella(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0.72f, 0}, {0.6f, 0.25f}, {0.4f, 0.42f}, {0, 0.5f}}, 8, RED);
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float a = std::atan2(c.z, c.x) + engine::PI;
    // Eight sectors match the eight sides of the canopy. The pole, hook and knob are added later
    // and so keep BROWN.
    return static_cast<int>(a / (2 * engine::PI) * 8) % 2 ? WHITE : RED;
  });
  mb.Cylinder(0.03f, 0.03f, 0.9f, 5, BROWN, X::T(0, 0.0f, 0));
  std::vector<Vec3> hook;
  for (int i = 0; i <= 5; ++i) {
    const float a = engine::PI * i / 5;
    // The hook starts at (0, -0.45), where the pole ends, dips to about -0.56 and comes back up at
    // x = 0.24.
    hook.push_back({0.12f - 0.12f * std::cos(a), -0.45f - 0.12f * std::sin(a), 0});
  }
  mb.Tube(hook, {0.04f}, 5, BROWN);
  mb.Sphere({0.05f, 0.06f, 0.05f}, 5, 3, BROWN, X::T(0, 0.55f, 0));
  mb.Deform(m, [](Vec3 p) { return X::Ry(-30).Point(X::Rx(40).Point(p)); });
}

void LightBulb(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0, -0.1f},
            {0.16f, -0.1f},
            {0.17f, 0.25f},
            {0.3f, 0.45f},
            {0.42f, 0.65f},
            {0.44f, 0.85f},
            {0.36f, 1.05f},
            {0.2f, 1.15f},
            {0, 1.17f}},
           10, LEMON);
  // The cap is a second turned shape that overlaps the glass neck. Its radius wavers between 0.2
  // and 0.21 and its colours alternate, which suggests a screw thread.
  mb.Lathe({{0, -0.22f},
            {0.1f, -0.22f},
            {0.2f, -0.15f},
            {0.2f, 0},
            {0.21f, 0.06f},
            {0.2f, 0.14f},
            {0.21f, 0.2f},
            {0.2f, 0.3f},
            {0, 0.3f}},
           8, SILVER, {}, 0, {GREY, GREY, SILVER, GREY, SILVER, GREY, SILVER, SILVER});
  mb.Deform(m, [](Vec3 p) { return X::Ry(30).Point(X::Rx(90).Point(p)); });
  // The filament is added after the bulb was laid down, so it repeats the bulb's Ry(30) to stay
  // lined up with it. Height 0.45 clears the glass, whose widest radius is 0.44. The outline goes
  // along the zigzag and returns 0.04 higher to give the line its width.
  mb.Decal({{-0.12f, 0},
            {-0.06f, 0.1f},
            {0, 0},
            {0.06f, 0.1f},
            {0.12f, 0},
            {0.12f, 0.04f},
            {0.06f, 0.14f},
            {0, 0.04f},
            {-0.06f, 0.14f},
            {-0.12f, 0.04f}},
           AMBER, X::Ry(30) * X::T(0, 0.45f, 0.55f));
}

void Pencil(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The shaft and the tip both have six sides and the same trailing 30, so their edges run on from
  // one to the other. The shaft ends at 0.5 + 0.1 = 0.6, where the tip starts.
  mb.Lathe({{0.17f, -0.45f}, {0.17f, -0.15f}, {0.17f, 0.15f}, {0.17f, 0.5f}}, 6, YELLOW,
           X::T(0, 0.1f, 0), 30);
  mb.Lathe({{0.17f, 0}, {0.11f, 0.12f}, {0.05f, 0.26f}, {0, 0.34f}}, 6, TAN, X::T(0, 0.6f, 0), 30,
           {TAN, TAN, DARK_GREY});
  // This profile runs downwards, from the metal band to the rubber. The last three of its eight
  // bands are PINK.
  mb.Lathe({{0.18f, 0.1f},
            {0.19f, 0.05f},
            {0.18f, 0},
            {0.19f, -0.05f},
            {0.18f, -0.1f},
            {0.17f, -0.12f},
            {0.17f, -0.28f},
            {0.12f, -0.34f},
            {0, -0.35f}},
           8, DARK_GREY, X::T(0, -0.26f, 0), 0,
           {DARK_GREY, DARK_GREY, DARK_GREY, DARK_GREY, DARK_GREY, PINK, PINK, PINK});
  mb.Deform(m, [](Vec3 p) { return X::Ry(30).Point(X::Rz(-90).Point(p)); });
}

void Mug(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The profile goes up the outside, over the rim, and down the inside to 0.62, where it closes as
  // a flat disc. That disc is the surface of the drink.
  mb.Lathe({{0, 0},
            {0.42f, 0},
            {0.46f, 0.05f},
            {0.46f, 0.75f},
            {0.39f, 0.76f},
            {0.39f, 0.62f},
            {0, 0.62f}},
           12, CORAL);
  mb.Recolour(m, [](Vec3 c, Vec3 n) -> std::optional<Color> {
    // Two other surfaces could be mistaken for the drink: the rim, which c.y < 0.65 rules out
    // because it is near 0.76, and the underside, whose normal points down.
    if (n.y > 0.9f && c.y < 0.65f && c.y > 0.5f) return CHOCOLATE;
    return std::nullopt;
  });
  // The last two numbers are the sweep and the starting angle: 200 degrees from -100 covers -100
  // to 100, centred on +x. Both ends fall at about x = 0.40, inside the mug's outer wall at 0.46.
  mb.Torus(0.22f, 0.06f, 8, 5, CORAL, X::T(0.44f, 0.38f, 0) * X::Rx(90), 200, -100);
  mb.Decal(outline::Heart(0.3f, 12), WHITE, X::Facing({0, 0.4f, -0.465f}, {0, 0, -1}));
}

void Gift(MeshBuilder& mb) {
  mb.Box({0.9f, 0.55f, 0.9f}, BLUE, X::T(0, 0.275f, 0));
  mb.Box({0.98f, 0.16f, 0.98f}, BLUE, X::T(0, 0.6f, 0));
  // The ribbons are a little wider than the lid (1.0 against 0.98) and reach 0.69 against its top
  // of 0.68, so they show on every face they cross.
  mb.Box({0.18f, 0.7f, 1.0f}, YELLOW, X::T(0, 0.34f, 0));
  mb.Box({1.0f, 0.7f, 0.18f}, YELLOW, X::T(0, 0.34f, 0));
  for (int s = -1; s <= 1; s += 2)
    mb.Torus(0.17f, 0.06f, 8, 4, GOLD,
             X::T(s * 0.18f, 0.72f, 0) * X::Rz(s * 25.0f) * X::S(1, 1, 0.7f));
}

void Blossom(MeshBuilder& mb) {
  const Outline petals = outline::Radial(30, [](float a) {
    // The absolute cosine repeats every 72 degrees, so a full turn gives five petals with radii
    // between 0.5 and 1 and closes without a step. The power of 0.7 makes the petals fuller and
    // the notches narrower.
    return 0.5f + 0.5f * std::pow(std::fabs(std::cos(2.5f * a + engine::PI / 4)), 0.7f);
  });
  mb.Extrude(petals, 0.16f, HOT_PINK, PINK, 0);
  mb.Sphere({0.26f, 0.14f, 0.26f}, 8, 4, YELLOW, X::T(0, 0.16f, 0));
  for (int i = 0; i < 5; ++i) {
    const float a = (90 + i * 72.0f - 18) * engine::DEG2RAD;
    mb.Decal(outline::Ellipse(0.18f, 0.06f, 6), ROSE,
             X::T(0.55f * std::cos(a), 0.165f, 0.55f * std::sin(a)) * X::Ry(a * engine::RAD2DEG));
  }
}

void Sun(MeshBuilder& mb) {
  mb.Extrude(outline::Star(12, 1.0f, 0.66f), 0.18f, AMBER, ORANGE, 0);
  // The disc is 0.36 high and centred at 0.18, so it starts level with the rays and rises above
  // them. The face sits at 0.365.
  mb.Cylinder(0.62f, 0.6f, 0.36f, 14, YELLOW, X::T(0, 0.18f, 0));
  mb.Decal(outline::Ellipse(0.06f, 0.1f, 6), BLACK, X::T(-0.2f, 0.365f, 0.12f));
  mb.Decal(outline::Ellipse(0.06f, 0.1f, 6), BLACK, X::T(0.2f, 0.365f, 0.12f));
  mb.Decal(outline::RingSector(0.2f, 0.26f, 200, 340, 6), BLACK, X::T(0, 0.365f, 0));
  mb.Decal(outline::Circle(0.08f, 6), ORANGE, X::T(-0.36f, 0.365f, -0.08f));
  mb.Decal(outline::Circle(0.08f, 6), ORANGE, X::T(0.36f, 0.365f, -0.08f));
}

void Anchor(MeshBuilder& mb) {
  mb.Torus(0.15f, 0.055f, 8, 4, NAVY, X::T(0, 0.1f, 0.7f));
  mb.Box({0.14f, 0.14f, 1.15f}, NAVY, X::T(0, 0.1f, -0.02f));
  mb.Box({0.7f, 0.12f, 0.12f}, NAVY, X::T(0, 0.1f, 0.38f));
  // A sweep of 150 degrees from 195 to 345 leaves just the lower arc, whose lowest point, z =
  // -0.6, meets the foot of the shaft.
  mb.Torus(0.55f, 0.07f, 10, 4, NAVY, X::T(0, 0.1f, -0.05f), 150, 195);
  // The arc's ends are near x = 0.53 and z = -0.19 on either side, and the flukes are placed there
  // to cap them.
  for (int s = -1; s <= 1; s += 2)
    mb.Cylinder(0.13f, 0.0f, 0.26f, 4, SLATE,
                X::T(s * 0.5f, 0.1f, -0.2f) * X::Ry(s * -20.0f) * X::Rx(90), 45);
  mb.Sphere({0.1f, 0.1f, 0.1f}, 6, 3, SLATE, X::T(0, 0.1f, -0.58f));
}

void Sunglasses(MeshBuilder& mb) {
  for (int s = -1; s <= 1; s += 2) {
    const Outline lens = outline::RoundedRect(0.56f, 0.42f, 0.16f, 2);
    // Frame, dark lens and glint are stacked at 0, 0.12 and 0.155. The glint is shifted but not
    // mirrored, so both lenses catch the light from the same side.
    mb.Extrude(lens, 0.12f, RED, RED, 0, X::T(s * 0.34f, 0, 0));
    mb.Extrude(outline::Inset(lens, 0.06f), 0.03f, BLACK, BLACK, 0, X::T(s * 0.34f, 0.12f, 0));
    mb.Decal({{-0.14f, 0.06f}, {-0.04f, 0.12f}, {-0.16f, -0.04f}}, WHITE,
             X::T(s * 0.34f, 0.155f, 0));
    mb.Box({0.06f, 0.08f, 0.5f}, RED, X::T(s * 0.6f, 0.05f, 0.4f));
  }
  // The frames stop 0.06 short of the middle on each side; this 0.2 wide bridge spans the gap and
  // overlaps both.
  mb.Box({0.2f, 0.08f, 0.08f}, RED, X::T(0, 0.06f, 0.12f));
}

void Envelope(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(1.3f, 0.85f, 0.05f, 1), 0.14f, TAN, CREAM, 0.03f);
  // The top flap is 0.003 higher than the side flaps because its tip passes over their inner
  // corners.
  mb.Decal({{-0.6f, 0.38f}, {0.6f, 0.38f}, {0, -0.08f}}, SPONGE, X::T(0, 0.145f, 0));
  mb.Decal({{-0.6f, -0.38f}, {-0.05f, 0.02f}, {-0.6f, 0.2f}}, SPONGE, X::T(0, 0.142f, 0));
  mb.Decal({{0.6f, -0.38f}, {0.6f, 0.2f}, {0.05f, 0.02f}}, SPONGE, X::T(0, 0.142f, 0));
  mb.Extrude(outline::Heart(0.3f, 12), 0.06f, RED, RED, 0.015f, X::T(0, 0.14f, -0.05f));
}

void AlarmClock(MeshBuilder& mb) {
  mb.Cylinder(0.55f, 0.55f, 0.3f, 14, RED, X::T(0, 0.15f, -0.05f));
  mb.Decal(outline::Circle(0.46f, 14), WHITE, X::T(0, 0.305f, -0.05f));
  // Shapes are centred on their own origin, so a hand must be shifted by about half its length to
  // start near the dial's centre at z = -0.05. This one covers z = -0.08 to 0.24.
  mb.Decal(outline::RoundedRect(0.05f, 0.32f, 0.02f, 1), BLACK, X::T(0, 0.31f, 0.08f));
  mb.Decal(outline::RoundedRect(0.05f, 0.24f, 0.02f, 1), BLACK,
           X::T(0.07f, 0.31f, -0.09f) * X::Ry(60));
  for (int s = -1; s <= 1; s += 2) {
    mb.Sphere({0.2f, 0.16f, 0.2f}, 6, 3, GOLD, X::T(s * 0.36f, 0.15f, 0.5f));
    mb.Box({0.08f, 0.1f, 0.16f}, BLACK, X::T(s * 0.3f, 0.06f, -0.62f));
  }
}

void PuzzlePiece(MeshBuilder& mb) {
  Outline o;
  // Appends one side to o: the corner, then seven points of the knob. The end corner is left out
  // because the next call begins with it, so the four calls must follow each other around the
  // square.
  auto knob = [&](Vec2 from, Vec2 to, float bulge) {
    // Straight edge with a round knob (bulge > 0 outward) in the middle.
    const Vec2 d = (to - from) / 3.0f;
    // Turns the edge direction a quarter turn to the right. Going counter-clockwise, as the calls
    // below do, that side is outward: the bottom edge (1, 0) gives (0, -1).
    const Vec2 n(d.y * 0.0f + (to - from).y, -(to - from).x);
    const Vec2 out = n / n.Length();
    o.push_back(from);
    const Vec2 a = from + d, b = from + d * 2.0f, c = (a + b) * 0.5f;
    // d is a third of the edge, so a unit edge gives r of about 0.207. That is wider than half the
    // middle third, 0.167.
    const float r = d.Length() * 0.62f;
    for (int i = 0; i <= 6; ++i) {
      const float t = engine::PI * i / 6;
      const Vec2 along = d / d.Length();
      // The 0.55 lifts the whole arc off the edge, so the knob starts at 0.55 r and peaks at 1.55
      // r, about 0.32. A negative bulge sends the same shape inwards as a socket.
      o.push_back(c - along * (r * std::cos(t)) + out * (bulge * r * (0.55f + std::sin(t))));
    }
  };
  // Opposite sides get opposite signs: the bottom and left have sockets where the top and right
  // have knobs, so copies of the piece would interlock.
  knob({-0.5f, -0.5f}, {0.5f, -0.5f}, -1);
  knob({0.5f, -0.5f}, {0.5f, 0.5f}, 1);
  knob({0.5f, 0.5f}, {-0.5f, 0.5f}, 1);
  knob({-0.5f, 0.5f}, {-0.5f, -0.5f}, -1);
  mb.Extrude(o, 0.3f, PURPLE, VIOLET, 0.05f, X::Ry(10));
}

void Padlock(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(0.9f, 0.75f, 0.14f, 2), 0.4f, AMBER, GOLD, 0.06f,
             X::T(0, 0, -0.2f));
  // A half ring from 0 to 180 degrees, at half the body's thickness. Its ends are at z = 0.18,
  // just past the body's edge at 0.175, and the short cylinders below bridge the joint.
  mb.Torus(0.3f, 0.07f, 8, 5, SILVER, X::T(0, 0.2f, 0.18f), 180, 0);
  for (int s = -1; s <= 1; s += 2)
    mb.Cylinder(0.07f, 0.07f, 0.12f, 5, SILVER, X::T(s * 0.3f, 0.2f, 0.15f) * X::Rx(90));
  mb.Decal(outline::Circle(0.08f, 6), BLACK, X::T(0, 0.405f, -0.15f));
  mb.Decal({{-0.04f, -0.15f}, {0.04f, -0.15f}, {0.03f, 0}, {-0.03f, 0}}, BLACK,
           X::T(0, 0.405f, -0.2f));
}

void Feather(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  const Outline vane = outline::MirrorX({{0, 0.75f},
                                         {0.14f, 0.65f},
                                         {0.24f, 0.4f},
                                         {0.28f, 0.1f},
                                         {0.26f, -0.2f},
                                         {0.2f, -0.42f},
                                         {0.1f, -0.55f},
                                         {0, -0.58f}});
  mb.Extrude(vane, 0.08f, BLUE, SKY, 0.02f);
  mb.Decal({{0.27f, 0.12f}, {0.12f, 0.02f}, {0.28f, 0.0f}}, ICE, X::T(0, 0.081f, 0));
  mb.Decal({{-0.25f, -0.22f}, {-0.26f, -0.1f}, {-0.1f, -0.12f}}, ICE, X::T(0, 0.081f, 0));
  // Four radii for the four points thin the quill towards the tip.
  mb.Tube({{0, 0.08f, -0.85f}, {0, 0.09f, -0.5f}, {0, 0.09f, 0.2f}, {0, 0.08f, 0.7f}},
          {0.035f, 0.03f, 0.025f, 0.012f}, 4, WHITE);
  mb.Deform(m, [](Vec3 p) {
    // Bends the feather sideways by the square of its distance along z, so the middle stays put
    // and both ends drift to +x, by about 0.07 at z = 0.75. It has to come before the turn, while
    // the quill still lies along z.
    const Vec3 q(p.x + 0.12f * p.z * p.z, p.y, p.z);
    return X::Ry(-35).Point(q);
  });
}

void SewingButton(MeshBuilder& mb) {
  // The raised rim stands at 0.1 and the middle at 0.05. Holes at 0.052 and thread at 0.055 are
  // stacked in that order over the middle.
  mb.Lathe({{0, -0.1f},
            {0.56f, -0.1f},
            {0.6f, 0},
            {0.56f, 0.1f},
            {0.46f, 0.1f},
            {0.42f, 0.05f},
            {0, 0.05f}},
           14, MINT, {}, 0, {MINT, MINT, MINT, MINT, TEAL, MINT});
  for (int i = 0; i < 4; ++i) {
    // Starting at 45 degrees puts the holes on the diagonals, which is why the thread below is
    // also turned by 45.
    const float a = (45 + 90.0f * i) * engine::DEG2RAD;
    mb.Decal(outline::Circle(0.08f, 6), TEAL,
             X::T(0.18f * std::cos(a), 0.052f, 0.18f * std::sin(a)));
  }
  mb.Decal(outline::RoundedRect(0.3f, 0.05f, 0.02f, 1), WHITE, X::T(0, 0.055f, 0) * X::Ry(45));
}

void Rainbow(MeshBuilder& mb) {
  const Color bands[3] = {RED, YELLOW, SKY};
  // Each band's inner radius is the next one's outer radius: 0.72 to 0.56, 0.56 to 0.40, 0.40 to
  // 0.24. The bands touch without overlapping.
  for (int i = 0; i < 3; ++i)
    mb.Extrude(outline::RingSector(0.72f - 0.16f * i - 0.16f, 0.72f - 0.16f * i, 0, 180, 8), 0.22f,
               bands[i], bands[i], 0, X::T(0, 0, -0.25f));
  // The clouds are centred near the middle of the arch's feet, which span 0.24 to 0.72, and at 0.3
  // high against 0.22 they cover the cut ends.
  for (int s = -1; s <= 1; s += 2)
    mb.Extrude(
        outline::CircleUnion({{-0.12f, 0, 0.14f}, {0.1f, 0.04f, 0.16f}, {0.0f, -0.04f, 0.14f}}, 11),
        0.3f, WHITE, WHITE, 0, X::T(s * 0.5f, 0, -0.3f));
}

}  // namespace

// The builders above have internal linkage, so this function is their only way out to the rest of
// the program. A new model needs both a builder and a line here; some entries also pass a number
// after the builder, the others rely on the default.
void AddPack00(Catalogue& c) {
  const std::string p = "Pack00";
  c.Add(p, "apple", Apple);
  c.Add(p, "star", Star);
  c.Add(p, "heart", Heart);
  c.Add(p, "donut", Donut);
  c.Add(p, "beach_ball", BeachBall, 1.2f);
  c.Add(p, "dice", Dice, 1.1f);
  c.Add(p, "mushroom", Mushroom);
  c.Add(p, "candy_cane", CandyCane);
  c.Add(p, "banana", Banana);
  c.Add(p, "moon", Moon);
  c.Add(p, "cherries", Cherries);
  c.Add(p, "rubber_duck", RubberDuck);
  c.Add(p, "orange", Orange, 1.2f);
  c.Add(p, "pear", Pear);
  c.Add(p, "lemon", Lemon);
  c.Add(p, "strawberry", Strawberry);
  c.Add(p, "watermelon", Watermelon);
  c.Add(p, "grapes", Grapes);
  c.Add(p, "pineapple", Pineapple);
  c.Add(p, "carrot", Carrot);
  c.Add(p, "eggplant", Eggplant);
  c.Add(p, "avocado", Avocado);
  c.Add(p, "lollipop", Lollipop);
  c.Add(p, "cupcake", Cupcake, 1.15f);
  c.Add(p, "candy", Candy);
  c.Add(p, "ice_cream", IceCream);
  c.Add(p, "cookie", Cookie, 1.2f);
  c.Add(p, "cake_slice", CakeSlice);
  c.Add(p, "popsicle", Popsicle);
  c.Add(p, "chocolate", Chocolate);
  c.Add(p, "gummy_bear", GummyBear);
  c.Add(p, "spinning_top", SpinningTop);
  c.Add(p, "toy_car", ToyCar);
  c.Add(p, "rocket", Rocket);
  c.Add(p, "kite", Kite);
  c.Add(p, "toy_brick", ToyBrick);
  c.Add(p, "balloon", Balloon);
  c.Add(p, "yoyo", Yoyo);
  c.Add(p, "lightning", Lightning);
  c.Add(p, "arrow", Arrow);
  c.Add(p, "cloud", Cloud);
  c.Add(p, "clover", Clover);
  c.Add(p, "key", Key);
  c.Add(p, "bell", Bell);
  c.Add(p, "magnet", Magnet);
  c.Add(p, "coin", Coin, 1.15f);
  c.Add(p, "top_hat", TopHat);
  c.Add(p, "umbrella", Umbrella);
  c.Add(p, "light_bulb", LightBulb);
  c.Add(p, "pencil", Pencil);
  c.Add(p, "mug", Mug, 1.2f);
  c.Add(p, "gift", Gift, 1.15f);
  c.Add(p, "blossom", Blossom);
  c.Add(p, "sun", Sun);
  c.Add(p, "anchor", Anchor);
  c.Add(p, "sunglasses", Sunglasses);
  c.Add(p, "envelope", Envelope);
  c.Add(p, "alarm_clock", AlarmClock, 1.2f);
  c.Add(p, "puzzle_piece", PuzzlePiece);
  c.Add(p, "padlock", Padlock, 1.15f);
  c.Add(p, "feather", Feather);
  c.Add(p, "sewing_button", SewingButton, 1.15f);
  c.Add(p, "rainbow", Rainbow);
}

}  // namespace modelgen
