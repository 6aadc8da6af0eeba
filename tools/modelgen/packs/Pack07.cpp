// Pack 7: vehicles. Cars and trucks stand on their wheels, front to the right; boats and
// balloons lie on their side so that their outline shows from above.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using X = Xform;

// Puts wheels at x0 and x1 on both sides of the body. The centre height equals the radius r, so a
// wheel of radius 0.14 stands on y = 0. The sign s is handed on so that the left and right wheels
// can face opposite ways. One radius serves the whole set, so Tractor, which has two sizes, places
// its own wheels.
void FourWheels(MeshBuilder& mb, float x0, float x1, float z, float r, Color tyre, Color hub) {
  for (float x : {x0, x1})
    for (int s = -1; s <= 1; s += 2)
      parts::Wheel(mb, {x, r, s * z}, r, 0.12f, tyre, hub, static_cast<float>(s), 6);
}

// A box with the front windscreen and side windows painted on.
void Cab(MeshBuilder& mb, Vec3 centre, Vec3 size, Color body, Color glass) {
  // Callers such as FireTruck have already added a body by now. The mark keeps the repaint below
  // to the faces of this box.
  const size_t m = mb.Mark();
  mb.Box(size, body, X::T(centre));
  mb.Recolour(m, [&](Vec3 c, Vec3 n) -> std::optional<Color> {
    // Only faces that look along +x turn to glass, and only if they lie above a line a tenth of
    // the height below the middle. For the fire truck that line is 0.36 - 0.044 = 0.316. An empty
    // result leaves the face its old colour.
    if (n.x > 0.9f && c.y > centre.y - size.y * 0.1f) return glass;
    return std::nullopt;
  });
  // The windows stand 0.005 off the side walls, since two surfaces in one plane would flicker.
  // With size.z = 0.6 they lie at z = 0.305 and -0.305.
  for (int s = -1; s <= 1; s += 2)
    mb.Decal(outline::RoundedRect(size.x * 0.6f, size.y * 0.4f, 0.03f, 1), glass,
             X::Facing(centre + Vec3(0.02f, size.y * 0.15f, s * (size.z / 2 + 0.005f)),
                       {0, 0, static_cast<float>(s)}));
}

// The body is 0.5 tall from y = 0.1, so the roof is at 0.6; the 1.4 by 0.6 outline puts the front
// at x = 0.7 and the sides at z = 0.3 and -0.3. The decals use these figures plus 0.005 or 0.006,
// so they must move whenever the body changes size.
void Bus(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(1.4f, 0.6f, 0.1f, 1), 0.5f, YELLOW, YELLOW, 0.05f,
             X::T(0, 0.1f, 0));
  // Window centres fall at x = -0.45, -0.18, 0.09 and 0.36. A step of 0.27 against a width of 0.22
  // leaves posts of 0.05.
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 4; ++i)
      mb.Decal(outline::RoundedRect(0.22f, 0.16f, 0.03f, 1), SKY,
               X::Facing({-0.45f + 0.27f * i, 0.45f, s * 0.305f}, {0, 0, static_cast<float>(s)}));
  mb.Decal(outline::RoundedRect(0.2f, 0.5f, 0.04f, 1), SKY,
           X::Facing({0.705f, 0.42f, 0}, {1, 0, 0}));
  mb.Decal(outline::RoundedRect(1.2f, 0.1f, 0.02f, 1), BLACK, X::T(0, 0.605f, 0.18f));
  mb.Decal(outline::RoundedRect(1.2f, 0.1f, 0.02f, 1), BLACK, X::T(0, 0.605f, -0.18f));
  mb.Decal(outline::RoundedRect(0.2f, 0.2f, 0.03f, 1), WHITE, X::T(-0.2f, 0.606f, 0));
  FourWheels(mb, -0.42f, 0.42f, 0.28f, 0.14f, BLACK, WHITE);
}

void FireTruck(MeshBuilder& mb) {
  mb.Box({1.0f, 0.32f, 0.6f}, RED, X::T(-0.2f, 0.3f, 0));
  Cab(mb, {0.48f, 0.36f, 0}, {0.38f, 0.44f, 0.6f}, RED, SKY);
  for (int s = -1; s <= 1; s += 2)
    mb.Box({1.1f, 0.05f, 0.06f}, SILVER, X::T(-0.25f, 0.5f, s * 0.16f));
  // The rungs are 0.32 long, the distance between the centre lines of the rails at z = 0.16 and
  // -0.16, so their ends are buried in the rails.
  for (int i = 0; i < 6; ++i)
    mb.Box({0.04f, 0.04f, 0.32f}, SILVER, X::T(-0.7f + 0.19f * i, 0.5f, 0));
  // The underside is at 0.61 - 0.03 = 0.58, which is also the top of the cab (0.36 + 0.22), so the
  // box rests on the roof.
  mb.Box({0.1f, 0.06f, 0.2f}, SKY, X::T(0.48f, 0.61f, 0));
  FourWheels(mb, -0.45f, 0.45f, 0.28f, 0.14f, BLACK, SILVER);
}

void Tractor(MeshBuilder& mb) {
  mb.Box({0.6f, 0.28f, 0.36f}, GREEN, X::T(0.25f, 0.4f, 0));
  Cab(mb, {-0.2f, 0.58f, 0}, {0.36f, 0.46f, 0.44f}, GREEN, SKY);
  mb.Cylinder(0.04f, 0.04f, 0.3f, 5, BLACK, X::T(0.4f, 0.65f, 0.08f));
  // Each centre height repeats the radius, 0.32 at the rear and 0.18 at the front, so both sizes
  // rest on y = 0. Change the two numbers together.
  for (int s = -1; s <= 1; s += 2) {
    parts::Wheel(mb, {-0.22f, 0.32f, s * 0.33f}, 0.32f, 0.2f, BLACK, YELLOW, static_cast<float>(s),
                 8);
    parts::Wheel(mb, {0.4f, 0.18f, s * 0.26f}, 0.18f, 0.12f, BLACK, YELLOW, static_cast<float>(s),
                 6);
  }
}

void SteamTrain(MeshBuilder& mb) {
  // Rz(-90) swings the lathe axis from +y to +x, so the first profile point becomes the rear end.
  // Six points make five bands with one colour each. The points at -0.35 and 0.3 keep the radius
  // of 0.22 and serve only to split the wall into red, blue and red.
  mb.Lathe(
      {{0, -0.45f}, {0.22f, -0.45f}, {0.22f, -0.35f}, {0.22f, 0.3f}, {0.22f, 0.45f}, {0, 0.45f}}, 8,
      BLUE, X::T(0.15f, 0.4f, 0) * X::Rz(-90), 0, {RED, RED, BLUE, RED, BLUE});
  Cab(mb, {-0.5f, 0.46f, 0}, {0.36f, 0.52f, 0.5f}, RED, GOLD);
  mb.Box({0.44f, 0.06f, 0.56f}, BLACK, X::T(-0.5f, 0.74f, 0));
  mb.Cylinder(0.09f, 0.13f, 0.26f, 8, BLACK, X::T(0.38f, 0.72f, 0));
  mb.Sphere({0.08f, 0.06f, 0.08f}, 6, 3, GOLD, X::T(0.05f, 0.64f, 0));
  mb.Box({1.3f, 0.1f, 0.4f}, BLACK, X::T(-0.05f, 0.18f, 0));
  for (int i = 0; i < 2; ++i)
    for (int s = -1; s <= 1; s += 2)
      parts::Wheel(mb, {-0.4f + 0.6f * i, 0.16f, s * 0.22f}, 0.17f, 0.08f, RED, GOLD,
                   static_cast<float>(s), 6);
}

void Airplane(MeshBuilder& mb) {
  mb.Lathe({{0, -0.7f}, {0.1f, -0.6f}, {0.14f, -0.3f}, {0.15f, 0.3f}, {0.12f, 0.55f}, {0, 0.7f}}, 8,
           WHITE, X::T(0, 0.22f, 0) * X::Rz(-90));
  // The wings begin at z = 0.1 and -0.1, inside the fuselage, so no gap shows where they join it.
  mb.Extrude({{0.18f, 0.1f}, {-0.05f, 0.72f}, {-0.2f, 0.72f}, {-0.15f, 0.1f}}, 0.05f, BLUE, BLUE, 0,
             X::T(0, 0.18f, 0));
  mb.Extrude({{0.18f, -0.1f}, {-0.15f, -0.1f}, {-0.2f, -0.72f}, {-0.05f, -0.72f}}, 0.05f, BLUE,
             BLUE, 0, X::T(0, 0.18f, 0));
  mb.Extrude({{-0.45f, 0.05f},
              {-0.62f, 0.3f},
              {-0.7f, 0.3f},
              {-0.62f, 0.05f},
              {-0.62f, -0.05f},
              {-0.7f, -0.3f},
              {-0.62f, -0.3f},
              {-0.45f, -0.05f}},
             0.04f, BLUE, BLUE, 0, X::T(0, 0.22f, 0));
  // The fin is drawn flat, and Rx(-90) turns the second outline coordinate into height. The
  // thickness then runs from z = 0 to -0.04, and the shift of 0.02 centres it on the fuselage.
  mb.Extrude({{-0.45f, 0}, {-0.68f, 0.25f}, {-0.7f, 0.0f}}, 0.04f, BLUE, BLUE, 0,
             X::T(0, 0.3f, 0.02f) * X::Rx(-90));
  mb.Decal(outline::RoundedRect(0.14f, 0.12f, 0.04f, 1), NAVY, X::T(0.5f, 0.36f, 0));
  for (int i = 0; i < 5; ++i)
    mb.Decal(outline::Circle(0.025f, 5), NAVY, X::T(0.3f - 0.15f * i, 0.372f, 0.06f));
}

void Helicopter(MeshBuilder& mb) {
  mb.Sphere({0.38f, 0.3f, 0.3f}, 10, 5, ORANGE, X::T(0.1f, 0.38f, 0));
  // The window is computed from the same centre and radii as the body sphere above. Change both
  // together, or it leaves the surface.
  parts::Spot(mb, parts::OnEllipsoid({0.1f, 0.38f, 0}, {0.38f, 0.3f, 0.3f}, {0.8f, 0.5f, 0}), 0.16f,
              ICE, 8, 0.01f);
  mb.Cylinder(0.08f, 0.04f, 0.6f, 6, ORANGE, X::T(-0.5f, 0.42f, 0) * X::Rz(90));
  mb.Box({0.06f, 0.22f, 0.04f}, DARK_GREY, X::T(-0.78f, 0.48f, 0));
  mb.Cylinder(0.04f, 0.04f, 0.12f, 5, DARK_GREY, X::T(0.1f, 0.72f, 0));
  // The angles 30 and -60 are a right angle apart, so these two boxes cross to make four blades.
  mb.Box({1.4f, 0.03f, 0.09f}, DARK_GREY, X::T(0.1f, 0.78f, 0) * X::Ry(30));
  mb.Box({1.4f, 0.03f, 0.09f}, DARK_GREY, X::T(0.1f, 0.78f, 0) * X::Ry(-60));
  for (int s = -1; s <= 1; s += 2)
    mb.Box({0.7f, 0.04f, 0.05f}, DARK_GREY, X::T(0.1f, 0.04f, s * 0.22f));
}

void Sailboat(MeshBuilder& mb) {
  // On its side: the hull at the bottom of the picture, sails above.
  const Outline hull = {{-0.6f, -0.25f}, {0.7f, -0.25f}, {0.5f, -0.55f}, {-0.45f, -0.55f}};
  mb.Extrude(outline::Subdivide(hull, 2), 0.26f, RED, RED, 0.05f);
  mb.Box({0.06f, 0.1f, 1.0f}, WOOD, X::T(0, 0.13f, 0.25f));
  // The sails begin at x = 0.06 and -0.06, while the mast reaches only 0.03 to either side, so a
  // narrow slit separates them from it.
  mb.Extrude({{0.06f, -0.15f}, {0.06f, 0.72f}, {0.6f, -0.15f}}, 0.08f, WHITE, WHITE, 0.02f,
             X::T(0, 0.1f, 0));
  mb.Extrude({{-0.06f, -0.1f}, {-0.5f, -0.1f}, {-0.06f, 0.55f}}, 0.08f, WHITE, WHITE, 0.02f,
             X::T(0, 0.1f, 0));
  mb.Extrude({{0.0f, 0.74f}, {0.0f, 0.88f}, {0.2f, 0.81f}}, 0.04f, YELLOW, YELLOW, 0,
             X::T(0, 0.14f, 0));
}

void Submarine(MeshBuilder& mb) {
  const Outline body = outline::RoundedRect(1.3f, 0.6f, 0.28f, 2);
  mb.Extrude(body, 0.36f, AMBER, YELLOW, 0.08f, X::T(0, 0, -0.15f));
  mb.Extrude(outline::RoundedRect(0.34f, 0.3f, 0.08f, 1), 0.26f, AMBER, YELLOW, 0.05f,
             X::T(0.05f, 0.05f, 0.25f));
  mb.Box({0.04f, 0.06f, 0.2f}, NAVY, X::T(0.1f, 0.2f, 0.5f));
  mb.Box({0.12f, 0.06f, 0.04f}, NAVY, X::T(0.15f, 0.2f, 0.6f));
  for (int i = 0; i < 3; ++i) {
    // The pale disc lies 0.005 above the dark one, and the difference in radius, 0.09 - 0.055,
    // leaves a dark rim of 0.035. With the heights swapped the pale disc would vanish.
    mb.Decal(outline::Circle(0.09f, 8), NAVY, X::T(-0.3f + 0.3f * i, 0.365f, -0.15f));
    mb.Decal(outline::Circle(0.055f, 8), ICE, X::T(-0.3f + 0.3f * i, 0.37f, -0.15f));
  }
  // Raising a piece 0.12 thick by 0.12 centres it in the body, which is 0.36 deep.
  mb.Extrude({{-0.62f, -0.15f}, {-0.78f, 0.1f}, {-0.8f, -0.4f}}, 0.12f, NAVY, NAVY, 0,
             X::T(0, 0.12f, 0));
}

void HotAirBalloon(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0.1f, 0},
            {0.3f, 0.12f},
            {0.5f, 0.4f},
            {0.55f, 0.65f},
            {0.48f, 0.88f},
            {0.28f, 1.02f},
            {0, 1.06f}},
           10, RED);
  // Paints before the basket and ropes exist, so they keep their own colours, and before the tilt,
  // because the stripes are measured around the upright y axis.
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    // Adding PI moves the angle to 0..2 PI. Without it the cast, which rounds towards zero, would
    // merge the sectors on either side of angle 0. The ten sectors match the ten lathe sides: 90
    // degrees gives 270 / 36 = 7.5, so sector 7, which is odd and yellow.
    const float a = std::atan2(c.z, c.x) + engine::PI;
    return static_cast<int>(a / (2 * engine::PI) * 10) % 2 ? YELLOW : std::optional<Color>();
  });
  mb.Box({0.26f, 0.2f, 0.26f}, WOOD, X::T(0, -0.3f, 0));
  for (int i = 0; i < 4; ++i) {
    const float a = (45 + 90.0f * i) * engine::DEG2RAD;
    mb.Tube({{0.11f * std::cos(a), -0.2f, 0.11f * std::sin(a)},
             {0.1f * std::cos(a), 0.02f, 0.1f * std::sin(a)}},
            {0.015f}, 3, DARK_BROWN);
  }
  // Comes last and starts from m, so envelope, basket and ropes tip over as one.
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.4f, 0) * X::Rx(70)).Point(p); });
}

void Ambulance(MeshBuilder& mb) {
  mb.Box({0.9f, 0.5f, 0.62f}, WHITE, X::T(-0.2f, 0.4f, 0));
  Cab(mb, {0.42f, 0.34f, 0}, {0.36f, 0.36f, 0.62f}, WHITE, SKY);
  // The two bars of the cross lie at 0.655 and 0.656, above a roof at 0.65. The step of 0.001
  // keeps them out of one plane where they overlap.
  mb.Decal(outline::RoundedRect(0.3f, 0.1f, 0.01f, 1), RED, X::T(-0.2f, 0.655f, 0));
  mb.Decal(outline::RoundedRect(0.1f, 0.3f, 0.01f, 1), RED, X::T(-0.2f, 0.656f, 0));
  for (int s = -1; s <= 1; s += 2)
    mb.Decal(outline::RoundedRect(1.2f, 0.06f, 0.01f, 1), RED,
             X::Facing({0.0f, 0.3f, s * 0.315f}, {0, 0, static_cast<float>(s)}));
  mb.Box({0.1f, 0.08f, 0.22f}, RED, X::T(0.2f, 0.69f, 0));
  FourWheels(mb, -0.42f, 0.42f, 0.28f, 0.14f, BLACK, WHITE);
}

void RaceCar(MeshBuilder& mb) {
  // Only the half with x >= 0 is listed, from z = 0.75 to -0.6; MirrorX supplies the other half.
  const Outline body = outline::MirrorX({{0, 0.75f},
                                         {0.08f, 0.7f},
                                         {0.12f, 0.3f},
                                         {0.2f, 0.0f},
                                         {0.2f, -0.5f},
                                         {0.15f, -0.6f},
                                         {0, -0.6f}});
  mb.Extrude(body, 0.16f, DARK_GREEN, GREEN, 0.04f, X::T(0, 0.1f, 0));
  mb.Box({0.7f, 0.05f, 0.14f}, BLACK, X::T(0, 0.14f, 0.72f));
  mb.Box({0.6f, 0.05f, 0.16f}, BLACK, X::T(0, 0.36f, -0.62f));
  mb.Box({0.05f, 0.14f, 0.1f}, BLACK, X::T(0, 0.28f, -0.6f));
  mb.Sphere({0.1f, 0.1f, 0.1f}, 6, 4, YELLOW, X::T(0, 0.3f, -0.05f));
  mb.Decal(outline::Circle(0.07f, 8), YELLOW, X::T(0, 0.261f, 0.35f));
  for (float z : {0.45f, -0.42f})
    for (int s = -1; s <= 1; s += 2)
      mb.Cylinder(0.14f, 0.14f, 0.16f, 6, BLACK, X::T(s * 0.3f, 0.14f, z) * X::Rz(90), 30);
  // The car is modelled along z and turned here to lie along x. Starting at 0 instead of a mark
  // turns whatever the builder holds, so this relies on the car being its only content.
  mb.Deform(0, [](Vec3 p) { return X::Ry(-90).Point(p); });
}

void CementMixer(MeshBuilder& mb) {
  Cab(mb, {0.5f, 0.4f, 0}, {0.32f, 0.44f, 0.56f}, ORANGE, SKY);
  mb.Box({1.3f, 0.12f, 0.5f}, BLACK, X::T(-0.05f, 0.22f, 0));
  const size_t drum = mb.Mark();
  mb.Lathe({{0, -0.4f},
            {0.16f, -0.38f},
            {0.28f, -0.15f},
            {0.3f, 0.05f},
            {0.22f, 0.3f},
            {0.12f, 0.42f},
            {0, 0.42f}},
           10, GREY);
  // Adding the height to the angle makes the bands climb round the drum as a spiral. At 90 degrees
  // and y = 0 the sum is 1 + 8 = 9, odd, so orange; at y = 0.4 it is 10 and stays grey. The 8
  // keeps the sum positive. Where the angle wraps, the sum jumps by 4, an even number, so the
  // pattern has no seam.
  mb.Recolour(drum, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float a = std::atan2(c.z, c.x) / (2 * engine::PI);
    return static_cast<int>(std::floor(a * 4 + c.y * 2.5f + 8)) % 2 ? ORANGE
                                                                    : std::optional<Color>();
  });
  // Must follow the repaint, which needs the drum upright. The drum mark leaves the cab and
  // chassis where they are.
  mb.Deform(drum, [](Vec3 p) { return (X::T(-0.25f, 0.55f, 0) * X::Rz(-70)).Point(p); });
  FourWheels(mb, -0.45f, 0.45f, 0.26f, 0.14f, BLACK, GREY);
}

}  // namespace

// The builders above are local to this file, so this function is how they reach the catalogue,
// each under its own name.
void AddPack07(Catalogue& c) {
  const std::string p = "Pack07";
  c.Add(p, "bus", Bus);
  c.Add(p, "fire_truck", FireTruck);
  c.Add(p, "tractor", Tractor);
  c.Add(p, "steam_train", SteamTrain);
  c.Add(p, "airplane", Airplane);
  c.Add(p, "helicopter", Helicopter);
  c.Add(p, "sailboat", Sailboat);
  c.Add(p, "submarine", Submarine);
  c.Add(p, "hot_air_balloon", HotAirBalloon);
  c.Add(p, "ambulance", Ambulance);
  c.Add(p, "race_car", RaceCar);
  c.Add(p, "cement_mixer", CementMixer);
}

}  // namespace modelgen
