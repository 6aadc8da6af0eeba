#pragma once

class CommandLine;

// `twinfall events show [--data-dir DIR] [--json]`: the analytics outbox's rows (oldest
// first) with their destination and state, read from a private copy so that nothing in the
// data folder changes. With --json: one JSON array of objects with "id", "name",
// "destination", "params", "time", "session", "attempts" and "state".
//
// `twinfall events flush [--data-dir DIR] [--settings FILE]`: sends what can be sent now
// (a destination configured and allowed), printing a progress line per batch, then says
// how many events were sent, kept and dropped. Exit codes: 0 done, 1 a send failed or the
// outbox is unreadable, 2 usage error.
int RunEventsCommand(const CommandLine& commandLine);
