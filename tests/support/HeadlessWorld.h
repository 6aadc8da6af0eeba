#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"

namespace testing_support {

// Records every log message while it lives.
class LogRecorder {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(const std::string& exact) const { return Count(exact) > 0; }
  int Count(const std::string& exact) const;
  bool ContainsSubstring(const std::string& part) const;
  int CountLevel(engine::LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

// A temporary folder removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A fresh headless game world: scene (seeded), clock of exactly 1/60 s per frame,
// an in-memory preference store installed as the player's, a temporary data
// folder, and a log recorder. Later systems add their recorders next to it.
class HeadlessWorld {
 public:
  explicit HeadlessWorld(uint64_t seed = 1);
  ~HeadlessWorld();

  engine::Scene& scene() { return *scene_; }
  engine::FrameLoop& loop() { return *loop_; }
  engine::PrefStore& prefs() { return *prefs_; }
  engine::DataFolder& data() { return *data_; }
  LogRecorder& logs() { return logs_; }

  void StepFrames(int frames) { loop_->StepFrames(frames); }
  void AdvanceSeconds(double seconds) { loop_->AdvanceSeconds(seconds); }
  int frame() const { return scene_->time().frameCount; }
  double time() const { return scene_->time().time; }

  // Pointer events at screen pixels (origin bottom-left), dispatched next frame.
  void PointerDown(engine::Vec2 screen, int id = 0);
  void PointerMove(engine::Vec2 screen, int id = 0);
  void PointerUp(engine::Vec2 screen, int id = 0);
  // Down, one frame, up, one frame.
  void Tap(engine::Vec2 screen);

 private:
  LogRecorder logs_;
  TempDir dir_;
  std::unique_ptr<engine::PrefStore> prefs_;
  std::unique_ptr<engine::DataFolder> data_;
  std::unique_ptr<engine::Scene> scene_;
  engine::HeadlessClock clock_;
  std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace testing_support
