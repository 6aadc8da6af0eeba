/*
 * Builds the tweens that move, turn and scale a Transform. Plain moves and scales are getter and
 * setter pairs given to DOTween::To, while rotations, paths, punches and shakes have their own
 * TweenCore classes, filled in by a factory and handed to the manager by Attach. A core reads its
 * start values in Startup, and ApplyAt then computes the pose for a position from those values,
 * not from the previous frame. Tweens refer to the Transform by plain pointer or reference and do
 * not keep it alive. TweenPath, at the end, supplies the constant-speed curve for path tweens.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Wraps the getter and setter in a tween and tags it with the transform, the same object that
// DOKill and its siblings pass to DOTween.
template <class T>
Tween Make(Transform& tr, std::function<T()> get, std::function<void(const T&)> set, T to, float duration) {
  Tween t = DOTween::To<T>(std::move(get), std::move(set), to, duration);
  t.SetTarget(static_cast<const Object&>(tr));
  return t;
}

Tween Attach(Transform& tr, std::shared_ptr<TweenCore> c) {
  // The manager gets its reference first, because the next line moves c away and leaves it empty.
  DOTween::Manager().Add(c);
  Tween t(std::move(c));
  t.SetTarget(static_cast<const Object&>(tr));
  return t;
}

// Rotation tween in one of the rotate modes; local or world.
class RotateCore final : public TweenCore {
 public:
  Transform* tr = nullptr;
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  Vec3 value;
  bool isQuat = false;
  Quat quatEnd;

 protected:
  void Startup() override {
    startQ_ = Get();
    startE_ = startQ_.EulerAngles();
    if (isQuat) {
      endQ_ = quatEnd;
    } else if (mode == RotateMode::Fast) {
      // Fast works on orientations, so whole turns are lost: a target of 370 degrees ends like one
      // of 10. The relative form multiplies on the right, which turns about the object's own axes.
      endQ_ = relative ? startQ_ * Quat::Euler(value) : Quat::Euler(value);
    } else if (mode == RotateMode::FastBeyond360) {
      // This mode keeps plain angles, so a long turn can be played out. The two axis modes need no
      // end value: ApplyAt builds them from startQ_ and value.
      endE_ = relative ? startE_ + value : value;
      if (!relative) {
        // Move each angle the way that the given target implies, but never more than a turn.
        for (int i = 0; i < 3; ++i) {
          float d = endE_[i] - startE_[i];
          // From 10 to 400 the difference is 390, fmod leaves 30 and the angle ends at 40. From
          // 350 to 10 the difference of -340 is kept, so it turns back the long way instead of
          // going 20 forward. fmod keeps the sign, and with it the direction.
          if (std::fabs(d) > 360) endE_[i] = startE_[i] + std::fmod(d, 360.0f);
        }
      }
    }
  }
  void ApplyAt(double pos, int) override {
    float e = Eased(pos);
    Quat q;
    // A quaternion target has no angles to work with, so it takes the Slerp branch whatever the
    // mode.
    switch (isQuat ? RotateMode::Fast : mode) {
      case RotateMode::Fast: q = Quat::Slerp(startQ_, endQ_, e); break;
      case RotateMode::FastBeyond360: q = Quat::Euler(Vec3::Lerp(startE_, endE_, e)); break;
      // The angles are scaled before they become a quaternion, so turns beyond 360 survive: 720
      // degrees at half progress is one full turn. Multiplying on the right turns about the
      // object's own axes; on the left, as in the next case, about the axes of the surrounding
      // space, which is the parent's for a local tween.
      case RotateMode::LocalAxisAdd: q = startQ_ * Quat::Euler(value * e); break;
      case RotateMode::WorldAxisAdd: q = Quat::Euler(value * e) * startQ_; break;
    }
    if (local)
      tr->SetLocalRotation(q);
    else
      tr->SetRotation(q);
  }

 private:
  Quat Get() const { return local ? tr->localRotation() : tr->rotation(); }
  Quat startQ_, endQ_;
  Vec3 startE_, endE_;
};

// Moves along a TweenPath that starts at the transform's position at Startup. The eased progress
// is a share of the path's length, so speed follows the ease and not the spacing of the waypoints.
class PathCore final : public TweenCore {
 public:
  Transform* tr = nullptr;
  bool local = false;
  std::vector<Vec3> waypoints;
  PathType type = PathType::Linear;
  int resolution = 10;

 protected:
  void Startup() override {
    std::vector<Vec3> pts;
    pts.push_back(local ? tr->localPosition() : tr->position());
    // Relative waypoints are all measured from the start point, not from one another: from x = 1,
    // offsets 2 and 3 give x = 3 and x = 4.
    for (Vec3 w : waypoints) pts.push_back(relative ? pts.front() + w : w);
    path_ = std::make_unique<TweenPath>(std::move(pts), type, resolution);
  }
  void ApplyAt(double pos, int) override {
    Vec3 p = path_->At(Eased(pos));
    if (local)
      tr->SetLocalPosition(p);
    else
      tr->SetPosition(p);
  }

 private:
  // Null until Startup has run; ApplyAt depends on it.
  std::unique_ptr<TweenPath> path_;
};

enum class Channel { Position, Rotation, Scale };

// Moves through a list of offsets from the start value (punch and shake), then back to it.
class KeyframeCore final : public TweenCore {
 public:
  Transform* tr = nullptr;
  Channel channel = Channel::Position;
  std::vector<Vec3> offsets;  // the last one is zero

 protected:
  void Startup() override {
    // Captured in local space. Offsets are added to these values and not to the current pose, so
    // errors do not build up and a zero offset gives back the start.
    startP_ = tr->localPosition();
    startS_ = tr->localScale();
    startR_ = tr->localRotation();
  }
  void ApplyAt(double pos, int) override {
    float p = Progress(pos);  // punches move linearly through their swings
    // Each offset gets an equal share of the duration. With 4 offsets and p = 0.625, f is 2.5, so
    // seg is 2 and u is 0.5: halfway from offsets[1] to offsets[2]. The list must not be empty, or
    // n - 1 would wrap around.
    size_t n = offsets.size();
    float f = p * static_cast<float>(n);
    // At p = 1 f equals n, one past the last segment, hence the limit.
    size_t seg = std::min(static_cast<size_t>(f), n - 1);
    float u = f - static_cast<float>(seg);
    u = -(std::cos(PI * u) - 1) / 2;  // ease in and out of each swing
    Vec3 from = seg == 0 ? Vec3{} : offsets[seg - 1];
    // The end takes the last offset directly, so the transform lands on its start value without
    // rounding from the blend.
    Vec3 off = p >= 1 ? offsets.back() : Vec3::Lerp(from, offsets[seg], u);
    switch (channel) {
      case Channel::Position: tr->SetLocalPosition(startP_ + off); break;
      case Channel::Scale: tr->SetLocalScale(startS_ + off); break;
      case Channel::Rotation: tr->SetLocalRotation(startR_ * Quat::Euler(off)); break;
    }
  }

 private:
  Vec3 startP_, startS_;
  Quat startR_;
};

// Builds swings that alternate in direction and shrink linearly. With vibrato 8 over 0.5 s there
// are 4 swings; at elasticity 0.5 their factors are 1, -0.375, 0.5 and -0.125, followed by the
// closing zero. Elasticity 0 makes the odd swings stop at the start value instead of passing it.
std::vector<Vec3> PunchOffsets(Vec3 punch, float duration, int vibrato, float elasticity) {
  // Vibrato counts swings per second. The minimum of 2 also covers very short tweens and a vibrato
  // of zero.
  int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i) {
    float decay = static_cast<float>(n - i) / static_cast<float>(n);
    float sign = i % 2 == 0 ? 1.0f : -elasticity;
    out.push_back(punch * (decay * sign));
  }
  // KeyframeCore ends on the last offset, so this zero is what brings the transform back.
  out.push_back({});
  return out;
}

// Like PunchOffsets, but with random directions from the manager's shared generator, so each call
// advances that generator's sequence. The offsets are drawn here, once, and stay fixed for the
// tween's life.
std::vector<Vec3> ShakeOffsets(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  RandomGenerator& rng = DOTween::Manager().random();
  int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  std::vector<Vec3> out;
  Vec3 dir = rng.InsideUnitSphere().Normalized();
  // A draw at the very centre of the sphere has no direction, and every later swing is derived
  // from this one, so the x axis stands in.
  if (dir.SqrLength() == 0) dir = {1, 0, 0};
  for (int i = 0; i < n; ++i) {
    float decay = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
    // Each swing goes roughly the other way, turned by up to `randomness` degrees.
    float a = rng.Range(-randomness, randomness);
    float b = rng.Range(-randomness, randomness);
    // With randomness 0 this is a plain reversal, and the shake runs back and forth along one
    // line.
    dir = (Quat::Euler(a, b, 0) * -dir).Normalized();
    // Strength scales each axis by itself, so an axis with strength 0 does not move.
    out.push_back(Vec3::Scale(dir, strength) * decay);
  }
  out.push_back({});
  return out;
}

Tween Keyframes(Transform& tr, Channel ch, std::vector<Vec3> offsets, float duration) {
  auto c = std::make_shared<KeyframeCore>();
  c->tr = &tr;
  c->channel = ch;
  c->offsets = std::move(offsets);
  // Covers all swings including the return to zero, so more swings means faster ones, not a longer
  // tween.
  c->duration = duration;
  c->ease = Ease::Linear;
  return Attach(tr, c);
}

Tween Rotate(Transform& tr, Vec3 to, float duration, RotateMode mode, bool local) {
  auto c = std::make_shared<RotateCore>();
  c->tr = &tr;
  c->local = local;
  c->mode = mode;
  c->value = to;
  c->duration = duration;
  return Attach(tr, c);
}

Tween RotateQ(Transform& tr, Quat to, float duration, bool local) {
  auto c = std::make_shared<RotateCore>();
  c->tr = &tr;
  c->local = local;
  c->isQuat = true;
  c->quatEnd = to;
  c->duration = duration;
  return Attach(tr, c);
}

Tween Path(Transform& tr, std::vector<Vec3> wps, float duration, PathType type, int res, bool local) {
  auto c = std::make_shared<PathCore>();
  c->tr = &tr;
  c->local = local;
  c->waypoints = std::move(wps);
  c->type = type;
  // At least one sample per segment, since the path divides by this number.
  c->resolution = std::max(1, res);
  c->duration = duration;
  return Attach(tr, c);
}

}  // namespace

// ---------------------------------------------------------------- moves

Tween DOMove(Transform& t, Vec3 to, float d) {
  return Make<Vec3>(t, [&t] { return t.position(); }, [&t](const Vec3& v) { t.SetPosition(v); }, to, d);
}
Tween DOLocalMove(Transform& t, Vec3 to, float d) {
  return Make<Vec3>(t, [&t] { return t.localPosition(); }, [&t](const Vec3& v) { t.SetLocalPosition(v); },
                    to, d);
}

// The setter reads the whole vector again on each step and replaces one component, so tweens on
// different axes of the same transform can run together without undoing each other.
#define TWINFALL_AXIS_MOVE(NAME, GETTER, SETTER, AXIS)                                         \
  Tween NAME(Transform& t, float to, float d) {                                              \
    return Make<float>(                                                                      \
        t, [&t] { return t.GETTER().AXIS; },                                                 \
        [&t](const float& v) {                                                               \
          Vec3 p = t.GETTER();                                                               \
          p.AXIS = v;                                                                        \
          t.SETTER(p);                                                                       \
        },                                                                                   \
        to, d);                                                                              \
  }
TWINFALL_AXIS_MOVE(DOMoveX, position, SetPosition, x)
TWINFALL_AXIS_MOVE(DOMoveY, position, SetPosition, y)
TWINFALL_AXIS_MOVE(DOMoveZ, position, SetPosition, z)
TWINFALL_AXIS_MOVE(DOLocalMoveX, localPosition, SetLocalPosition, x)
TWINFALL_AXIS_MOVE(DOLocalMoveY, localPosition, SetLocalPosition, y)
TWINFALL_AXIS_MOVE(DOLocalMoveZ, localPosition, SetLocalPosition, z)
TWINFALL_AXIS_MOVE(DOScaleX, localScale, SetLocalScale, x)
TWINFALL_AXIS_MOVE(DOScaleY, localScale, SetLocalScale, y)
TWINFALL_AXIS_MOVE(DOScaleZ, localScale, SetLocalScale, z)
#undef TWINFALL_AXIS_MOVE

Tween DOScale(Transform& t, Vec3 to, float d) {
  return Make<Vec3>(t, [&t] { return t.localScale(); }, [&t](const Vec3& v) { t.SetLocalScale(v); }, to, d);
}
Tween DOScale(Transform& t, float to, float d) { return DOScale(t, Vec3{to, to, to}, d); }

Tween DORotate(Transform& t, Vec3 e, float d, RotateMode m) { return Rotate(t, e, d, m, false); }
Tween DOLocalRotate(Transform& t, Vec3 e, float d, RotateMode m) { return Rotate(t, e, d, m, true); }
Tween DORotateQuaternion(Transform& t, Quat q, float d) { return RotateQ(t, q, d, false); }
Tween DOLocalRotateQuaternion(Transform& t, Quat q, float d) { return RotateQ(t, q, d, true); }

Tween DOPath(Transform& t, std::vector<Vec3> w, float d, PathType type, PathMode, int res) {
  return Path(t, std::move(w), d, type, res, false);
}
Tween DOLocalPath(Transform& t, std::vector<Vec3> w, float d, PathType type, PathMode, int res) {
  return Path(t, std::move(w), d, type, res, true);
}

Tween DOPunchScale(Transform& t, Vec3 p, float d, int v, float e) {
  return Keyframes(t, Channel::Scale, PunchOffsets(p, d, v, e), d);
}
Tween DOPunchPosition(Transform& t, Vec3 p, float d, int v, float e) {
  return Keyframes(t, Channel::Position, PunchOffsets(p, d, v, e), d);
}
Tween DOPunchRotation(Transform& t, Vec3 p, float d, int v, float e) {
  return Keyframes(t, Channel::Rotation, PunchOffsets(p, d, v, e), d);
}
// The public shake calls take duration before strength, while ShakeOffsets takes strength first;
// the swap here is intended.
Tween DOShakePosition(Transform& t, float d, Vec3 s, int v, float r, bool f) {
  return Keyframes(t, Channel::Position, ShakeOffsets(s, d, v, r, f), d);
}
Tween DOShakeRotation(Transform& t, float d, Vec3 s, int v, float r, bool f) {
  return Keyframes(t, Channel::Rotation, ShakeOffsets(s, d, v, r, f), d);
}
Tween DOShakeScale(Transform& t, float d, Vec3 s, int v, float r, bool f) {
  return Keyframes(t, Channel::Scale, ShakeOffsets(s, d, v, r, f), d);
}

int DOKill(Transform& t, bool complete) { return DOTween::Kill(&t, complete); }
int DOComplete(Transform& t) { return DOTween::Complete(&t); }
int DOPause(Transform& t) { return DOTween::Pause(&t); }
int DOPlay(Transform& t) { return DOTween::Play(&t); }

// ---------------------------------------------------------------- TweenPath

TweenPath::TweenPath(std::vector<Vec3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type) {
  // Guarantees one point, so front() below and back() in At are valid even for an empty list.
  if (points_.empty()) points_.push_back({});
  // The test keeps a single point at zero segments.
  size_t segments = points_.size() > 1 ? points_.size() - 1 : 0;
  // A straight segment is measured exactly by its two ends; a curve is approximated by chords, so
  // a higher resolution gives a more even speed.
  int steps = type_ == PathType::Linear ? 1 : std::max(1, resolution);
  // cumulative_ and samples_ grow in step: entry i says at which distance the sample with that
  // segment and u lies. Both start with an entry for the path's beginning.
  cumulative_.push_back(0);
  samples_.push_back({0, 0.0f});
  Vec3 prev = points_.front();
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= steps; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(steps);
      Vec3 p = Raw(s, u);
      total_ += Vec3::Distance(prev, p);
      cumulative_.push_back(total_);
      samples_.push_back({s, u});
      prev = p;
    }
  }
}

// Point on segment s, which runs from points_[s] to the next point. At u = 0 the curve formula
// gives p1 and at u = 1 it gives p2, so the path passes through each waypoint. The index limits
// repeat the last point where a neighbour is missing.
Vec3 TweenPath::Raw(size_t s, float u) const {
  const Vec3& p1 = points_[s];
  const Vec3& p2 = points_[std::min(s + 1, points_.size() - 1)];
  if (type_ == PathType::Linear) return Vec3::Lerp(p1, p2, u);
  // Uniform Catmull-Rom; the end points repeat as their own control points.
  const Vec3& p0 = points_[s == 0 ? 0 : s - 1];
  const Vec3& p3 = points_[std::min(s + 2, points_.size() - 1)];
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

// Maps a share of the length to a point. For a linear path with x at 0, 3 and 4, fraction 0.5 is
// distance 2; that falls between the table entries 0 and 3, so w is 2/3 and the result is x = 2.
Vec3 TweenPath::At(float fraction) const {
  // A single point, or points that all coincide, has no length to travel.
  if (samples_.size() < 2 || total_ <= 0) return points_.back();
  // Overshooting eases would leave the path; a path tween stays on it.
  float target = std::clamp(fraction, 0.0f, 1.0f) * total_;
  // Finds the first entry beyond the target, so the one before it is at or below it. Repeated
  // distances from duplicate waypoints are stepped over.
  size_t i = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), target) -
                                 cumulative_.begin());
  // At the full length upper_bound returns the end of the table, one past the last entry.
  i = std::clamp<size_t>(i, 1, cumulative_.size() - 1);
  float a = cumulative_[i - 1], b = cumulative_[i];
  // Two entries at the same distance would divide by zero.
  float w = b > a ? (target - a) / (b - a) : 0.0f;
  auto [s0, u0] = samples_[i - 1];
  auto [s1, u1] = samples_[i];
  // The previous sample is then the end of the segment before, the same point as u = 0 here. At
  // resolution 10 the pair is u = 1 and u = 0.1, and without the reset the blend would run
  // backwards through the new segment.
  if (s1 != s0) u0 = 0;  // a segment's first sample starts at u = 0
  return Raw(s1, u0 + (u1 - u0) * std::clamp(w, 0.0f, 1.0f));
}

}  // namespace engine
