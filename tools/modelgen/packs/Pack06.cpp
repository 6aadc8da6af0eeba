// Pack 6: sports.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using X = Xform;

constexpr Color TENNIS = Color::Hex(0xD4E157);

void SoccerBall(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.55f, 0.55f, 0.55f}, 12, 7, WHITE, X::T(0, 0.55f, 0));
  const float phi = 1.618f;
  // These twelve directions are the corners of a regular icosahedron, with phi the golden ratio,
  // which is where a soccer ball has its pentagons. They are about 1.9 long, so they are
  // normalised before the dot product.
  const Vec3 patches[12] = {{0, 1, phi}, {0, 1, -phi}, {0, -1, phi}, {0, -1, -phi},
                            {1, phi, 0}, {1, -phi, 0}, {-1, phi, 0}, {-1, -phi, 0},
                            {phi, 0, 1}, {phi, 0, -1}, {-phi, 0, 1}, {-phi, 0, -1}};
  // A limit of 0.94 accepts normals within about 20 degrees of a patch centre. Neighbouring
  // centres are about 63 degrees apart, so patches cannot merge.
  mb.Recolour(m, [&](Vec3, Vec3 n) -> std::optional<Color> {
    for (const Vec3& p : patches)
      if (Vec3::Dot(n, p.Normalized()) > 0.94f) return BLACK;
    return std::nullopt;
  });
}

void Basketball(MeshBuilder& mb) {
  const Vec3 c(0, 0.55f, 0);
  mb.Sphere({0.55f, 0.55f, 0.55f}, 12, 7, ORANGE, X::T(c));
  parts::SphereLine(
      mb, c, 0.56f, [](float t) { return Vec3(std::cos(t), std::sin(t), 0); }, 0.15f,
      engine::PI - 0.15f, 6, 0.05f, BLACK);
  parts::SphereLine(
      mb, c, 0.56f, [](float t) { return Vec3(0, std::sin(t), std::cos(t)); }, 0.15f,
      engine::PI - 0.15f, 6, 0.05f, BLACK);
  // The fixed x bows these lines out to either side. The vectors are not unit length (at the top
  // it is (0.62, 1, 0), about 1.18), so this counts on SphereLine using them as directions only.
  for (int s = -1; s <= 1; s += 2)
    parts::SphereLine(
        mb, c, 0.56f, [s](float t) { return Vec3(s * 0.62f, std::sin(t), std::cos(t) * 0.8f); },
        0.3f, engine::PI - 0.3f, 6, 0.05f, BLACK);
}

// The height term of the seam peaks at 1.65 for t = 0 and PI and falls to -0.15 a quarter turn
// later, slightly below the equator. All terms repeat after 2 PI, so the line closes on itself.
void TennisBall(MeshBuilder& mb) {
  const Vec3 c(0, 0.5f, 0);
  mb.Sphere({0.5f, 0.5f, 0.5f}, 12, 7, TENNIS, X::T(c));
  // The seam dips and rises twice around the ball; only the upper half shows.
  parts::SphereLine(
      mb, c, 0.51f,
      [](float t) { return Vec3(std::cos(t), 0.75f + 0.9f * std::cos(2 * t), std::sin(t)); }, 0,
      2 * engine::PI, 24, 0.06f, WHITE);
}

void RugbyBall(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0, -0.72f},
            {0.18f, -0.58f},
            {0.34f, -0.32f},
            {0.4f, 0},
            {0.34f, 0.32f},
            {0.18f, 0.58f},
            {0, 0.72f}},
           10, BROWN, {}, 0, {BROWN, WHITE, BROWN, BROWN, WHITE, BROWN});
  // The lift of 0.4 equals the widest radius, so the ball lies on the ground and its top is at
  // 0.8.
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.4f, 0) * X::Ry(30) * X::Rz(-90)).Point(p); });
  // The laces are added after the ball was turned, so they need the same 30 degrees themselves,
  // and they sit just above the top.
  mb.Decal(outline::RoundedRect(0.34f, 0.04f, 0.01f, 1), WHITE, X::T(0, 0.81f, 0) * X::Ry(30));
  // The shift is applied before the turn, so the stitches spread along the ball's long axis, at
  // -0.12, -0.04, 0.04 and 0.12. They lie 0.005 above the seam.
  for (int i = 0; i < 4; ++i)
    mb.Decal(outline::RoundedRect(0.03f, 0.12f, 0.01f, 1), WHITE,
             X::Ry(30) * X::T(-0.12f + 0.08f * i, 0.815f, 0));
}

void BowlingPin(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // Ten points give nine segments and nine colours. The red ones cover heights 0.55 to 0.7 and
  // 0.78 to 0.9, leaving the narrow neck white between them.
  mb.Lathe({{0, 0},
            {0.2f, 0},
            {0.28f, 0.15f},
            {0.3f, 0.3f},
            {0.22f, 0.55f},
            {0.12f, 0.7f},
            {0.12f, 0.78f},
            {0.17f, 0.9f},
            {0.15f, 1.0f},
            {0, 1.05f}},
           10, WHITE, {}, 0, {WHITE, WHITE, WHITE, WHITE, RED, WHITE, RED, WHITE, WHITE});
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.3f, -0.5f) * X::Ry(-40) * X::Rx(90)).Point(p); });
}

void PingPongPaddle(MeshBuilder& mb) {
  mb.Extrude(outline::Ellipse(0.42f, 0.45f, 16), 0.1f, BLACK, RED, 0.03f, X::T(0, 0, 0.15f));
  mb.Box({0.14f, 0.1f, 0.45f}, WOOD, X::T(0, 0.05f, -0.45f));
  mb.Sphere({0.14f, 0.14f, 0.14f}, 8, 5, WHITE, X::T(0.42f, 0.14f, -0.35f));
}

void Medal(MeshBuilder& mb) {
  mb.Extrude({{-0.3f, 0.05f}, {-0.1f, 0.05f}, {0.28f, 0.85f}, {0.08f, 0.85f}}, 0.06f, BLUE, BLUE);
  // Lifted by 0.06, the thickness of the first ribbon, so that this one crosses on top of it.
  mb.Extrude({{0.1f, 0.05f}, {0.3f, 0.05f}, {-0.08f, 0.85f}, {-0.28f, 0.85f}}, 0.06f, RED, RED, 0,
             X::T(0, 0.06f, 0));
  mb.Lathe({{0, -0.05f},
            {0.4f, -0.05f},
            {0.44f, 0.04f},
            {0.4f, 0.12f},
            {0.32f, 0.13f},
            {0.3f, 0.1f},
            {0, 0.1f}},
           14, GOLD, X::T(0, 0.05f, -0.2f), 0, {GOLD, GOLD, GOLD, GOLD, AMBER, AMBER});
  const Outline one = {{-0.04f, -0.18f}, {0.06f, -0.18f}, {0.06f, 0.2f}, {-0.02f, 0.2f},
                       {-0.12f, 0.1f},   {-0.1f, 0.06f},  {-0.04f, 0.1f}};
  // The numeral starts on the recessed face at 0.05 + 0.1 = 0.15 and reaches 0.19, just above the
  // rim at 0.18.
  mb.Extrude(one, 0.04f, GOLD, GOLD, 0, X::T(0, 0.15f, -0.2f));
}

void Whistle(MeshBuilder& mb) {
  mb.Cylinder(0.26f, 0.26f, 0.42f, 10, SKY, X::T(-0.1f, 0.26f, 0) * X::Rx(90));
  mb.Box({0.5f, 0.2f, 0.3f}, BLUE, X::T(0.3f, 0.36f, -0.08f));
  mb.Decal(outline::RoundedRect(0.16f, 0.12f, 0.03f, 1), NAVY, X::T(0.12f, 0.465f, -0.08f));
  mb.Torus(0.12f, 0.035f, 8, 4, WHITE, X::T(-0.42f, 0.26f, 0.05f) * X::Rz(90));
}

void Shuttlecock(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Sphere({0.16f, 0.16f, 0.16f}, 8, 4, WHITE, X::T(0, 0, 0));
  mb.Cylinder(0.16f, 0.16f, 0.08f, 8, RED, X::T(0, 0.06f, 0));
  // A second mark limits the recolouring to the skirt, while the first one lets the final Deform
  // move cork and skirt together.
  const size_t skirt = mb.Mark();
  mb.Lathe({{0.15f, 0.08f}, {0.26f, 0.35f}, {0.4f, 0.7f}, {0.36f, 0.7f}, {0, 0.66f}}, 10, WHITE);
  // Upward faces, which close the open end, turn grey first. The rest is striped in ten sectors,
  // so this has to run while the axis is still vertical. The empty optional is spelled out because
  // both branches of the conditional need a common type.
  mb.Recolour(skirt, [](Vec3 c, Vec3 n) -> std::optional<Color> {
    if (n.y > 0.8f) return GREY;
    const float a = std::atan2(c.z, c.x) + engine::PI;
    return static_cast<int>(a / (2 * engine::PI) * 10) % 2 ? SILVER : std::optional<Color>();
  });
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.4f, 0) * X::Ry(-40) * X::Rx(85)).Point(p); });
}

void Dumbbell(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Cylinder(0.06f, 0.06f, 1.2f, 6, SILVER, X::Rz(90));
  for (int s = -1; s <= 1; s += 2) {
    mb.Cylinder(0.34f, 0.34f, 0.12f, 6, DARK_GREY, X::T(s * 0.36f, 0, 0) * X::Rz(90), 30);
    mb.Cylinder(0.26f, 0.26f, 0.1f, 6, RED, X::T(s * 0.48f, 0, 0) * X::Rz(90), 30);
    mb.Cylinder(0.08f, 0.08f, 0.06f, 6, SILVER, X::T(s * 0.58f, 0, 0) * X::Rz(90));
  }
  // The bar is built around y = 0, and the lift of 0.34 is the radius of the larger plates, so
  // nothing sinks below the ground.
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.34f, 0) * X::Ry(30)).Point(p); });
}

void Skateboard(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Extrude(outline::RoundedRect(1.35f, 0.44f, 0.2f, 3), 0.06f, WOOD, HOT_PINK, 0,
             X::T(0, 0.2f, 0));
  mb.Decal(outline::Star(5, 0.16f, 0.07f), YELLOW, X::T(0, 0.261f, 0));
  mb.Decal(outline::RoundedRect(0.16f, 0.3f, 0.06f, 1), YELLOW, X::T(0.35f, 0.261f, 0));
  mb.Decal(outline::RoundedRect(0.16f, 0.3f, 0.06f, 1), YELLOW, X::T(-0.35f, 0.261f, 0));
  // Bends up only what lies beyond 0.45 from the middle: the tips at 0.675 rise by 0.225 * 0.5,
  // about 0.11. It runs before the wheels are added, and they sit at 0.42, under the flat part.
  mb.Deform(m, [](Vec3 p) {
    const float over = std::max(std::fabs(p.x) - 0.45f, 0.0f);
    return Vec3(p.x, p.y + over * 0.5f, p.z);
  });
  for (int i = 0; i < 2; ++i) {
    const float x = i ? 0.42f : -0.42f;
    mb.Box({0.08f, 0.06f, 0.44f}, SILVER, X::T(x, 0.15f, 0));
    for (int s = -1; s <= 1; s += 2)
      parts::Wheel(mb, {x, 0.08f, s * 0.25f}, 0.08f, 0.08f, YELLOW, YELLOW, static_cast<float>(s),
                   6);
  }
  // Uses the same mark again, so deck, decals and wheels now turn together.
  mb.Deform(m, [](Vec3 p) { return X::Ry(30).Point(p); });
}

void Trophy(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0, 0},
            {0.34f, 0},
            {0.34f, 0.12f},
            {0.12f, 0.16f},
            {0.09f, 0.35f},
            {0.18f, 0.42f},
            {0.4f, 0.58f},
            {0.46f, 0.95f},
            {0.4f, 0.96f},
            {0, 0.85f}},
           10, GOLD, {}, 0, {DARK_BROWN, DARK_BROWN, GOLD, GOLD, GOLD, GOLD, GOLD, AMBER, AMBER});
  // Each handle sweeps 200 degrees. Starting at 80 centres it on 180, and starting at -100 centres
  // it on 0, so the two bulge outwards on opposite sides and their ends run into the cup.
  for (int s = -1; s <= 1; s += 2)
    mb.Torus(0.16f, 0.04f, 6, 4, GOLD, X::T(s * 0.45f, 0.72f, 0) * X::Rx(90), 200,
             s < 0 ? 80.0f : -100.0f);
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.35f, -0.48f) * X::Rx(80)).Point(p); });
  // Added after the trophy is laid back, so this position is in final coordinates and must be
  // adjusted by hand if the tilt above changes.
  mb.Decal(outline::RoundedRect(0.3f, 0.1f, 0.02f, 1), AMBER, X::T(0, 0.7f, -0.42f));
}

}  // namespace

void AddPack06(Catalogue& c) {
  const std::string p = "Pack06";
  c.Add(p, "soccer_ball", SoccerBall, 1.2f);
  c.Add(p, "basketball", Basketball, 1.2f);
  c.Add(p, "tennis_ball", TennisBall, 1.1f);
  c.Add(p, "rugby_ball", RugbyBall);
  c.Add(p, "bowling_pin", BowlingPin);
  c.Add(p, "ping_pong_paddle", PingPongPaddle);
  c.Add(p, "medal", Medal, 1.2f);
  c.Add(p, "whistle", Whistle, 1.2f);
  c.Add(p, "shuttlecock", Shuttlecock);
  c.Add(p, "dumbbell", Dumbbell);
  c.Add(p, "skateboard", Skateboard);
  c.Add(p, "trophy", Trophy);
}

}  // namespace modelgen
