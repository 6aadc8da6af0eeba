#pragma once

#include <string>

class CommandLine;

// `twinfall config check FILE`: reads a remote configuration document the way the
// game does and prints, per key, the value the game would use or why the value
// was refused. Exit status 0 when everything was accepted, 1 when anything was
// refused, 2 when the document cannot be used at all or the command is wrong.
int RunConfigCommand(const CommandLine& cl);

// Shared by the designer tools: resets the remote parameters to their built-in
// values, then reads `localFile` (when not empty) or the server named by the
// settings (`--settings FILE`, else <data dir>/settings.json, and the environment),
// through the same fetch handling as the game. The player's data is not changed, unless
// `writeCache` (the game's own start): then a good server answer is cached for the next
// start. False (and `error`) when the command line is wrong or the named file cannot be
// used; an unreachable server only means the cached or built-in values.
bool LoadRemoteConfigForTools(const CommandLine& cl, const std::string& localFile,
                              std::string* error, bool writeCache = false);
