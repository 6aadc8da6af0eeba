#pragma once

namespace engine {
class Scene;
}

// The screens' scene data: the state machine with its shield, the in-game HUD (top bar,
// clock, combo bar, booster buttons, tutorial layer, flying stars), the home screen, the
// pause popup and every other popup, each on its own canvas, wired to the game. It builds
// onto the "StateManager", "Game" and "ComboBar" objects of the game scene (creating them
// when absent) and does nothing if the screens are already there. Headless scenes build
// it too: layout and hit-testing run, nothing is drawn.
void BuildGameScreens(engine::Scene& scene);
