// Pack 9: music.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Palette.h"
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen {

namespace {

using namespace pal;
using X = Xform;

// Built straight along z with its details in simple coordinates, then turned as a whole by the
// last call.
void Guitar(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The third circle fills the waist. Without it the two large circles would meet at a half width
  // of about 0.22; with it the body is about 0.27 wide there.
  const Outline body =
      outline::CircleUnion({{0, -0.2f, 0.34f}, {0, 0.2f, 0.26f}, {0, 0.0f, 0.28f}}, 26);
  mb.Extrude(body, 0.2f, DARK_BROWN, ORANGE, 0.04f, X::T(0, 0, -0.3f));
  mb.Decal(outline::Circle(0.1f, 10), BLACK, X::T(0, 0.205f, -0.22f));
  mb.Box({0.12f, 0.08f, 0.62f}, DARK_BROWN, X::T(0, 0.2f, 0.35f));
  mb.Box({0.18f, 0.08f, 0.2f}, DARK_BROWN, X::T(0, 0.2f, 0.74f));
  mb.Box({0.2f, 0.04f, 0.06f}, DARK_BROWN, X::T(0, 0.2f, -0.45f));
  // The strings lie at y = 0.245, just above the neck, whose top is 0.2 + 0.04 = 0.24.
  for (int i = 0; i < 3; ++i)
    mb.Decal(outline::RoundedRect(0.012f, 1.0f, 0.004f, 1), SILVER,
             X::T(-0.03f + 0.03f * i, 0.245f, 0.15f));
  mb.Deform(m, [](Vec3 p) { return X::Ry(-35).Point(p); });
}

// The drum is built standing and tipped by the last call. That call first lowers it by 0.25, half
// its height, so it turns about its middle and not about its base, and then raises it to y = 0.3.
// The sticks are added before it, so they stay on the skin.
void Drum(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // Ten points make nine bands, coloured from the bottom up: the hoops are gold, the wall is blue
  // and the last band, the skin, is cream. A new point needs a new colour at the same place in the
  // list.
  mb.Lathe({{0, 0},
            {0.5f, 0},
            {0.52f, 0.04f},
            {0.52f, 0.08f},
            {0.5f, 0.1f},
            {0.5f, 0.4f},
            {0.52f, 0.42f},
            {0.52f, 0.47f},
            {0.5f, 0.5f},
            {0, 0.5f}},
           10, BLUE, {}, 0, {GOLD, GOLD, GOLD, GOLD, BLUE, GOLD, GOLD, GOLD, CREAM});
  // Each cord climbs from angle a at the lower hoop to a + 30 degrees at the upper one. The radius
  // of 0.515 keeps it outside the wall's 0.5.
  for (int i = 0; i < 6; ++i) {
    const float a = i * 60.0f * engine::DEG2RAD, b = (i * 60.0f + 30) * engine::DEG2RAD;
    mb.Tube({{0.515f * std::cos(a), 0.1f, 0.515f * std::sin(a)},
             {0.515f * std::cos(b), 0.4f, 0.515f * std::sin(b)}},
            {0.015f}, 3, CREAM);
  }
  for (int s = -1; s <= 1; s += 2) {
    const float f = static_cast<float>(s);
    mb.Cylinder(0.025f, 0.03f, 0.8f, 5, WOOD,
                X::T(f * 0.1f, 0.54f, 0.1f) * X::Ry(f * 25) * X::Rx(90));
    // Puts the ball on the end of the stick: half the length is 0.4, and 0.4 * sin(25) = 0.17 and
    // 0.4 * cos(25) = 0.36. These offsets must be worked out again if the stick's length or angle
    // changes.
    mb.Sphere({0.05f, 0.05f, 0.05f}, 5, 3, WOOD, X::T(f * 0.1f + f * 0.17f, 0.54f, 0.1f + 0.36f));
  }
  // Tipped over towards the viewer, so the laced side shows.
  mb.Deform(m,
            [](Vec3 p) { return (X::T(0, 0.3f, 0) * X::Rx(-60) * X::T(0, -0.25f, 0)).Point(p); });
}

void Trumpet(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The last point steps back from y = 0.48 to 0.44, which hollows the bell. Eight points give
  // seven bands, so seven colours are listed.
  mb.Lathe({{0.05f, -0.75f},
            {0.05f, -0.6f},
            {0.06f, 0.1f},
            {0.1f, 0.3f},
            {0.2f, 0.42f},
            {0.3f, 0.46f},
            {0.28f, 0.48f},
            {0, 0.44f}},
           8, GOLD, {}, 0, {AMBER, GOLD, GOLD, GOLD, GOLD, GOLD, AMBER});
  mb.Capsule(0.07f, 0.5f, 6, GOLD, X::T(0.18f, 0, -0.15f));
  for (int i = 0; i < 3; ++i)
    mb.Cylinder(0.05f, 0.05f, 0.26f, 6, AMBER, X::T(0.09f, 0.0f, -0.28f + 0.11f * i) * X::Rz(90));
  // From right to left: Ry(90) rolls the trumpet about its own long axis, Rx(90) lays it down and
  // Ry(-35) turns it on the ground. Another order would give another pose.
  mb.Deform(
      m, [](Vec3 p) { return (X::T(0, 0.3f, 0) * X::Ry(-35) * X::Rx(90) * X::Ry(90)).Point(p); });
}

void Piano(MeshBuilder& mb) {
  mb.Box({1.3f, 0.22f, 0.75f}, RED, X::T(0, 0.11f, 0));
  mb.Box({1.3f, 0.2f, 0.18f}, RED, X::T(0, 0.32f, 0.3f));
  for (int i = 0; i < 7; ++i)
    mb.Box({0.15f, 0.08f, 0.5f}, WHITE, X::T(-0.48f + 0.16f * i, 0.26f, -0.1f));
  // The black keys sit over the gaps between white keys: gap 0 is at x = -0.4, midway between
  // -0.48 and -0.32. Skipping gap 2 leaves groups of two and three, as in an octave from C, where
  // E and F have no black key between them.
  for (int i = 0; i < 6; ++i) {
    if (i == 2) continue;
    mb.Box({0.08f, 0.08f, 0.3f}, BLACK, X::T(-0.4f + 0.16f * i, 0.32f, 0.0f));
  }
  mb.Decal(outline::RoundedRect(0.6f, 0.06f, 0.02f, 1), GOLD, X::T(0, 0.421f, 0.3f));
}

void Maracas(MeshBuilder& mb) {
  for (int s = -1; s <= 1; s += 2) {
    // The mark is taken inside the loop so that the final Deform moves only this maraca. A single
    // mark before the loop would move the first one twice.
    const size_t m = mb.Mark();
    const float f = static_cast<float>(s);
    mb.Sphere({0.24f, 0.24f, 0.3f}, 8, 5, s < 0 ? RED : YELLOW, X::T(0, 0.24f, 0.25f));
    // Paints a band 0.16 wide around the middle of the head in the other maraca's colour. It runs
    // before the handle is added and before the turn, while the head is still centred on z = 0.25.
    mb.Recolour(m, [&](Vec3 c, Vec3) -> std::optional<Color> {
      return std::fabs(c.z - 0.25f) < 0.08f ? std::optional<Color>(s < 0 ? YELLOW : RED)
                                            : std::nullopt;
    });
    mb.Cylinder(0.05f, 0.06f, 0.55f, 5, WOOD, X::T(0, 0.24f, -0.3f) * X::Rx(90));
    mb.Deform(m, [f](Vec3 p) { return (X::T(f * 0.28f, 0, 0) * X::Ry(f * -22)).Point(p); });
  }
  // These dots are added after both turns, so they are given in final coordinates and do not
  // follow if a maraca is moved.
  mb.Decal(outline::Circle(0.04f, 5), GREEN, X::T(-0.22f, 0.49f, 0.3f));
  mb.Decal(outline::Circle(0.04f, 5), GREEN, X::T(0.34f, 0.49f, 0.28f));
}

void MusicNote(MeshBuilder& mb) {
  for (int s = -1; s <= 1; s += 2) {
    const float x = s * 0.3f;
    mb.Extrude(outline::Ellipse(0.22f, 0.15f, 12), 0.22f, NAVY, INDIGO, 0.05f,
               X::T(x - 0.12f, 0, -0.5f) * X::Ry(25));
    // The stems are 0.2 thick and centred on y = 0.1, so they fill the same heights as the beams
    // below.
    mb.Box({0.07f, 0.2f, 0.95f}, INDIGO, X::T(x + 0.06f, 0.1f, 0.0f));
  }
  // Both beams rise by 0.12 from left to right. The upper one is 0.18 deep, the lower one 0.12.
  mb.Extrude({{-0.3f, 0.38f}, {0.4f, 0.5f}, {0.4f, 0.32f}, {-0.3f, 0.2f}}, 0.2f, NAVY, INDIGO,
             0.04f);
  mb.Extrude({{-0.3f, 0.12f}, {0.4f, 0.24f}, {0.4f, 0.12f}, {-0.3f, 0.0f}}, 0.2f, NAVY, INDIGO,
             0.04f);
}

void Headphones(MeshBuilder& mb) {
  mb.Torus(0.5f, 0.06f, 10, 5, BLACK, X::T(0, 0.16f, -0.1f), 180, 0);
  // Rz(s * 90) lays the cup's axis along x with its second, narrower end inwards on both sides.
  // The pad is shifted by 0.1 the same way, so it shows beyond the cup.
  for (int s = -1; s <= 1; s += 2) {
    const Vec3 at(s * 0.5f, 0.16f, -0.25f);
    mb.Cylinder(0.22f, 0.2f, 0.18f, 10, RED, X::T(at) * X::Rz(s * 90.0f));
    mb.Cylinder(0.17f, 0.17f, 0.06f, 10, DARK_GREY,
                X::T(at + Vec3(-s * 0.1f, 0, 0)) * X::Rz(s * 90.0f));
    mb.Box({0.06f, 0.1f, 0.2f}, BLACK, X::T(s * 0.5f, 0.16f, -0.05f));
  }
}

void Microphone(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The same position as m, kept under its own name because the grille pattern is applied before
  // the handle exists, while m serves to lay the whole microphone down.
  const size_t head = mb.Mark();
  mb.Sphere({0.26f, 0.26f, 0.26f}, 10, 6, SILVER, X::T(0, 0.55f, 0));
  mb.Recolour(head, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float a = std::atan2(c.z, c.x) / (2 * engine::PI) * 10;
    // Angle and height are rounded separately, which gives a chequered pattern and not slanting
    // bands. At 90 degrees and y = 0.55 the sum is 12 + 6 = 18, even, so silver; at y = 0.6 it is
    // 12 + 7 = 19, so grey.
    return (static_cast<int>(std::floor(a + 10)) + static_cast<int>(std::floor(c.y * 12))) % 2
               ? std::optional<Color>(GREY)
               : std::nullopt;
  });
  mb.Cylinder(0.22f, 0.2f, 0.08f, 10, BLACK, X::T(0, 0.3f, 0));
  mb.Cylinder(0.16f, 0.09f, 0.7f, 8, BLACK, X::T(0, -0.1f, 0));
  mb.Box({0.06f, 0.14f, 0.04f}, RED, X::T(0, 0.0f, 0.13f));
  mb.Deform(m, [](Vec3 p) { return (X::T(0, 0.3f, 0) * X::Ry(-40) * X::Rx(90)).Point(p); });
}

void Xylophone(MeshBuilder& mb) {
  const Color bars[6] = {RED, YELLOW, BLUE, RED, YELLOW, BLUE};
  // The rails lean 8 degrees towards each other at the +z end, where the bars get shorter. Their
  // top, 0.06 + 0.06 = 0.12, is the height at which the bars start.
  for (int s = -1; s <= 1; s += 2)
    mb.Box({0.08f, 0.12f, 1.2f}, WOOD, X::T(s * 0.4f, 0.06f, 0) * X::Ry(s * -8.0f));
  for (int i = 0; i < 6; ++i) {
    const float len = 0.95f - 0.09f * i;
    mb.Extrude(outline::RoundedRect(len, 0.15f, 0.05f, 1), 0.08f, bars[i], bars[i], 0,
               X::T(0, 0.12f, -0.45f + 0.18f * i));
  }
}

void Tambourine(MeshBuilder& mb) {
  // The profile stays between radius 0.48 and 0.56 and never touches the axis, so it makes an open
  // ring. The skin is therefore a separate disc, slightly wider than the opening so that its edge
  // is buried in the wood.
  mb.LatheLoop({{0.48f, 0}, {0.56f, 0}, {0.56f, 0.2f}, {0.48f, 0.2f}}, 12, WOOD);
  mb.Cylinder(0.49f, 0.49f, 0.02f, 12, CREAM, X::T(0, 0.18f, 0));
  for (int i = 0; i < 5; ++i) {
    const float a = (i * 72.0f + 36) * engine::DEG2RAD;
    // Rz(90) tips the disc's axis from y to x, and Ry(-a) then points that axis outwards at angle
    // a.
    mb.Cylinder(0.09f, 0.09f, 0.05f, 6, SILVER,
                X::T(0.52f * std::cos(a), 0.1f, 0.52f * std::sin(a)) * X::Ry(-a * engine::RAD2DEG) *
                    X::Rz(90));
  }
  mb.Decal(outline::Star(5, 0.2f, 0.09f), RED, X::T(0, 0.195f, 0));
}

void Saxophone(MeshBuilder& mb) {
  std::vector<Vec3> path;
  std::vector<float> radii;
  // The straight part runs from (0, 0.7) to (0.25, -0.4) in x and z while the tube widens from
  // 0.06 to 0.135. Add a radius with every path point, since the two lists are read in step.
  for (int i = 0; i <= 5; ++i) {
    path.push_back({0.05f * i, 0.2f, 0.7f - 0.22f * i});
    radii.push_back(0.06f + 0.015f * i);
  }
  // A half circle of radius 0.18 around x = 0.43. It starts at i = 1 because i = 0 would repeat
  // the last point of the straight part; i = 4 ends at x = 0.61, where the short rise to the bell
  // begins.
  for (int i = 1; i <= 4; ++i) {
    const float a = engine::PI * i / 4;
    path.push_back({0.25f + 0.18f * (1 - std::cos(a)), 0.2f, -0.4f - 0.18f * std::sin(a)});
    radii.push_back(0.14f + 0.01f * i);
  }
  path.push_back({0.61f, 0.2f, -0.2f});
  radii.push_back(0.18f);
  mb.Tube(path, radii, 6, GOLD);
  mb.Lathe({{0.18f, 0}, {0.26f, 0.12f}, {0.3f, 0.2f}, {0, 0.18f}}, 8, AMBER,
           X::T(0.62f, 0.2f, -0.15f));
  mb.Cylinder(0.04f, 0.05f, 0.2f, 5, BLACK, X::T(-0.02f, 0.2f, 0.82f) * X::Rx(90) * X::Rz(-15));
  for (int i = 0; i < 4; ++i)
    mb.Decal(outline::Circle(0.035f, 5), SILVER,
             X::T(0.06f + 0.04f * i, 0.285f + 0.006f * i, 0.45f - 0.2f * i));
}

void Boombox(MeshBuilder& mb) {
  mb.Extrude(outline::RoundedRect(1.3f, 0.65f, 0.1f, 1), 0.36f, DARK_GREY, SLATE, 0.04f,
             X::T(0, 0, -0.1f));
  for (int s = -1; s <= 1; s += 2) {
    // The profile falls from the rim at 0.03 to 0 and rises again to 0.02 in the middle, which
    // shapes a speaker cone. Five bands take five colours.
    mb.Lathe({{0, 0}, {0.24f, 0}, {0.24f, 0.03f}, {0.12f, 0.0f}, {0.05f, 0.02f}, {0, 0.02f}}, 8,
             BLACK, X::T(s * 0.38f, 0.36f, -0.12f), 0, {BLACK, DARK_GREY, BLACK, BLACK, DARK_GREY});
  }
  mb.Decal(outline::RoundedRect(0.3f, 0.14f, 0.03f, 1), CYAN, X::T(0, 0.365f, 0.0f));
  for (int i = 0; i < 3; ++i)
    mb.Decal(outline::RoundedRect(0.07f, 0.05f, 0.01f, 1), CYAN,
             X::T(-0.1f + 0.1f * i, 0.365f, -0.2f));
  // The stretch is applied before the shift, so the half ring widens to 0.42 on either side
  // without its centre moving.
  mb.Torus(0.3f, 0.04f, 6, 4, DARK_GREY, X::T(0, 0.2f, 0.22f) * X::S(1.4f, 1, 1), 180, 0);
}

}  // namespace

// Four entries pass a fourth argument: drum, music_note, xylophone and tambourine. The others
// leave it out.
void AddPack09(Catalogue& c) {
  const std::string p = "Pack09";
  c.Add(p, "guitar", Guitar);
  c.Add(p, "drum", Drum, 1.15f);
  c.Add(p, "trumpet", Trumpet);
  c.Add(p, "piano", Piano);
  c.Add(p, "maracas", Maracas);
  c.Add(p, "music_note", MusicNote, 1.2f);
  c.Add(p, "headphones", Headphones);
  c.Add(p, "microphone", Microphone);
  c.Add(p, "xylophone", Xylophone, 1.2f);
  c.Add(p, "tambourine", Tambourine, 1.2f);
  c.Add(p, "saxophone", Saxophone);
  c.Add(p, "boombox", Boombox);
}

}  // namespace modelgen
