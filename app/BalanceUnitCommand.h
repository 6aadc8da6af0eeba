#pragma once

#include "app/BalanceResult.h"

#include <optional>
#include <string>

class CommandLine;

// `twinfall balance --unit --config C --level L --skill K --seed S --error-rate E
//  [--remote-config FILE]`: plays one unit of a balance sweep and prints exactly one
// JSON result line on standard output (a "failed" line when the unit cannot run).
// Exit status 0 when the level was played, 1 when the unit failed, 2 for a wrong
// command line (nothing printed then).
int RunBalanceUnit(const CommandLine& cl);

// The unit a `--unit` command line names; none (and `error`) when it is wrong.
std::optional<BalanceUnit> ParseBalanceUnit(const CommandLine& cl, std::string* error);

// Puts the remote parameters of a sweep's configuration in place: the named document, or
// the built-in values as a game that cannot reach its server has them. Settings and
// servers are never consulted, so a unit plays the same on every machine.
bool LoadBalanceConfig(const std::string& file, std::string* error);

// Plays the unit in this process: a fresh temporary data folder, the unit's remote
// configuration (or the built-in values: never a server), one level with the bot.
BalanceResult PlayBalanceUnit(const BalanceUnit& unit);
