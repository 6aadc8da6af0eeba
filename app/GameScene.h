#pragma once

namespace engine {
class Scene;
}

// The game's scene data: camera, light, floor and walls, the pile the objects are
// launched from, the magnet, and every manager with its settings, wired together.
// The window and the headless runs build the same scene.
struct GameSceneOptions {
  float cameraHeight = 15.4f;
  float fieldOfView = 60;
  // Without screens the gameplay runs alone: no HUD, no popups; what it would tell the
  // screens goes to whatever GameEvents listener the caller adds (tests record it).
  bool screens = true;
};

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});

// Puts the game's process-wide values (the last landing point, the failure relief,
// the ad timers, the session flag) back where a fresh process starts, keeping what
// the remote configuration set. A run that builds a second game scene in one process
// (tests, the autoplay runner) calls it first, so that each run replays the same way.
void ResetSessionStatics();
