/*
 * Holds the shared colours as compile-time constants, each written as a 0xRRGGBB value. Being
 * inline, they can be included by many source files and still be one definition each. The values
 * are all different, and ModelShaper counts distinct colours after rounding to 8 bits per channel,
 * so two entries used in one model count as two towards its limit of four, however alike they
 * look.
 */
#pragma once

#include "engine/core/Math.h"

namespace modelgen::pal {

using engine::Color;

// Bright, slightly soft colours for a friendly look under flat shading.
inline constexpr Color RED = Color::Hex(0xE53935);
inline constexpr Color DARK_RED = Color::Hex(0xB71C1C);
inline constexpr Color CORAL = Color::Hex(0xFF7043);
inline constexpr Color PINK = Color::Hex(0xF48FB1);
inline constexpr Color HOT_PINK = Color::Hex(0xEC407A);
inline constexpr Color ROSE = Color::Hex(0xF8BBD0);
inline constexpr Color ORANGE = Color::Hex(0xFB8C00);
inline constexpr Color PEACH = Color::Hex(0xFFB74D);
inline constexpr Color YELLOW = Color::Hex(0xFDD835);
inline constexpr Color LEMON = Color::Hex(0xFFF176);
inline constexpr Color GOLD = Color::Hex(0xFFC107);
inline constexpr Color AMBER = Color::Hex(0xFFA000);
inline constexpr Color LIME = Color::Hex(0x9CCC65);
inline constexpr Color LIGHT_GREEN = Color::Hex(0xC5E1A5);
inline constexpr Color GREEN = Color::Hex(0x43A047);
inline constexpr Color DARK_GREEN = Color::Hex(0x2E7D32);
inline constexpr Color MINT = Color::Hex(0x80CBC4);
inline constexpr Color TEAL = Color::Hex(0x00897B);
inline constexpr Color CYAN = Color::Hex(0x4DD0E1);
inline constexpr Color ICE = Color::Hex(0xB3E5FC);
inline constexpr Color SKY = Color::Hex(0x64B5F6);
inline constexpr Color BLUE = Color::Hex(0x1E88E5);
inline constexpr Color NAVY = Color::Hex(0x283593);
inline constexpr Color INDIGO = Color::Hex(0x5C6BC0);
inline constexpr Color PURPLE = Color::Hex(0x8E24AA);
inline constexpr Color VIOLET = Color::Hex(0x7E57C2);
inline constexpr Color LAVENDER = Color::Hex(0xCE93D8);
inline constexpr Color BROWN = Color::Hex(0x8D6E63);
inline constexpr Color DARK_BROWN = Color::Hex(0x5D4037);
inline constexpr Color CHOCOLATE = Color::Hex(0x4E342E);
inline constexpr Color WOOD = Color::Hex(0xA1887F);
inline constexpr Color TAN = Color::Hex(0xD7B98E);
inline constexpr Color BISCUIT = Color::Hex(0xE0A96D);
inline constexpr Color CREAM = Color::Hex(0xFFF3D6);
inline constexpr Color SPONGE = Color::Hex(0xFFE0A3);
// Parts' Eye takes this as its default ball colour and BLACK as its default pupil, so an eye with
// default colours already brings two of the allowed four. Changing either value recolours those
// eyes.
inline constexpr Color WHITE = Color::Hex(0xFAFAFA);
inline constexpr Color SILVER = Color::Hex(0xCFD8DC);
inline constexpr Color GREY = Color::Hex(0x9E9E9E);
inline constexpr Color SLATE = Color::Hex(0x607D8B);
inline constexpr Color DARK_GREY = Color::Hex(0x424242);
// Kept above zero in every channel, a dark grey instead of full black.
inline constexpr Color BLACK = Color::Hex(0x212121);

}  // namespace modelgen::pal
