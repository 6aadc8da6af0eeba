/*
 * Builds a complete game world without a window: preferences in memory, a temporary data folder, a
 * scene and a frame loop on the world's own clock. Tests inject pointer input, step frames and
 * read the recorded log lines. Preferences and data folder are reached through global pointers, so
 * one world should be alive at a time.
 */
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

LogRecorder::LogRecorder() {
  // The listener captures this recorder, so the destructor has to remove it by the id kept here.
  id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
    lines_.push_back({level, text});
  });
}

LogRecorder::~LogRecorder() { engine::Log::RemoveListener(id_); }

int LogRecorder::Count(const std::string& exact) const {
  int n = 0;
  for (auto& l : lines_) n += l.text == exact;
  return n;
}

bool LogRecorder::ContainsSubstring(const std::string& part) const {
  for (auto& l : lines_)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

int LogRecorder::CountLevel(engine::LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

TempDir::TempDir() {
  // mkdtemp replaces the X characters in place, so it needs a writable buffer and leaves the real
  // path in it.
  std::string tmpl = (std::filesystem::temp_directory_path() / "twinfall-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

HeadlessWorld::HeadlessWorld(uint64_t seed) {
  engine::Log::SetEnabled(false);  // tests read the recorder, not the console
  prefs_ = engine::PrefStore::Open(":memory:");
  // The globals are set before the scene is made, so anything created in it can already use them.
  engine::PlayerPrefs::SetStore(prefs_.get());
  data_ = std::make_unique<engine::DataFolder>(dir_.path());
  engine::DataFolder::SetCurrent(data_.get());
  scene_ = std::make_unique<engine::Scene>(engine::SceneOptions{seed});
  loop_ = std::make_unique<engine::FrameLoop>(*scene_, clock_);
}

HeadlessWorld::~HeadlessWorld() {
  // The loop refers to the scene and goes first. The globals are cleared after the scene, so
  // objects being destroyed still find them, and before the store and folder themselves are freed.
  loop_.reset();
  scene_.reset();
  engine::DataFolder::SetCurrent(nullptr);
  engine::PlayerPrefs::SetStore(nullptr);
}

void HeadlessWorld::PointerDown(engine::Vec2 p, int id) {
  scene_->input().InjectPointer({engine::PointerPhase::Down, p, id});
}
void HeadlessWorld::PointerMove(engine::Vec2 p, int id) {
  scene_->input().InjectPointer({engine::PointerPhase::Move, p, id});
}
void HeadlessWorld::PointerUp(engine::Vec2 p, int id) {
  scene_->input().InjectPointer({engine::PointerPhase::Up, p, id});
}

// Press and release each get a frame of their own, so two frames have passed on return.
void HeadlessWorld::Tap(engine::Vec2 p) {
  PointerDown(p);
  StepFrames(1);
  PointerUp(p);
  StepFrames(1);
}

}  // namespace testing_support
