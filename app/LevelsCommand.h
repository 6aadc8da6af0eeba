#pragma once

class CommandLine;

// `twinfall levels [--remote-config FILE] [--from A] [--to B] [--fails N] [--json]`:
// the designer's preview of level numbers A to B (default 1 to 30) as the game
// would play them after N consecutive failures: difficulty, pairs, clock seconds,
// bonus seconds and the custom rule node that decided. The remote parameters come
// from FILE, else from the configured server (or its cached document), else the
// built-in values. Nothing in the player's data changes.
int RunLevelsCommand(const CommandLine& cl);
