// Pack 5: tools. Long tools lie across the diagonal so that they stay easy to tap.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using X = Xform;

// Turns everything built since `mark` by `deg` about the vertical axis.
void Turn(MeshBuilder& mb, size_t mark, float deg) {
  // Turning about the vertical axis leaves heights alone, so parts resting on the ground stay
  // there. Callers use it as their last step, because anything added afterwards would keep its
  // unturned position.
  mb.Deform(mark, [deg](Vec3 p) { return X::Ry(deg).Point(p); });
}

void Hammer(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The handle runs from z = -0.75 to 0.35 and so ends inside the head, which starts at z = 0.30.
  // Such overlaps hide the joints between separate solids.
  mb.Cylinder(0.09f, 0.08f, 1.1f, 6, WOOD, X::T(0, 0.12f, -0.2f) * X::Rx(90));
  mb.Capsule(0.11f, 0.36f, 6, RED, X::T(0, 0.12f, -0.55f) * X::Rx(90));
  mb.Box({0.5f, 0.24f, 0.24f}, SLATE, X::T(0.05f, 0.14f, 0.42f));
  mb.Cylinder(0.13f, 0.13f, 0.16f, 8, SLATE, X::T(0.36f, 0.14f, 0.42f) * X::Rz(90));
  // The claw starts at x = -0.2, exactly the left face of the head box (0.05 - 0.25).
  mb.Extrude({{-0.2f, 0.1f}, {-0.55f, 0.24f}, {-0.5f, 0.1f}, {-0.2f, -0.04f}}, 0.18f, SLATE, SLATE,
             0, X::T(0, 0.05f, 0.35f));
  Turn(mb, m, -40);
}

void Wrench(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The radius drops to 0.12 within 0.55 radians of the +z direction and is 0.26 elsewhere, giving
  // a gap of about 63 degrees. Passing the difference through atan2 wraps it into half a turn
  // either way: for a = 2 PI the raw 270 degrees becomes 90, well outside the gap.
  const Outline jaw = outline::Radial(20, [](float a) {
    // An open C: the gap faces +z.
    const float d =
        std::fabs(std::atan2(std::sin(a - engine::PI / 2), std::cos(a - engine::PI / 2)));
    return d < 0.55f ? 0.12f : 0.26f;
  });
  mb.Extrude(jaw, 0.12f, GREY, SILVER, 0, X::T(0, 0, 0.55f));
  mb.Extrude(outline::RoundedRect(0.16f, 0.9f, 0.06f, 1), 0.1f, GREY, SILVER, 0.02f,
             X::T(0, 0.01f, 0));
  // LatheLoop sweeps a closed profile that stays off the axis, so the inner radius of 0.1 leaves a
  // real hole through the ring.
  mb.LatheLoop({{0.1f, 0}, {0.22f, 0}, {0.22f, 0.12f}, {0.1f, 0.12f}}, 8, SILVER,
               X::T(0, 0, -0.52f));
  mb.Decal(outline::RoundedRect(0.06f, 0.5f, 0.02f, 1), GREY, X::T(0, 0.115f, 0));
  Turn(mb, m, -40);
}

void Screwdriver(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Lathe({{0, -0.5f},
            {0.14f, -0.48f},
            {0.17f, -0.4f},
            {0.17f, -0.1f},
            {0.12f, 0.0f},
            {0.06f, 0.02f},
            {0, 0.02f}},
           8, GREEN, {}, 0, {BLACK, GREEN, GREEN, BLACK, BLACK, BLACK});
  // Stripes only the straight part of the grip, and must run before the Deform below while the
  // tool still stands along y. The angle is cut into eight sectors: 22.5 degrees becomes 202.5
  // after adding PI, which is 4.5 sectors, so 4 and green. A full turn gives 8, even like sector
  // 0, so the seam matches.
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    if (c.y > -0.4f && c.y < -0.1f) {
      const float a = std::atan2(c.z, c.x) + engine::PI;
      return static_cast<int>(a / (2 * engine::PI) * 8) % 2 ? BLACK : GREEN;
    }
    return std::nullopt;
  });
  mb.Cylinder(0.035f, 0.035f, 0.55f, 6, SILVER, X::T(0, 0.28f, 0));
  mb.Box({0.12f, 0.12f, 0.02f}, SILVER, X::T(0, 0.58f, 0));
  // The lift of 0.17 is the grip's largest radius, so the handle rests on the ground once it is
  // laid down.
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.17f, 0) * X::Ry(-40) * X::Rx(90)).Point(p); });
}

void Saw(MeshBuilder& mb) {
  Outline blade = {{-0.25f, 0.2f}, {0.75f, 0.1f}};
  // Each tooth adds a notch and then a point half a step further on: i = 0 gives x = 0.75 and
  // 0.695, i = 8 gives -0.13 and -0.185. x keeps falling, so the outline carries on round to the
  // closing corner at -0.25 without crossing itself.
  for (int i = 0; i < 9; ++i) {
    const float x = 0.75f - 0.11f * i;
    blade.push_back({x, -0.1f});
    blade.push_back({x - 0.055f, -0.18f});
  }
  blade.push_back({-0.25f, -0.18f});
  mb.Extrude(blade, 0.05f, GREY, SILVER, 0, X::T(0, 0.05f, 0));
  const Outline handle = outline::RoundedRect(0.42f, 0.46f, 0.12f, 2);
  mb.Extrude(handle, 0.14f, DARK_RED, ORANGE, 0.03f, X::T(-0.42f, 0, 0.02f));
  mb.Decal(outline::RoundedRect(0.22f, 0.14f, 0.06f, 1), DARK_RED, X::T(-0.4f, 0.145f, 0.06f));
  mb.Decal(outline::Circle(0.02f, 5), SILVER, X::T(-0.18f, 0.145f, -0.1f));
  // Starting from 0 turns everything in the builder, so this relies on the builder being empty on
  // entry.
  mb.Deform(0, [](Vec3 p) { return X::Ry(-30).Point(p); });
}

void Pliers(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  for (int s = -1; s <= 1; s += 2) {
    const float f = static_cast<float>(s);
    // Handles and jaws both start at the pivot, and f mirrors them across x = 0. The three radii
    // belong to the three path points.
    mb.Tube({{0, 0.1f, 0}, {f * 0.12f, 0.1f, -0.3f}, {f * 0.2f, 0.1f, -0.7f}},
            {0.07f, 0.08f, 0.07f}, 6, RED);
    mb.Extrude({{0, 0}, {f * 0.1f, 0.05f}, {f * 0.06f, 0.45f}, {0.0f, 0.48f}}, 0.1f, GREY, SILVER,
               0, X::T(0, 0.05f, 0));
  }
  // The pivot spans heights 0.02 to 0.18 while the jaws span 0.05 to 0.15, so it shows above and
  // below them.
  mb.Cylinder(0.08f, 0.08f, 0.16f, 8, DARK_GREY, X::T(0, 0.1f, 0));
  Turn(mb, m, -35);
}

void PaintRoller(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Cylinder(0.2f, 0.2f, 0.8f, 10, BLUE, X::T(0, 0.2f, 0.35f) * X::Rz(90));
  // The wire starts at x = 0.42, just clear of the roller's end at 0.4, then bends back to x = 0
  // to meet the handle on the centre line. It stays at the roller's axle height of 0.2.
  mb.Tube({{0.42f, 0.2f, 0.35f},
           {0.5f, 0.2f, 0.35f},
           {0.5f, 0.2f, 0.05f},
           {0.0f, 0.2f, -0.05f},
           {0.0f, 0.2f, -0.2f}},
          {0.03f}, 4, SILVER);
  mb.Capsule(0.08f, 0.45f, 6, YELLOW, X::T(0, 0.2f, -0.5f) * X::Rx(90));
  mb.Sphere({0.1f, 0.03f, 0.14f}, 6, 2, BLUE, X::T(-0.2f, 0.02f, 0.1f));
  Turn(mb, m, -25);
}

void Bolt(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Cylinder(0.3f, 0.3f, 0.2f, 6, SILVER, X::T(0, 0.5f, 0));
  std::vector<Vec2> thread = {{0, -0.45f}};
  // Alternates crest radius 0.14 and root radius 0.12 every 0.07 of height. The last root is at
  // 0.34, and the shaft then ends at 0.4, which is the underside of the head.
  for (int i = 0; i < 6; ++i) {
    thread.push_back({0.14f, -0.43f + 0.14f * i});
    thread.push_back({0.12f, -0.36f + 0.14f * i});
  }
  thread.push_back({0.13f, 0.4f});
  thread.push_back({0, 0.4f});
  mb.Lathe(thread, 8, GREY, {}, 0, {GREY, SILVER});
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.3f, 0) * X::Ry(-35) * X::Rx(90)).Point(p); });
}

void HexNut(MeshBuilder& mb) {
  mb.LatheLoop({{0.24f, 0},
                {0.52f, 0},
                {0.6f, 0.06f},
                {0.6f, 0.3f},
                {0.52f, 0.36f},
                {0.3f, 0.36f},
                {0.24f, 0.33f},
                {0.22f, 0.27f},
                {0.22f, 0.06f}},
               6, SILVER, {}, 30);
  // Greys only the sloping bevels. Flat faces have a vertical normal part near 1 and walls near 0,
  // so both stay silver, while the outer bevel, which rises 0.06 over 0.08, comes out between 0.75
  // and 0.8.
  mb.Recolour(0, [](Vec3, Vec3 n) -> std::optional<Color> {
    if (std::fabs(n.y) < 0.9f && std::fabs(n.y) > 0.3f) return GREY;
    return std::nullopt;
  });
}

void Shovel(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // Only the right half is listed. It starts and ends on x = 0, so that the mirrored half joins it
  // there.
  const Outline blade =
      outline::MirrorX({{0, 0.05f}, {0.26f, 0.05f}, {0.3f, -0.25f}, {0.2f, -0.48f}, {0, -0.58f}});
  mb.Extrude(blade, 0.06f, GREY, SILVER, 0.02f, X::T(0, 0.05f, -0.2f));
  mb.Box({0.12f, 0.1f, 0.2f}, GREY, X::T(0, 0.09f, -0.12f));
  mb.Cylinder(0.05f, 0.05f, 0.8f, 6, WOOD, X::T(0, 0.09f, 0.35f) * X::Rx(90));
  // The ring covers 300 degrees and leaves 60 open. A chord across that opening lies 0.13 * cos
  // 30, about 0.11, from the ring's centre, and the grip bar below is offset by just that much.
  mb.Torus(0.13f, 0.04f, 8, 4, RED, X::T(0, 0.09f, 0.85f), 300, 120);
  mb.Box({0.26f, 0.08f, 0.08f}, RED, X::T(0, 0.09f, 0.96f));
  Turn(mb, m, -35);
}

void Axe(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  mb.Cylinder(0.07f, 0.06f, 1.2f, 6, WOOD, X::T(0, 0.1f, -0.1f) * X::Rx(90));
  const Outline head = {{-0.06f, 0.12f},  {0.22f, 0.16f},   {0.45f, 0.32f},
                        {0.5f, 0.0f},     {0.45f, -0.32f},  {0.22f, -0.16f},
                        {-0.06f, -0.12f}, {-0.18f, -0.06f}, {-0.18f, 0.06f}};
  mb.Extrude(outline::Subdivide(head, 2), 0.12f, DARK_RED, RED, 0.03f, X::T(0, 0.04f, 0.42f));
  // The head spans heights 0.04 to 0.16, so the bright edge floats 0.005 above it. Raising the
  // head means raising this too.
  mb.Decal({{0.4f, 0.3f}, {0.5f, 0.0f}, {0.4f, -0.3f}, {0.36f, 0.0f}}, SILVER,
           X::T(0, 0.165f, 0.42f));
  mb.Capsule(0.08f, 0.2f, 6, DARK_RED, X::T(0, 0.1f, -0.6f) * X::Rx(90));
  Turn(mb, m, -40);
}

void TapeMeasure(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(0.75f, 0.75f, 0.22f, 3), 0.32f, AMBER, YELLOW, 0.06f,
             X::T(-0.2f, 0, 0.1f));
  mb.Cylinder(0.2f, 0.2f, 0.04f, 10, DARK_GREY, X::T(-0.2f, 0.33f, 0.1f));
  mb.Decal(outline::Circle(0.08f, 6), YELLOW, X::T(-0.2f, 0.355f, 0.1f));
  mb.Box({0.55f, 0.04f, 0.18f}, YELLOW, X::T(0.42f, 0.05f, -0.18f));
  // Even ticks are long and odd ones short. They run from x = 0.22 to 0.58, which stays within the
  // blade, and lie 0.005 above its top at 0.07.
  for (int i = 0; i < 5; ++i)
    mb.Decal(outline::RoundedRect(0.015f, i % 2 ? 0.07f : 0.12f, 0.005f, 1), BLACK,
             X::T(0.22f + 0.09f * i, 0.075f, -0.22f));
  mb.Box({0.04f, 0.1f, 0.2f}, DARK_GREY, X::T(0.7f, 0.07f, -0.18f));
}

void Toolbox(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(1.2f, 0.6f, 0.06f, 1), 0.42f, DARK_RED, RED, 0.04f);
  mb.Box({1.24f, 0.08f, 0.64f}, DARK_RED, X::T(0, 0.33f, 0));
  mb.Torus(0.3f, 0.04f, 8, 4, SILVER, X::T(0, 0.44f, 0) * X::Rx(90), 180, 0);
  for (int s = -1; s <= 1; s += 2) {
    // The brackets stand at x = 0.3 either side because the half ring of the handle, with radius
    // 0.3, ends there.
    mb.Box({0.1f, 0.1f, 0.08f}, SILVER, X::T(s * 0.3f, 0.46f, 0));
    mb.Box({0.12f, 0.12f, 0.04f}, SILVER, X::T(s * 0.4f, 0.3f, -0.31f));
  }
}

}  // namespace

// The names are plain strings beside the functions, so renaming a builder does not rename its
// model.
void AddPack05(Catalogue& c) {
  const std::string p = "Pack05";
  c.Add(p, "hammer", Hammer);
  c.Add(p, "wrench", Wrench);
  c.Add(p, "screwdriver", Screwdriver);
  c.Add(p, "saw", Saw);
  c.Add(p, "pliers", Pliers);
  c.Add(p, "paint_roller", PaintRoller);
  c.Add(p, "bolt", Bolt);
  c.Add(p, "hex_nut", HexNut, 1.15f);
  c.Add(p, "shovel", Shovel);
  c.Add(p, "axe", Axe);
  c.Add(p, "tape_measure", TapeMeasure);
  c.Add(p, "toolbox", Toolbox);
}

}  // namespace modelgen
