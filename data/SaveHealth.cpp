/*
 * Works out which storage notice is due from the preference store's current status and one flag
 * set by the save container. The store is asked afresh on each call; the only state kept here is
 * that flag and the set of notices already told. Peeking and taking share the same selection, and
 * only taking records the result.
 */
#include "data/SaveHealth.h"

#include <set>
#include <utility>

namespace {

using engine::PlayerPrefs;
using WriteProblem = engine::PrefStore::WriteProblem;

// Notices already told in this run, with the write problem for CannotSave.
std::set<std::pair<SaveHealth::Notice, WriteProblem>> g_told;
bool g_containerFailed = false;

// The container's failure reads as a write problem of its own kind.
WriteProblem CurrentProblem() {
  WriteProblem p = PlayerPrefs::Store().status().problem;
  // The store's own problem wins, as it names a more specific reason; the container's flag counts
  // only when the store reports none.
  if (p == WriteProblem::None && g_containerFailed) return WriteProblem::Failed;
  return p;
}

// Answers one notice at a time, the most urgent first. Once that is told, the next call moves on:
// a damaged, restored store with skipped rows gives Restored, then RowsSkipped, then None.
SaveHealth::Notice Due(WriteProblem* problem) {
  const auto& status = PlayerPrefs::Store().status();
  *problem = CurrentProblem();
  auto untold = [](SaveHealth::Notice n, WriteProblem p) { return g_told.count({n, p}) == 0; };
  if (*problem != WriteProblem::None && untold(SaveHealth::Notice::CannotSave, *problem))
    return SaveHealth::Notice::CannotSave;
  if (status.damaged && status.restored && untold(SaveHealth::Notice::Restored, WriteProblem::None))
    return SaveHealth::Notice::Restored;
  if (status.damaged && !status.restored && untold(SaveHealth::Notice::StartedFresh, WriteProblem::None))
    return SaveHealth::Notice::StartedFresh;
  if (!status.skippedKeys.empty() && untold(SaveHealth::Notice::RowsSkipped, WriteProblem::None))
    return SaveHealth::Notice::RowsSkipped;
  return SaveHealth::Notice::None;
}

}  // namespace

SaveHealth::Notice SaveHealth::TakeNotice() {
  WriteProblem problem;
  Notice n = Due(&problem);
  // The stored pair must match what Due looks up: the real problem for CannotSave, None for the
  // rest. So after DiskFull was told, ReadOnly is still due.
  if (n != Notice::None) g_told.insert({n, n == Notice::CannotSave ? problem : WriteProblem::None});
  return n;
}

SaveHealth::Notice SaveHealth::PeekNotice() {
  WriteProblem problem;
  return Due(&problem);
}

engine::PrefStore::WriteProblem SaveHealth::Problem() { return CurrentProblem(); }

bool SaveHealth::Unsaved() { return PlayerPrefs::Store().status().pendingWrites > 0 || g_containerFailed; }

void SaveHealth::NoteContainerSave(bool landed) { g_containerFailed = !landed; }

std::string SaveHealth::TextKey(Notice notice, engine::PrefStore::WriteProblem problem) {
  switch (notice) {
    case Notice::None: return "";
    case Notice::Restored: return "storage.restored";
    case Notice::StartedFresh: return "storage.started_fresh";
    case Notice::RowsSkipped: return "storage.rows_skipped";
    case Notice::CannotSave: break;
  }
  // Reached only for CannotSave; the other notices ignore the problem. Values without a text of
  // their own, None included, get the general failure key.
  switch (problem) {
    case WriteProblem::DiskFull: return "storage.cannot_save.disk_full";
    case WriteProblem::ReadOnly: return "storage.cannot_save.read_only";
    case WriteProblem::Locked: return "storage.cannot_save.locked";
    default: return "storage.cannot_save.failed";
  }
}

void SaveHealth::Reset() {
  g_told.clear();
  g_containerFailed = false;
}
