#pragma once

#include <string>

class CommandLine;

// The game in a window (SDL2, OpenGL ES 3.0, OpenAL sound, controller rumble), or,
// with --screenshot FILE --after SECONDS, one frame at that simulated time written
// to a PNG. Returns the exit code; `noWindow` is set when no window could be opened.
int RunGameWindow(const CommandLine& cl, bool& noWindow);

// False, with a message for the player, when the window would have nowhere to be shown
// (no display, and no screenshot asked for); checked before the player's data is opened.
bool WindowCanBeShown(const CommandLine& cl, std::string& message);
