// The white function glyphs that sit on coloured round buttons: pause, settings, close,
// home, restart, play, sound, vibration, plus, check, and the tutorial hand. 192 x 192
// pixels each, outlined like the object icons so that they read on any background.

#include "tools/uiart/Catalogue.h"
#include "tools/uiart/Palette.h"
#include "tools/uiart/Sticker.h"

#include <cmath>

namespace uiart {
namespace {

using namespace Palette;
constexpr V2 C{96, 96};
constexpr float PI = 3.14159265358979f;

// The y axis points down, so angles grow clockwise on screen: 0 is right, 90 is down and -90 is
// up.
V2 Dir(float degrees) { return {std::cos(degrees * PI / 180), std::sin(degrees * PI / 180)}; }

// Glyphs are flat white with a softer shadow than the object icons.
const StickerStyle GLYPH{6, Rgba::Hex(0x3b2a4a), {0, 5}, 7, 0.22f, false};

// The whole glyph goes in as a single part, so callers join their pieces with Union first.
void White(Raster& r, Sdf shape) { DrawSticker(r, {{std::move(shape), WHITE, false}}, GLYPH); }

void Pause(Raster& r) {
  White(r, Union({Box({70, 96}, {17, 52}, 10), Box({122, 96}, {17, 52}, 10)}));
}

void Settings(Raster& r) {
  std::vector<Sdf> parts{Circle(C, 56)};
  // Each tooth spans y 14 to 50 before it is turned, and the disc reaches up to y 40, so the 10
  // pixel overlap leaves no gap at the root.
  for (int k = 0; k < 8; ++k) parts.push_back(Rotate(Box({96, 32}, {15, 18}, 5), C, 45.0f * k));
  White(r, Subtract(Union(parts), Circle(C, 22)));
}

void Close(Raster& r) {
  White(r, Union({Segment({54, 54}, {138, 138}, 15), Segment({138, 54}, {54, 138}, 15)}));
}

void Home(Raster& r) {
  Sdf house =
      Grow(Polygon({{96, 36}, {166, 98}, {148, 98}, {148, 158}, {44, 158}, {44, 98}, {26, 98}}), 5);
  // The door reaches y 168, past the grown wall's base at 163, so the doorway is open at the
  // bottom.
  White(r, Subtract(house, Box({96, 142}, {16, 26}, 7)));
}

void Restart(Raster& r) {
  // A 270 degree sweep that leaves its gap at the top. The end is written as 590 rather than 230
  // to stay greater than the start.
  float from = 320, to = 590;
  V2 end = C + Dir(to) * 50;
  // The arrowhead points along the direction of travel: its tip lies 26 pixels ahead of the arc's
  // end, and its base sits 6 behind, 24 to either side.
  V2 tangent = Dir(to + 90), normal = Dir(to);
  Sdf head = Grow(Polygon({end + tangent * 26, end + normal * 24 - tangent * 6,
                           end - normal * 24 - tangent * 6}),
                  3);
  White(r, Union({Arc(C, 50, 22, from, to), head}));
}

void Play(Raster& r) { White(r, Grow(Polygon({{72, 50}, {72, 142}, {150, 96}}), 9)); }

// Shared by both sound icons so that they match, and kept to the left to leave room for the waves
// or the cross.
Sdf Speaker() {
  return Grow(Polygon({{34, 76}, {62, 76}, {98, 44}, {98, 148}, {62, 116}, {34, 116}}), 5);
}

void SoundOn(Raster& r) {
  White(r, Union({Speaker(), Arc({100, 96}, 32, 13, -48, 48), Arc({100, 96}, 60, 13, -48, 48)}));
}

void SoundOff(Raster& r) {
  DrawSticker(
      r,
      {{Speaker(), WHITE, false},
       {Union({Segment({124, 74}, {168, 118}, 9), Segment({168, 74}, {124, 118}, 9)}), RED, false}},
      GLYPH);
}

Sdf Phone() { return Subtract(Box(C, {36, 60}, 13), Box({96, 92}, {24, 42}, 4)); }

// `dir` mirrors the shape: from x = 40 with -1 it bends out to 28, from 152 with 1 to 164, away
// from the phone on both sides.
Sdf Zigzag(float x, float dir) {
  return Union(
      {Segment({x, 60}, {x + 12 * dir, 78}, 5.5f), Segment({x + 12 * dir, 78}, {x, 96}, 5.5f),
       Segment({x, 96}, {x + 12 * dir, 114}, 5.5f), Segment({x + 12 * dir, 114}, {x, 132}, 5.5f)});
}

void VibrateOn(Raster& r) { White(r, Union({Phone(), Zigzag(40, -1), Zigzag(152, 1)})); }

void VibrateOff(Raster& r) {
  // The slash is a separate part because it has its own colour, and comes second to lie over the
  // phone.
  DrawSticker(r, {{Phone(), WHITE, false}, {Segment({48, 48}, {144, 144}, 9), RED, false}}, GLYPH);
}

void Plus(Raster& r) {
  White(r, Union({Segment({96, 46}, {96, 146}, 17), Segment({46, 96}, {146, 96}, 17)}));
}

void Check(Raster& r) {
  White(r, Union({Segment({46, 100}, {82, 136}, 16), Segment({82, 136}, {148, 60}, 16)}));
}

void Hand(Raster& r) {
  // Finger, palm, knuckles and thumb overlap and are merged below, so no seams show between them.
  Sdf finger = Segment({92, 34}, {92, 104}, 19);
  Sdf palm = Box({108, 134}, {44, 38}, 22);
  Sdf knuckles = Union({Circle({122, 100}, 17), Circle({142, 108}, 15)});
  Sdf thumb = Segment({70, 132}, {52, 104}, 15);
  DrawSticker(r,
              {{Union({finger, palm, knuckles, thumb}), WHITE},
               {Box({114, 166}, {40, 7}, 4), Rgba::Hex(0x46a8f0), false, 1, false}},
              {6, Rgba::Hex(0x3b2a4a), {0, 6}, 8, 0.25f, false});
}

}  // namespace

// The drawings use absolute coordinates around (96, 96), so changing a size here means redrawing
// the glyph.
void Catalogue::AddGlyphIcons(std::vector<SpriteRecipe>& out) {
  out.push_back({"pause", 192, 192, Pause});
  out.push_back({"settings", 192, 192, Settings});
  out.push_back({"close", 192, 192, Close});
  out.push_back({"home", 192, 192, Home});
  out.push_back({"restart", 192, 192, Restart});
  out.push_back({"play", 192, 192, Play});
  out.push_back({"sound_on", 192, 192, SoundOn});
  out.push_back({"sound_off", 192, 192, SoundOff});
  out.push_back({"vibrate_on", 192, 192, VibrateOn});
  out.push_back({"vibrate_off", 192, 192, VibrateOff});
  out.push_back({"plus", 192, 192, Plus});
  out.push_back({"check", 192, 192, Check});
  out.push_back({"hand", 192, 192, Hand});
}

}  // namespace uiart
