#pragma once

#include <string>

class CommandLine;
namespace engine {
class Scene;
}

// Whether the window starts on the loading screen: yes, unless a designer's shortcut asks
// for a level at once (--level, --resume, --hold, --screenshot; --startup pictures the start).
bool StartsWithLoadingScreen(const CommandLine& cl);

// The game's start in the window: the loading screen with the real loading and the remote
// configuration fetch (which writes its cache on every good answer), then the game scene
// and the home screen. With `verbose`, one line tells how long the start took, up to the
// moment the home screen takes touches. `popup` (a designer's picture) opens that popup
// over the home screen once it is ready.
void StartWithLoadingScreen(engine::Scene& scene, bool verbose, const std::string& remoteConfigFile = "",
                            const std::string& popup = "");
