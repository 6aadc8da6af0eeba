#pragma once

#include "tools/uiart/Raster.h"

namespace uiart {

// The game's UI colours: warm cream panels, saturated sticker colours with a dark plum
// outline, gold for money and stars, ice blue for time.
namespace Palette {
inline const Rgba INK = Rgba::Hex(0x3b2a4a);
inline const Rgba WHITE = Rgba::Hex(0xffffff);
inline const Rgba CREAM = Rgba::Hex(0xfff6e6);
inline const Rgba CREAM_DEEP = Rgba::Hex(0xffe9c7);
inline const Rgba CREAM_EDGE = Rgba::Hex(0xeccb9b);
inline const Rgba GOLD = Rgba::Hex(0xffc233);
inline const Rgba GOLD_DEEP = Rgba::Hex(0xe8902a);
inline const Rgba STAR = Rgba::Hex(0xffd43b);
inline const Rgba GREEN = Rgba::Hex(0x5cc95c);
inline const Rgba BLUE = Rgba::Hex(0x46a8f0);
inline const Rgba ORANGE = Rgba::Hex(0xff9a3c);
inline const Rgba RED = Rgba::Hex(0xf45b5b);
inline const Rgba PURPLE = Rgba::Hex(0x9c6cf0);
inline const Rgba GREY = Rgba::Hex(0xaaa4b5);
inline const Rgba ICE = Rgba::Hex(0x7fd8ff);
inline const Rgba BROWN = Rgba::Hex(0xc0773f);
inline const Rgba BROWN_DEEP = Rgba::Hex(0x7e4322);
inline const Rgba STEEL = Rgba::Hex(0xd9deea);
inline const Rgba BRONZE = Rgba::Hex(0xe3a15f);
inline const Rgba SAD_BLUE = Rgba::Hex(0xa9bdd4);
}  // namespace Palette

}  // namespace uiart
