#pragma once

namespace engine {

// Where a portrait game is shown in a window of any shape. Between the narrowest and the
// widest aspect (width / height) the game is laid out for, it fills the window; a
// narrower window gets bars above and below (letterbox), a wider one bars at the sides
// (pillarbox). The game then always sees a screen of an aspect it was laid out for.
class Letterbox {
 public:
  // 9:21, the tallest phones, and 3:4, tablets.
  static constexpr double NARROWEST = 9.0 / 21.0;
  static constexpr double WIDEST = 3.0 / 4.0;

  // A rectangle of whole pixels, origin bottom-left.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
  };

  // The part of a `width` x `height` surface the game is drawn in, centred (an odd pixel
  // left over goes to the bar on the right or at the top).
  static Area Fit(int width, int height, double narrowest = NARROWEST, double widest = WIDEST);
};

}  // namespace engine
