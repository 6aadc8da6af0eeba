#include "engine/physics/detail/ShapeCache.h"

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

#include "engine/physics/detail/Convert.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <iterator>

namespace engine::detail {
namespace {

// A hull and the mesh it came from: the mesh's address is the cache key, so it must not be
// freed (and reused) while the shape lives.
struct HullHolder {
  btConvexHullShape shape;
  std::shared_ptr<const ConvexMesh> mesh;
};

template <class Map>
void EraseExpired(Map& map) {
  for (auto it = map.begin(); it != map.end();)
    it = it->second.expired() ? map.erase(it) : std::next(it);
}

}  // namespace

std::shared_ptr<btCollisionShape> ShapeCache::Hull(const std::shared_ptr<const ConvexMesh>& mesh,
                                                   Vec3 scale) {
  HullKey key{mesh.get(), scale.x, scale.y, scale.z};
  auto it = hulls_.find(key);
  if (it != hulls_.end())
    if (auto shape = it->second.lock()) return shape;
  SweepIfDue();
  auto holder = std::make_shared<HullHolder>();
  holder->mesh = mesh;
  for (Vec3 p : mesh->hullPoints()) holder->shape.addPoint(ToBt(p), false);
  holder->shape.setMargin(HULL_MARGIN);
  // Scaling a shared hull costs nothing per contact and lets copies of one size share it.
  auto clampScale = [](float s) { return std::fabs(s) < 1e-4f ? (s < 0 ? -1e-4f : 1e-4f) : s; };
  holder->shape.setLocalScaling(
      btVector3(clampScale(scale.x), clampScale(scale.y), clampScale(scale.z)));
  std::shared_ptr<btCollisionShape> shape(holder, &holder->shape);
  hulls_[key] = shape;
  return shape;
}

std::shared_ptr<btCollisionShape> ShapeCache::Box(Vec3 half) {
  half = Vec3::Max(half, {1e-4f, 1e-4f, 1e-4f});
  BoxKey key{half.x, half.y, half.z};
  auto it = boxes_.find(key);
  if (it != boxes_.end())
    if (auto shape = it->second.lock()) return shape;
  SweepIfDue();
  auto box = std::make_shared<btBoxShape>(ToBt(half));
  // The box keeps its outer size; its margin is taken from inside, so thin boxes need less.
  float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(BOX_MARGIN, smallest * 0.5f));
  std::shared_ptr<btCollisionShape> shape = box;
  boxes_[key] = shape;
  return shape;
}

std::shared_ptr<btCollisionShape> ShapeCache::Plane() {
  if (!plane_) plane_ = std::make_shared<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  return plane_;
}

void ShapeCache::SweepIfDue() {
  if (++missesSinceSweep_ < 64) return;
  missesSinceSweep_ = 0;
  EraseExpired(hulls_);
  EraseExpired(boxes_);
}

int ShapeCache::LiveCount() const {
  int n = 0;
  for (auto& [k, w] : hulls_) n += !w.expired();
  for (auto& [k, w] : boxes_) n += !w.expired();
  return n;
}

}  // namespace engine::detail
