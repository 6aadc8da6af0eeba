#pragma once

#include <functional>
#include <vector>

namespace uiart {

// A point in image pixels: origin at the top-left corner, y going down, so that the
// recipes read like the pictures ("the handle is above the body").
struct V2 {
  float x = 0, y = 0;
  V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  V2 operator*(float s) const { return {x * s, y * s}; }
};

// A shape as a signed distance in pixels: negative inside, positive outside. Edges are
// anti-aliased by turning the distance into coverage, so every shape is smooth at any
// size and the pictures are exact functions of the recipes.
using Sdf = std::function<float(V2)>;

Sdf Circle(V2 centre, float radius);
// A rectangle with rounded corners, given by its centre and half size.
Sdf Box(V2 centre, V2 half, float cornerRadius);
// A thick line with round ends.
Sdf Segment(V2 a, V2 b, float radius);
// A closed polygon (any simple one, points in order).
Sdf Polygon(std::vector<V2> points);
// A band along a circle from `fromDeg` to `toDeg` (degrees clockwise from 3 o'clock),
// with round ends.
Sdf Arc(V2 centre, float radius, float thickness, float fromDeg, float toDeg);
Sdf Ring(V2 centre, float radius, float thickness);
// A heart whose bottom tip is at `tip`, `size` pixels tall.
Sdf Heart(V2 tip, float size);
// A star with `points` points, the first one straight up.
Sdf Star(V2 centre, float outer, float inner, int points, float roundness);

Sdf Union(std::vector<Sdf> parts);
Sdf Subtract(Sdf from, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
// Grows (positive) or shrinks the shape; growing rounds its corners.
Sdf Grow(Sdf s, float by);
Sdf Shift(Sdf s, V2 by);
// Turns the shape about `centre`, clockwise on the picture.
Sdf Rotate(Sdf s, V2 centre, float degrees);
// Scales the shape by `k` about the origin, then moves it by `offset`.
Sdf Place(Sdf s, float k, V2 offset);

}  // namespace uiart
