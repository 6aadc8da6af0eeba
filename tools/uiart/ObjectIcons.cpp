// The coloured object icons: money, stars, boosters, chests and the like. Every icon is
// 192 x 192 pixels (96 UI units) drawn in the sticker style.

#include "tools/uiart/Catalogue.h"
#include "tools/uiart/Palette.h"
#include "tools/uiart/Sticker.h"

#include <cmath>

namespace uiart {
namespace {

using namespace Palette;
// The centre of a 192 x 192 canvas; the stand has its own size and does not use it.
constexpr V2 C{96, 96};
constexpr float PI = 3.14159265358979f;

// With y pointing down, -90 degrees is straight up and angles grow clockwise.
V2 Dir(float degrees) { return {std::cos(degrees * PI / 180), std::sin(degrees * PI / 180)}; }

// Parts are painted in list order, here as in the other icons, so the rim and the diamond must
// follow the disc they lie on.
void Coin(Raster& r) {
  DrawSticker(r, {{Circle(C, 74), GOLD},
                  {Ring(C, 54, 9), GOLD_DEEP, false, 0.9f, false},
                  {Polygon({{96, 58}, {122, 96}, {96, 134}, {70, 96}}), GOLD.Shade(0.45f), false, 1,
                   false}});
}

void StarIcon(Raster& r) { DrawSticker(r, {{Star({96, 102}, 86, 42, 5, 12), STAR}}); }

// Uses the same star geometry as StarIcon, so the two can be swapped without a shift. The mouth
// takes the upper side of its circle, 205 to 335 degrees, which makes it a frown.
void StarSad(Raster& r) {
  DrawSticker(r, {{Star({96, 102}, 86, 42, 5, 12), SAD_BLUE},
                  {Circle({78, 100}, 8), INK, false, 1, false},
                  {Circle({114, 100}, 8), INK, false, 1, false},
                  {Arc({96, 142}, 20, 7, 205, 335), INK, false, 1, false},
                  {Circle({66, 116}, 6), ICE, false, 0.9f, false}});
}

// The bulb reaches down to y 132 and the socket starts at 124, so they overlap and read as one
// object.
void Hint(Raster& r) {
  DrawSticker(r, {{Circle({96, 78}, 54), Rgba::Hex(0xffe45c)},
                  {Box({96, 138}, {28, 14}, 6), STEEL},
                  {Box({96, 162}, {20, 9}, 8), GREY},
                  {Arc({96, 84}, 17, 7, 200, 340), ORANGE, false, 1, false},
                  {Segment({80, 96}, {88, 128}, 3.5f), ORANGE, false, 0.9f, false},
                  {Segment({112, 96}, {104, 128}, 3.5f), ORANGE, false, 0.9f, false}});
}

void Freeze(Raster& r) {
  std::vector<Sdf> arms;
  // Three bars through the centre make six arms, so turns of 0, 60 and 120 degrees are enough.
  for (int k = 0; k < 3; ++k)
    arms.push_back(Rotate(Segment({96, 22}, {96, 170}, 10), C, 60.0f * k));
  for (int k = 0; k < 6; ++k) {
    // The twigs need all six directions. For k = 0 the base is (96, 50), 46 above the centre, and
    // the twigs lean 40 degrees to either side of straight up.
    V2 base = C + Dir(-90 + 60.0f * k) * 46;
    arms.push_back(Segment(base, base + Dir(-90 + 60.0f * k - 40) * 26, 8));
    arms.push_back(Segment(base, base + Dir(-90 + 60.0f * k + 40) * 26, 8));
  }
  DrawSticker(r, {{Union(arms), ICE}, {Circle(C, 16), WHITE, false, 0.8f, false}},
              {.gloss = false});
}

void Magnet(Raster& r) {
  // The half ring ends at x 50 and 142, y 96. The legs are centred on those points, start at y 94
  // and are 38 wide like the ring, so the bend runs into them without a step. The steel tips
  // overlap the legs by 4 pixels.
  V2 c{96, 96};
  DrawSticker(r, {{Union({Arc(c, 46, 38, 180, 360), Box({50, 120}, {19, 26}, 2),
                          Box({142, 120}, {19, 26}, 2)}),
                   RED},
                  {Box({50, 152}, {19, 10}, 4), STEEL},
                  {Box({142, 152}, {19, 10}, 4), STEEL}});
}

void ClockFace(Raster& r, bool plus) {
  // The hub comes after the hands to cover the point where they meet. The button on top reaches y
  // 30 and the case starts at 28, so they touch.
  std::vector<Part> parts{{Circle({90, 98}, 70), BLUE},
                          {Circle({90, 98}, 54), WHITE, false, 1, false},
                          {Segment({90, 98}, {90, 62}, 6), INK, false, 1, false},
                          {Segment({90, 98}, {116, 108}, 6), INK, false, 1, false},
                          {Circle({90, 98}, 8), RED, false, 1, false},
                          {Box({90, 22}, {16, 8}, 4), BLUE}};
  // The badge goes last because it covers the lower right edge of the clock.
  if (plus) {
    parts.push_back({Circle({148, 148}, 32), GREEN});
    parts.push_back({Segment({148, 132}, {148, 164}, 6), WHITE, false, 1, false});
    parts.push_back({Segment({132, 148}, {164, 148}, 6), WHITE, false, 1, false});
  }
  DrawSticker(r, parts);
}

// A chest: `body` and `trim` colours, the lid closed or thrown open.
void Chest(Raster& r, Rgba body, Rgba trim, bool open, bool star) {
  // The parts are collected back to front and drawn together at the end, so the order of the
  // pushes decides what hides what.
  std::vector<Part> parts;
  if (open) {
    // The glow is drawn at once, before any part, and so lies behind the whole chest.
    r.Glow(Box({96, 80}, {50, 8}, 8), 40, GOLD.Shade(0.5f).WithAlpha(0.85f));
    parts.push_back({Box({96, 40}, {70, 22}, 18), body.Shade(0.08f)});
    // The dark inside and the coins must come before the body, whose top edge at y 84 hides their
    // lower portions. The coin at (74, 80), for example, reaches y 93 and loses its last 9 pixels,
    // so it seems to sit inside.
    parts.push_back({Box({96, 86}, {72, 14}, 10), body.Shade(-0.55f), false});
    parts.push_back({Circle({74, 80}, 13), GOLD});
    parts.push_back({Circle({102, 76}, 13), GOLD});
    parts.push_back({Circle({124, 82}, 12), GOLD});
  } else {
    // The closed lid spans y 38 to 102 and runs behind the body, leaving no gap at the seam.
    parts.push_back({Box({96, 70}, {76, 32}, 26), body.Shade(0.08f)});
  }
  parts.push_back({Box({96, 128}, {76, 44}, 12), body});
  parts.push_back({Box({96, 104}, {76, 6}, 2), trim, false, 1, false});
  parts.push_back({Box({40, 128}, {8, 44}, 3), trim, true, 1, false});
  parts.push_back({Box({152, 128}, {8, 44}, 3), trim, true, 1, false});
  // The star takes the place of the lock plate and keyhole, whether the chest is open or closed.
  if (star) {
    parts.push_back({Star({96, 118}, 24, 11, 5, 3), STAR});
  } else {
    parts.push_back({Box({96, 112}, {17, 20}, 6), trim});
    parts.push_back({Circle({96, 108}, 5), INK, false, 1, false});
    parts.push_back({Box({96, 118}, {2.5f, 8}, 2), INK, false, 1, false});
  }
  DrawSticker(r, parts);
}

// The shackle's arc ends at y 80, and two short posts of the same width carry it down to y 102.
// They come after the body and so lie in front of it.
void Lock(Raster& r) {
  DrawSticker(r, {{Box({96, 126}, {58, 46}, 16), GOLD},
                  {Arc({96, 80}, 36, 17, 180, 360), STEEL},
                  {Box({59, 90}, {8.5f, 12}, 2), STEEL},
                  {Box({133, 90}, {8.5f, 12}, 2), STEEL},
                  {Circle({96, 118}, 10), INK, false, 1, false},
                  {Box({96, 136}, {4.5f, 14}, 3), INK, false, 1, false}});
}

// The lens wedge starts inside the body's right edge, so the two red parts read as one camera.
void Video(Raster& r) {
  DrawSticker(r, {{Box({82, 96}, {60, 44}, 16), RED},
                  {Grow(Polygon({{138, 96}, {172, 70}, {172, 122}}), 4), RED},
                  {Grow(Polygon({{70, 76}, {70, 116}, {102, 96}}), 3), WHITE, false, 1, false}});
}

// The two short posts sit at x 66 and 126, the ends of the handle's arc, and bring it down over
// the front of the bag.
void Shop(Raster& r) {
  DrawSticker(r, {{Box({96, 120}, {64, 54}, 18), ORANGE},
                  {Arc({96, 72}, 30, 12, 180, 360), ORANGE.Shade(-0.3f)},
                  {Box({66, 78}, {6, 10}, 3), ORANGE.Shade(-0.3f)},
                  {Box({126, 78}, {6, 10}, 3), ORANGE.Shade(-0.3f)},
                  {Star({96, 124}, 22, 10, 5, 3), WHITE, false, 0.9f, false}});
}

void HeartIcon(Raster& r) { DrawSticker(r, {{Heart({96, 168}, 128), Rgba::Hex(0xff5f7e)}}); }

// The three columns stand on a common base line at y 172, with heights of 120, 84 and 60. To
// change a height, move the centre by half the difference.
void Leaderboard(Raster& r) {
  DrawSticker(r, {{Box({96, 112}, {26, 60}, 8), GOLD},
                  {Box({44, 130}, {26, 42}, 8), STEEL},
                  {Box({148, 142}, {26, 30}, 8), BRONZE},
                  {Star({96, 30}, 24, 11, 5, 3), STAR}});
}

// The free gift: a box with a ribbon and a bow.
void Gift(Raster& r) {
  // The ribbon runs slightly past the box and the lid so that it seems to wrap round them. Both
  // bow loops meet at (96, 66), and the knot comes last to cover the joint.
  DrawSticker(r, {{Box({96, 126}, {64, 46}, 10), RED},
                  {Box({96, 82}, {72, 16}, 8), RED.Shade(0.12f)},
                  {Box({96, 118}, {11, 56}, 2), GOLD, true, 1, false},
                  {Grow(Polygon({{96, 66}, {58, 40}, {52, 66}}), 7), GOLD},
                  {Grow(Polygon({{96, 66}, {134, 40}, {140, 66}}), 7), GOLD},
                  {Circle({96, 66}, 12), GOLD_DEEP}});
}

// A display stand for a new model, 380 x 440 pixels: a round top on a short column and a
// wide foot, in the lower half; the model shows over the top.
void Stand(Raster& r) {
  // The pieces go from the foot up, so the round top, y 212 to 276, hides the column's cut edge at
  // 248. Corner radii equal to the half heights give the flat pieces their round ends. Everything
  // above y 212 stays empty for the model.
  DrawSticker(r, {{Box({190, 398}, {140, 28}, 28), PURPLE.Shade(-0.15f)},
                  {Polygon({{124, 398}, {256, 398}, {232, 248}, {148, 248}}), PURPLE},
                  {Box({190, 244}, {156, 32}, 32), PURPLE.Shade(0.25f)},
                  {Box({190, 236}, {124, 14}, 14), WHITE, false, 0.35f, false}},
              {.gloss = false});
}

}  // namespace

// Catalogue::TextSprites refers to many of these pictures by name, so a rename here has to be
// repeated there.
void Catalogue::AddObjectIcons(std::vector<SpriteRecipe>& out) {
  out.push_back({"coin", 192, 192, Coin});
  out.push_back({"star", 192, 192, StarIcon});
  out.push_back({"star_sad", 192, 192, StarSad});
  out.push_back({"hint", 192, 192, Hint});
  out.push_back({"freeze", 192, 192, Freeze});
  out.push_back({"magnet", 192, 192, Magnet});
  // The lambdas fix the extra arguments, because a recipe's draw function takes only the raster.
  out.push_back({"extra_time", 192, 192, [](Raster& r) { ClockFace(r, true); }});
  out.push_back({"clock", 192, 192, [](Raster& r) { ClockFace(r, false); }});
  out.push_back({"chest", 192, 192, [](Raster& r) { Chest(r, BROWN, GOLD, false, false); }});
  out.push_back({"chest_open", 192, 192, [](Raster& r) { Chest(r, BROWN, GOLD, true, false); }});
  out.push_back({"star_chest", 192, 192, [](Raster& r) { Chest(r, PURPLE, GOLD, false, true); }});
  out.push_back(
      {"star_chest_open", 192, 192, [](Raster& r) { Chest(r, PURPLE, GOLD, true, true); }});
  out.push_back({"lock", 192, 192, Lock});
  out.push_back({"video", 192, 192, Video});
  out.push_back({"shop", 192, 192, Shop});
  out.push_back({"heart", 192, 192, HeartIcon});
  out.push_back({"leaderboard", 192, 192, Leaderboard});
  out.push_back({"gift", 192, 192, Gift});
  out.push_back({"stand", 380, 440, Stand});
}

}  // namespace uiart
