#pragma once

#include <string>

class CommandLine;
namespace engine {
class Settings;
}

// The run's ads: from the settings (the settings file and the environment) and `--ads`,
// the configuration the game's ads facade takes when the scene is built, with the run's
// seed. A run nobody watches (headless, or a bot playing) closes each ad at the end of
// its time. False, with `error` naming the bad piece, when the setting or `--ads` is
// wrong.
bool ConfigureAds(const CommandLine& cl, const engine::Settings& settings, std::string* error);
