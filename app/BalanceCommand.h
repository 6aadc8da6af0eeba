#pragma once

class CommandLine;

// `twinfall balance`: the designer's balance sweep. The bot plays every level of a range
// with several skills and seeds, under the measured remote configuration and optionally
// a second one, and the results become `DIR/balance.csv` and `DIR/balance.html`.
//   balance --levels A-B [--seeds N] [--skills 1.5,3,5] [--error-rate E]
//           [--remote-config FILE] [--compare FILE] [--jobs J] --out DIR
//   balance ... --plan FILE            the units as shell commands, one per line
//   balance --collect RESULTS... --out DIR   the report from gathered result lines
//   balance --unit ...                 one unit (see BalanceUnitCommand)
int RunBalanceCommand(const CommandLine& cl);
