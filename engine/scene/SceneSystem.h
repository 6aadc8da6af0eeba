#pragma once

namespace engine {

class Scene;

// A scene-wide service with hooks at fixed points of the frame (physics world,
// renderer, audio, UI). Created on first use through Scene::GetSystem<T>() and
// destroyed after every object of the scene, in reverse creation order.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Physics phase, after tweens; `deltaTime` is the frame's scene time.
  virtual void OnPhysics(float /*deltaTime*/) {}
  // After deferred destroys, the last phase of the frame.
  virtual void OnRender() {}
  // True while the system changes something by itself from frame to frame (bodies
  // awake, particles alive), so a window must keep running frames to show it.
  virtual bool IsMoving() const { return false; }
};

}  // namespace engine
