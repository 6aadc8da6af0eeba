#pragma once

namespace engine {

// Simulated storage failures for tests: every SQLite file the engine opens goes
// through a thin file layer that can be told to fail the way a real disk does.
// Process-wide; off unless a test arms it.
class StorageFaults {
 public:
  enum class Fault {
    None,
    DiskFull,  // every write to a file fails as on a full disk
    ReadOnly,  // files opened from now on are opened read-only, as for a write-protected file
  };
  static void Arm(Fault fault);
  static void Disarm() { Arm(Fault::None); }
  static Fault Armed();
  // Name of the file layer to hand to sqlite3_open_v2 (registered on first use).
  static const char* VfsName();
};

}  // namespace engine
