#pragma once

#include "engine/storage/PrefStore.h"

#include <string>

// What the player must be told about their saved progress, gathered from the
// preference store and the save container: writes that do not reach the disk, and
// what the store found when it opened (a damaged file replaced by its last good
// copy, rows that could not be read). Each notice is due once per run; the window
// shows it as a toast (SaveNoticeToast), a headless run prints it on stderr.
//
// Poll it at any time (after a save point, once a frame): it only reads the
// stores' status.
class SaveHealth {
 public:
  enum class Notice {
    None,
    CannotSave,    // writes are kept in memory only (problem() says why)
    Restored,      // the store was damaged and its last good copy came back
    StartedFresh,  // the store was damaged and no good copy was left
    RowsSkipped,   // some stored values could not be read
  };

  // The notice due now, or None; it is then marked as told (never due again in
  // this run, except CannotSave for a new reason).
  static Notice TakeNotice();
  // The notice due now, without marking it.
  static Notice PeekNotice();
  // Why writes fail (None while everything reaches the disk).
  static engine::PrefStore::WriteProblem Problem();
  // Something the player has is not on disk: values the store holds in memory
  // only, or a save-container write that failed.
  static bool Unsaved();
  // The save container reports each group write here.
  static void NoteContainerSave(bool landed);

  // Key of the notice's text in the "storage" string table (Tr), e.g.
  // "storage.cannot_save.disk_full", "storage.restored"; empty for None.
  static std::string TextKey(Notice notice, engine::PrefStore::WriteProblem problem);

  // Forgets what was told (a new run in the same process, tests).
  static void Reset();
};
