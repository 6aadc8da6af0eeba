// Stretchable pictures (9-slice): popup panels, buttons with a pressed-down lip, progress
// bars; and round buttons and badges. The borders keep the rounded corners and the lip
// out of the stretched middle.

#include "tools/uiart/Catalogue.h"
#include "tools/uiart/Palette.h"
#include "tools/uiart/Sticker.h"

namespace uiart {
namespace {

using namespace Palette;

// A popup panel, 192 x 192: cream, rounded (44 px), a soft shadow below, a warm rim.
void Panel(Raster& r) {
  Sdf body = Box({96, 92}, {80, 80}, 44);
  r.Shadow(body, {0, 8}, 14, Rgba::Hex(0x000000, 0.24f));
  r.Fill(body, Paint::Solid(CREAM_EDGE));
  r.Fill(Grow(body, -5), Paint::Vertical(CREAM.Shade(0.5f), CREAM_DEEP, 17, 167));
}

// A sunken area inside a panel (lists, reward rows), 128 x 128.
void Inset(Raster& r) {
  Sdf body = Box({64, 64}, {58, 58}, 28);
  r.Fill(body, Paint::Solid(CREAM_EDGE.Shade(-0.08f)));
  r.Fill(Intersect(Grow(body, -3), Shift(Grow(body, -3), {0, 5})),
         Paint::Vertical(Rgba::Hex(0xf6dfbd), Rgba::Hex(0xfbead0), 6, 122));
}

// A popup title ribbon, 256 x 128.
void Ribbon(Raster& r) {
  Sdf band = Box({128, 60}, {112, 40}, 22);
  r.Shadow(band, {0, 7}, 10, Rgba::Hex(0x000000, 0.25f));
  r.Fill(Grow(band, 5), Paint::Solid(INK));
  r.Fill(band, Paint::Vertical(ORANGE.Shade(0.25f), ORANGE.Shade(-0.1f), 20, 100));
  r.Fill(Intersect(Grow(band, -7), Box({128, 28}, {128, 16}, 0)),
         Paint::Solid(Rgba::Hex(0xffffff, 0.25f)));
}

// A button face over its darker lip, 256 x 176. With `lip` false only the face.
void Button(Raster& r, Rgba colour, bool lip) {
  Sdf face = Box({128, 78}, {112, 62}, 44);
  Sdf under = Box({128, 92}, {112, 62}, 44);
  Sdf silhouette = lip ? Union({face, under}) : face;
  r.Shadow(Grow(silhouette, 5), {0, 7}, 9, Rgba::Hex(0x000000, 0.24f));
  r.Fill(Grow(silhouette, 5), Paint::Solid(INK));
  if (lip) r.Fill(under, Paint::Solid(colour.Shade(-0.32f)));
  r.Fill(face, Paint::Vertical(colour.Shade(0.25f), colour.Shade(-0.05f), 16, 140));
  r.Fill(Intersect(Grow(face, -9), Box({128, 30}, {128, 22}, 0)),
         Paint::Vertical(Rgba::Hex(0xffffff, 0.42f), Rgba::Hex(0xffffff, 0.1f), 25, 52));
}

// The lip alone, neutral dark, for buttons whose face moves down onto it.
void ButtonLip(Raster& r) {
  Sdf under = Box({128, 92}, {112, 62}, 44);
  r.Shadow(Grow(under, 5), {0, 7}, 9, Rgba::Hex(0x000000, 0.24f));
  r.Fill(Grow(under, 5), Paint::Solid(INK));
  r.Fill(under, Paint::Solid(INK.Shade(0.25f)));
}

// A round button with its lip, 192 x 192.
void Round(Raster& r, Rgba colour) {
  Sdf face = Circle({96, 86}, 76), under = Circle({96, 98}, 76);
  Sdf silhouette = Union({face, under});
  r.Shadow(Grow(silhouette, 5), {0, 6}, 9, Rgba::Hex(0x000000, 0.24f));
  r.Fill(Grow(silhouette, 5), Paint::Solid(INK));
  r.Fill(under, Paint::Solid(colour.Shade(-0.32f)));
  r.Fill(face, Paint::Vertical(colour.Shade(0.25f), colour.Shade(-0.05f), 10, 162));
  r.Fill(Intersect(Grow(face, -10), Box({96, 36}, {96, 26}, 0)),
         Paint::Vertical(Rgba::Hex(0xffffff, 0.42f), Rgba::Hex(0xffffff, 0.08f), 20, 62));
}

// Progress bar track, 96 x 48, and its fill.
void BarTrack(Raster& r) {
  Sdf pill = Box({48, 24}, {44, 20}, 20);
  r.Fill(pill, Paint::Solid(INK.WithAlpha(0.55f)));
  r.Fill(Intersect(Grow(pill, -3), Shift(Grow(pill, -3), {0, 4})),
         Paint::Solid(INK.Shade(0.2f).WithAlpha(0.5f)));
}

void BarFill(Raster& r, Rgba colour) {
  Sdf pill = Box({48, 24}, {40, 16}, 16);
  r.Fill(pill, Paint::Vertical(colour.Shade(0.3f), colour.Shade(-0.12f), 8, 40));
  r.Fill(Intersect(Grow(pill, -4), Box({48, 13}, {48, 5}, 0)),
         Paint::Solid(Rgba::Hex(0xffffff, 0.4f)));
}

// A counter badge, 72 x 72.
void Badge(Raster& r) {
  Sdf dot = Circle({36, 35}, 28);
  r.Shadow(dot, {0, 3}, 5, Rgba::Hex(0x000000, 0.25f));
  r.Fill(Grow(dot, 5), Paint::Solid(WHITE));
  r.Fill(dot, Paint::Vertical(RED.Shade(0.2f), RED.Shade(-0.1f), 7, 63));
}

}  // namespace

void Catalogue::AddPanels(std::vector<SpriteRecipe>& out) {
  out.push_back({"panel", 192, 192, Panel, {60, 64, 60, 56}});
  out.push_back({"panel_inset", 128, 128, Inset, {36, 36, 36, 36}});
  out.push_back({"ribbon", 256, 128, Ribbon, {64, 56, 64, 56}});
  const std::pair<const char*, Rgba> colours[] = {{"green", GREEN},   {"blue", BLUE},
                                                  {"orange", ORANGE}, {"red", RED},
                                                  {"purple", PURPLE}, {"grey", GREY}};
  for (auto& [name, colour] : colours) {
    Rgba c = colour;
    out.push_back({std::string("button_") + name,
                   256,
                   176,
                   [c](Raster& r) { Button(r, c, true); },
                   {60, 80, 60, 60}});
    out.push_back({std::string("button_") + name + "_face",
                   256,
                   176,
                   [c](Raster& r) { Button(r, c, false); },
                   {60, 80, 60, 60}});
    out.push_back({std::string("round_") + name, 192, 192, [c](Raster& r) { Round(r, c); }});
  }
  out.push_back({"button_lip", 256, 176, ButtonLip, {60, 80, 60, 60}});
  out.push_back({"bar_track", 96, 48, BarTrack, {24, 23, 24, 23}});
  out.push_back({"bar_fill", 96, 48, [](Raster& r) { BarFill(r, GREEN); }, {24, 23, 24, 23}});
  out.push_back({"bar_fill_gold", 96, 48, [](Raster& r) { BarFill(r, GOLD); }, {24, 23, 24, 23}});
  out.push_back({"bar_fill_blue",
                 96,
                 48,
                 [](Raster& r) { BarFill(r, ICE.Shade(-0.15f)); },
                 {24, 23, 24, 23}});
  out.push_back({"badge", 72, 72, Badge});
}

}  // namespace uiart
