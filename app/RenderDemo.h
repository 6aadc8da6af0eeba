#pragma once

namespace engine {
class Scene;
}

// A still scene for looking at the renderer: the floor, the camera the game uses, the
// light, a settled-looking pile of model pairs from the first pack (placeholder toys when
// the pack is not there), one held object with the blue outline, a looping match burst
// and a small 2D panel.
constexpr int RENDER_DEMO_PAIRS = 110;
// Names of the demo's objects that tools look for (the close-up camera).
constexpr const char* RENDER_DEMO_HELD = "Held";
constexpr const char* RENDER_DEMO_CAMERA = "Main Camera";

void BuildRenderDemo(engine::Scene& scene);
void BuildRenderDemoPile(engine::Scene& scene, int pairs);
