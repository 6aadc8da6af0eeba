// Pack 3: animal heads, face up (the top of each head points up the screen).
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

// Builds twelve animal heads seen from above, each based on one ellipsoid. BaseHead adds it and
// returns a Head holding the same centre and radii, and At turns an x and z into a point with a
// normal on that surface, where EyePair, Spot and the Facing decals put features. A Head is a
// record, not a link to the mesh: if Deform then moves the surface, At still answers for the old
// shape, which matters in Fox and Mouse. AddPack03 registers the functions by name.
struct Head {
  Vec3 c, r;
  parts::SurfacePoint At(float x, float z) const { return OnTop(c, r, x, z); }
};

// Raising the centre by r.y makes the head rest on y 0 whatever its size; the top is then at twice
// r.y.
Head BaseHead(MeshBuilder& mb, Color colour, Vec3 r = {0.52f, 0.36f, 0.48f}) {
  mb.Sphere(r, 10, 6, colour, X::T(0, r.y, 0));
  return {{0, r.y, 0}, r};
}

// A flat ear poking out of the head's outline, seen from above.
void FlatEar(MeshBuilder& mb, const Outline& shape, Vec3 at, float angleDeg, Color outer,
             Color inner, float inset = 0.05f) {
  // The ear outlines passed in have their base on z 0, centred on x 0, so the turn pivots the ear
  // about its root. The inner decal uses the same placement, 0.005 above the 0.1 thick ear.
  const X place = X::T(at) * X::Ry(angleDeg);
  mb.Extrude(shape, 0.1f, outer, outer, 0.02f, place);
  mb.Decal(outline::Inset(shape, inset), inner, place * X::T(0, 0.105f, 0));
}

void EyePair(MeshBuilder& mb, const Head& h, float x, float z, float r, Color c) {
  Spot(mb, h.At(-x, z), r, c, 6, 0.01f);
  Spot(mb, h.At(x, z), r, c, 6, 0.01f);
}

void Cat(MeshBuilder& mb) {
  const Head h = BaseHead(mb, SLATE);
  const Outline ear = {{-0.16f, 0}, {0.16f, 0}, {0.02f, 0.3f}};
  FlatEar(mb, ear, {-0.3f, 0.32f, 0.3f}, 20, SLATE, PINK);
  FlatEar(mb, ear, {0.3f, 0.32f, 0.3f}, -20, SLATE, PINK);
  EyePair(mb, h, 0.19f, 0.06f, 0.1f, LIME);
  // The slit pupils reuse the eyes' surface points (0.19, 0.06), so move both together; the 0.02
  // lift is there so the discs don't cover them.
  for (int s = -1; s <= 1; s += 2)
    mb.Decal(
        outline::Ellipse(0.025f, 0.08f, 6), BLACK,
        X::Facing(h.At(s * 0.19f, 0.06f).pos + Vec3(0, 0.02f, 0), h.At(s * 0.19f, 0.06f).normal));
  mb.Decal({{-0.06f, 0}, {0.06f, 0}, {0, -0.06f}}, PINK,
           X::Facing(h.At(0, -0.12f).pos + Vec3(0, 0.012f, 0), h.At(0, -0.12f).normal));
  for (int s = -1; s <= 1; s += 2)
    for (int k = 0; k < 2; ++k)
      mb.Decal(outline::RoundedRect(0.26f, 0.02f, 0.01f, 1), BLACK,
               X::Facing(h.At(s * 0.3f, -0.16f - 0.06f * k).pos + Vec3(0, 0.015f, 0),
                         h.At(s * 0.3f, -0.16f - 0.06f * k).normal, s * (8.0f - 16.0f * k)));
}

void Dog(MeshBuilder& mb) {
  const Head h = BaseHead(mb, TAN);
  for (int s = -1; s <= 1; s += 2)
    mb.Sphere({0.14f, 0.1f, 0.3f}, 6, 4, DARK_BROWN,
              X::T(s * 0.5f, 0.4f, 0.12f) * X::Ry(s * 18.0f));
  mb.Sphere({0.24f, 0.14f, 0.18f}, 8, 4, WHITE, X::T(0, 0.62f, -0.18f));
  mb.Sphere({0.09f, 0.05f, 0.07f}, 6, 3, BLACK, X::T(0, 0.77f, -0.12f));
  EyePair(mb, h, 0.18f, 0.12f, 0.06f, BLACK);
  // The patch overlaps the eye at x 0.18, so it passes 0.005 where EyePair passes 0.01, to stay
  // beneath it.
  Spot(mb, h.At(0.2f, 0.22f), 0.1f, DARK_BROWN, 6, 0.005f);
}

void Bear(MeshBuilder& mb) {
  const Head h = BaseHead(mb, BROWN);
  for (int s = -1; s <= 1; s += 2) {
    mb.Sphere({0.16f, 0.1f, 0.14f}, 6, 3, BROWN, X::T(s * 0.36f, 0.42f, 0.4f));
    mb.Decal(outline::Circle(0.09f, 6), TAN, X::T(s * 0.36f, 0.525f, 0.4f));
  }
  mb.Sphere({0.22f, 0.12f, 0.16f}, 8, 4, TAN, X::T(0, 0.62f, -0.16f));
  mb.Sphere({0.08f, 0.05f, 0.06f}, 6, 3, BLACK, X::T(0, 0.75f, -0.1f));
  EyePair(mb, h, 0.18f, 0.1f, 0.055f, BLACK);
}

void Pig(MeshBuilder& mb) {
  const Head h = BaseHead(mb, PINK, {0.54f, 0.34f, 0.48f});
  const Outline ear = {{-0.14f, 0}, {0.14f, 0}, {0.04f, 0.24f}};
  FlatEar(mb, ear, {-0.3f, 0.32f, 0.34f}, 35, PINK, HOT_PINK);
  FlatEar(mb, ear, {0.3f, 0.32f, 0.34f}, -35, PINK, HOT_PINK);
  // The scale acts before the move, so the snout is squashed to an oval about its own centre. Its
  // top is 0.66 + 0.07 = 0.73, just below the nostrils.
  mb.Cylinder(0.2f, 0.18f, 0.14f, 10, HOT_PINK, X::T(0, 0.66f, -0.12f) * X::S(1, 1, 0.8f));
  mb.Decal(outline::Ellipse(0.035f, 0.06f, 6), BLACK, X::T(-0.07f, 0.735f, -0.12f));
  mb.Decal(outline::Ellipse(0.035f, 0.06f, 6), BLACK, X::T(0.07f, 0.735f, -0.12f));
  EyePair(mb, h, 0.2f, 0.14f, 0.05f, BLACK);
}

void Panda(MeshBuilder& mb) {
  const Head h = BaseHead(mb, WHITE);
  for (int s = -1; s <= 1; s += 2) {
    mb.Sphere({0.15f, 0.1f, 0.13f}, 6, 3, BLACK, X::T(s * 0.36f, 0.42f, 0.38f));
    // The dark patch is lifted 0.01 along the surface normal and the white spot drawn over it gets
    // 0.02, so the spot shows.
    const auto at = h.At(s * 0.19f, 0.04f);
    mb.Decal(outline::Ellipse(0.1f, 0.14f, 8), BLACK,
             X::Facing(at.pos + at.normal * 0.01f, at.normal, s * -35.0f));
    Spot(mb, h.At(s * 0.17f, 0.07f), 0.04f, WHITE, 6, 0.02f);
  }
  mb.Decal(outline::Ellipse(0.08f, 0.05f, 6), BLACK,
           X::Facing(h.At(0, -0.14f).pos + Vec3(0, 0.012f, 0), h.At(0, -0.14f).normal));
  parts::Smile(mb, h.At(0, -0.22f), 0.07f, 0.02f, GREY);
}

void Rabbit(MeshBuilder& mb) {
  const Head h = BaseHead(mb, LAVENDER, {0.48f, 0.36f, 0.44f});
  for (int s = -1; s <= 1; s += 2) {
    // This is the ear's root. The ellipse is moved 0.3 outwards before the turn, so it swings from
    // the root, not its middle, and reaches from -0.04 to 0.64 along the ear.
    const X place = X::T(s * 0.18f, 0.35f, 0.35f) * X::Ry(s * -12.0f);
    mb.Extrude(outline::Ellipse(0.12f, 0.34f, 10), 0.1f, LAVENDER, LAVENDER, 0.02f,
               place * X::T(0, 0, 0.3f));
    mb.Decal(outline::Ellipse(0.06f, 0.26f, 8), PINK, place * X::T(0, 0.105f, 0.3f));
  }
  EyePair(mb, h, 0.17f, 0.02f, 0.06f, BLACK);
  mb.Decal({{-0.05f, 0}, {0.05f, 0}, {0, -0.05f}}, PINK,
           X::Facing(h.At(0, -0.12f).pos + Vec3(0, 0.012f, 0), h.At(0, -0.12f).normal));
  mb.Decal(outline::RoundedRect(0.1f, 0.08f, 0.02f, 1), WHITE,
           X::Facing(h.At(0, -0.24f).pos + Vec3(0, 0.012f, 0), h.At(0, -0.24f).normal));
}

void Fox(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  // The returned Head is dropped: the Deform below changes the surface it describes, so the
  // features use fixed coordinates instead.
  BaseHead(mb, ORANGE, {0.52f, 0.34f, 0.46f});
  mb.Deform(m, [](Vec3 p) {
    // Only the lower half, z below 0, is narrowed and stretched, with no step at z 0. At the chin,
    // z -0.46, x shrinks to 0.586 of its width and z becomes -0.575, close to the nose at -0.56.
    const float taper = p.z < 0 ? 1 + p.z * 0.9f : 1;
    return Vec3(p.x * taper, p.y, p.z * (p.z < 0 ? 1.25f : 1));
  });
  const Outline ear = {{-0.15f, 0}, {0.15f, 0}, {0.0f, 0.34f}};
  FlatEar(mb, ear, {-0.3f, 0.3f, 0.3f}, 25, ORANGE, DARK_BROWN);
  FlatEar(mb, ear, {0.3f, 0.3f, 0.3f}, -25, ORANGE, DARK_BROWN);
  for (int s = -1; s <= 1; s += 2)
    mb.Decal(outline::Ellipse(0.16f, 0.1f, 8), WHITE,
             X::T(s * 0.14f, 0.6f, -0.25f) * X::Ry(s * 30.0f) * X::Rx(-18));
  mb.Sphere({0.07f, 0.05f, 0.06f}, 6, 3, BLACK, X::T(0, 0.4f, -0.56f));
  mb.Decal(outline::Ellipse(0.05f, 0.07f, 6), BLACK, X::T(-0.17f, 0.68f, 0.06f));
  mb.Decal(outline::Ellipse(0.05f, 0.07f, 6), BLACK, X::T(0.17f, 0.68f, 0.06f));
}

void Frog(MeshBuilder& mb) {
  const Head h = BaseHead(mb, GREEN, {0.6f, 0.3f, 0.44f});
  for (int s = -1; s <= 1; s += 2) {
    const Vec3 eye(s * 0.28f, 0.52f, 0.26f);
    mb.Sphere({0.16f, 0.14f, 0.16f}, 8, 4, GREEN, X::T(eye));
    // Disc and pupil sit on the bump's own ellipsoid, so the centre and radii must match the
    // Sphere above. The slightly lower z aim moves the pupil towards the chin.
    Spot(mb, parts::OnEllipsoid(eye, {0.16f, 0.14f, 0.16f}, {0, 1, -0.2f}), 0.11f, WHITE, 8,
         0.005f);
    Spot(mb, parts::OnEllipsoid(eye, {0.16f, 0.14f, 0.16f}, {0, 1, -0.25f}), 0.055f, BLACK, 6,
         0.02f);
    Spot(mb, h.At(s * 0.36f, -0.16f), 0.07f, PINK, 6, 0.01f);
  }
  mb.Decal(outline::RingSector(0.22f, 0.26f, 205, 335, 8), BLACK,
           X::Facing(h.At(0, -0.04f).pos + Vec3(0, 0.015f, 0), h.At(0, -0.04f).normal));
}

void Owl(MeshBuilder& mb) {
  const Head h = BaseHead(mb, BROWN, {0.5f, 0.36f, 0.52f});
  const Outline tuft = {{-0.12f, 0}, {0.12f, 0}, {0.1f, 0.24f}};
  FlatEar(mb, tuft, {-0.3f, 0.34f, 0.36f}, 15, BROWN, BROWN);
  // The tuft is lopsided, its tip at x 0.1, and FlatEar only turns shapes, so the other side needs
  // its own mirrored outline.
  FlatEar(mb, Outline{{-0.12f, 0}, {0.12f, 0}, {-0.1f, 0.24f}}, {0.3f, 0.34f, 0.36f}, -15, BROWN,
          BROWN);
  for (int s = -1; s <= 1; s += 2) {
    Spot(mb, h.At(s * 0.19f, 0.08f), 0.17f, YELLOW, 10, 0.01f);
    Spot(mb, h.At(s * 0.19f, 0.08f), 0.08f, BLACK, 8, 0.025f);
  }
  mb.Decal({{-0.07f, 0}, {0.07f, 0}, {0, -0.14f}}, ORANGE,
           X::Facing(h.At(0, -0.08f).pos + Vec3(0, 0.03f, 0), h.At(0, -0.08f).normal));
  for (int i = 0; i < 3; ++i)
    mb.Decal(outline::RingSector(0.05f, 0.07f, 200, 340, 4), ORANGE,
             X::Facing(h.At(-0.12f + 0.12f * i, -0.3f).pos + Vec3(0, 0.015f, 0),
                       h.At(-0.12f + 0.12f * i, -0.3f).normal));
}

void Lion(MeshBuilder& mb) {
  const Color mane = Color::Hex(0xB5651D);
  // The radius swings between 0.64 and 0.76 in 12 lobes. With 24 points there are two a lobe, the
  // fewest that can show both a peak and a dip.
  mb.Extrude(outline::Radial(24, [](float a) { return 0.7f + 0.06f * std::cos(12 * a); }), 0.36f,
             mane, mane, 0);
  const Head h = BaseHead(mb, GOLD, {0.46f, 0.4f, 0.44f});
  for (int s = -1; s <= 1; s += 2)
    mb.Sphere({0.1f, 0.08f, 0.09f}, 6, 3, GOLD, X::T(s * 0.3f, 0.5f, 0.32f));
  mb.Sphere({0.2f, 0.1f, 0.14f}, 8, 4, YELLOW, X::T(0, 0.74f, -0.14f));
  mb.Decal({{-0.07f, 0}, {0.07f, 0}, {0, -0.07f}}, DARK_BROWN, X::T(0, 0.845f, -0.08f));
  EyePair(mb, h, 0.16f, 0.1f, 0.055f, DARK_BROWN);
}

void Mouse(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  const Head h = BaseHead(mb, GREY, {0.42f, 0.32f, 0.42f});
  mb.Deform(m, [](Vec3 p) {
    const float taper = p.z < 0 ? 1 + p.z * 0.8f : 1;
    return Vec3(p.x * taper, p.y, p.z * (p.z < 0 ? 1.3f : 1));
  });
  for (int s = -1; s <= 1; s += 2) {
    const X place = X::T(s * 0.38f, 0.3f, 0.34f);
    mb.Cylinder(0.3f, 0.3f, 0.08f, 10, GREY, place);
    mb.Decal(outline::Circle(0.2f, 10), PINK, place * X::T(0, 0.045f, 0));
  }
  mb.Sphere({0.06f, 0.05f, 0.06f}, 6, 3, PINK, X::T(0, 0.3f, -0.56f));
  // The Head still fits here after the Deform: the eyes lie at z 0.01 to 0.11, and only points
  // below 0 moved.
  EyePair(mb, h, 0.14f, 0.06f, 0.05f, BLACK);
  for (int s = -1; s <= 1; s += 2)
    mb.Decal(outline::RoundedRect(0.24f, 0.018f, 0.008f, 1), BLACK,
             X::T(s * 0.2f, 0.45f, -0.3f) * X::Ry(s * 12.0f));
}

void Cow(MeshBuilder& mb) {
  const size_t m = mb.Mark();
  const Head h = BaseHead(mb, WHITE, {0.48f, 0.36f, 0.5f});
  // Two round patches, with radii of about 0.22 at (0.25, 0.2) and 0.17 at (-0.3, -0.05), found by
  // squared distance. Height isn't tested, so they run through to the underside. This comes before
  // the muzzle and ears, parts of which fall inside these circles.
  mb.Recolour(m, [](Vec3 c, Vec3) -> std::optional<Color> {
    const float a = c.x - 0.25f, b = c.z - 0.2f;
    if (a * a + b * b < 0.05f) return BLACK;
    const float d = c.x + 0.3f, e = c.z + 0.05f;
    if (d * d + e * e < 0.03f) return BLACK;
    return std::nullopt;
  });
  mb.Sphere({0.34f, 0.16f, 0.2f}, 8, 4, PINK, X::T(0, 0.56f, -0.32f));
  mb.Decal(outline::Ellipse(0.04f, 0.06f, 6), BLACK, X::T(-0.11f, 0.72f, -0.32f));
  mb.Decal(outline::Ellipse(0.04f, 0.06f, 6), BLACK, X::T(0.11f, 0.72f, -0.32f));
  for (int s = -1; s <= 1; s += 2) {
    mb.Cylinder(0.07f, 0.02f, 0.28f, 5, CREAM,
                X::T(s * 0.25f, 0.5f, 0.52f) * X::Rz(s * -30.0f) * X::Rx(60));
    mb.Sphere({0.16f, 0.06f, 0.09f}, 6, 3, WHITE, X::T(s * 0.5f, 0.45f, 0.22f) * X::Ry(s * 20.0f));
  }
  EyePair(mb, h, 0.18f, 0.12f, 0.055f, BLACK);
}

}  // namespace

// The model functions can't be reached from other files, so a new head appears only once it has a
// line here.
void AddPack03(Catalogue& c) {
  const std::string p = "Pack03";
  c.Add(p, "cat", Cat);
  c.Add(p, "dog", Dog);
  c.Add(p, "bear", Bear, 1.2f);
  c.Add(p, "pig", Pig, 1.2f);
  c.Add(p, "panda", Panda, 1.2f);
  c.Add(p, "rabbit", Rabbit);
  c.Add(p, "fox", Fox, 1.2f);
  c.Add(p, "frog", Frog);
  c.Add(p, "owl", Owl, 1.2f);
  c.Add(p, "lion", Lion);
  c.Add(p, "mouse", Mouse);
  c.Add(p, "cow", Cow, 1.2f);
}

}  // namespace modelgen
