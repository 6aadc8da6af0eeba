#pragma once

class CommandLine;

// `twinfall data show [--data-dir DIR]`: a support tool that prints the player's
// stored data as one JSON object: every preference (key -> value, numbers as
// numbers, text as text), whether an unfinished level is stored, and whether the
// keyed save container has files. It changes nothing in the data folder: the
// preference database is read from a private copy. Returns the process exit code
// (0 done, 1 data unreadable, 2 usage error).
int RunDataCommand(const CommandLine& commandLine);
