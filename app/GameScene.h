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
};

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});
