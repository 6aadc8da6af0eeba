#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode {
  Fast,           // shortest way to the target rotation
  FastBeyond360,  // interpolates the Euler angles, so a turn can exceed 360 degrees
  WorldAxisAdd,   // adds the given Euler rotation about world axes
  LocalAxisAdd,   // adds it about the object's own axes
};
enum class PathType { Linear, CatmullRom };
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

// Tween shortcuts on transforms. Each tween's target is the transform (so
// DOKill(transform) and IsTweening(&transform) find it) and it dies with it.
Tween DOMove(Transform& t, Vec3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, Vec3 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);
Tween DORotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, Quat to, float duration);
Tween DOLocalRotateQuaternion(Transform& t, Quat to, float duration);
Tween DOScale(Transform& t, Vec3 to, float duration);
Tween DOScale(Transform& t, float to, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);
// Moves through the waypoints, starting from the current position, at constant
// speed along the curve; `resolution` is the number of samples per segment used
// to measure it.
Tween DOPath(Transform& t, std::vector<Vec3> waypoints, float duration,
             PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
Tween DOLocalPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                  PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
// Springs away by `punch` and back, `vibrato` times per second, each swing
// smaller; elasticity 0..1 is how far it swings past the start on the way back.
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

int DOKill(Transform& t, bool complete = false);
int DOComplete(Transform& t);
int DOPause(Transform& t);
int DOPlay(Transform& t);

// Points along a Catmull-Rom (or straight) path with arc-length lookup.
class TweenPath {
 public:
  TweenPath(std::vector<Vec3> points, PathType type, int resolution);
  // Point at `fraction` (0..1) of the path's length.
  Vec3 At(float fraction) const;
  float Length() const { return total_; }

 private:
  Vec3 Raw(size_t segment, float u) const;
  std::vector<Vec3> points_;
  PathType type_;
  std::vector<float> cumulative_;   // length at each sample
  std::vector<std::pair<size_t, float>> samples_;  // (segment, u) at each sample
  float total_ = 0;
};

}  // namespace engine
