/*
 * Sends messages to stderr and to registered listeners from one shared, mutex-guarded state. A
 * write prints or counts the line under the lock, then calls the listeners after releasing it.
 * Runs of the same line are folded into a count, which is printed by whatever ends the run.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool enabled = true;
  int nextId = 1;
  std::vector<std::pair<int, Log::Listener>> listeners;
  // The last line printed and how many times it came again since.
  LogLevel lastLevel = LogLevel::Info;
  std::string lastText;
  // Without it, an empty Info message logged first would equal the initial lastLevel and lastText
  // and be counted as a repeat.
  bool havePrinted = false;
  long repeats = 0;

  ~LogState() { PrintRepeats(); }

  // Five equal messages print one line and leave repeats at 4, reported here as "4 more times".
  // The count is reset even when output is off.
  void PrintRepeats() {
    if (repeats == 1 && enabled) std::fprintf(stderr, "  (the line above came once more)\n");
    if (repeats > 1 && enabled) std::fprintf(stderr, "  (the line above came %ld more times)\n", repeats);
    repeats = 0;
  }
  void Print(LogLevel level, const std::string& text);
};

// Built on first use, so code running before main can log too.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}

void LogState::Print(LogLevel level, const std::string& text) {
  // Twenty components saying the same thing in a row, or a routine retrying in a loop, is
  // one line and a count, not twenty lines.
  if (havePrinted && level == lastLevel && text == lastText) {
    ++repeats;
    return;
  }
  PrintRepeats();
  std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
  lastLevel = level;
  lastText = text;
  havePrinted = true;
}

}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::vector<Listener> copy;
  std::string text(message);
  {
    std::lock_guard lock(s.mutex);
    if (s.enabled) s.Print(level, text);
    copy.reserve(s.listeners.size());
    // Copied so that a listener may log or add and remove listeners itself; calling it under this
    // non-recursive mutex would deadlock.
    for (auto& [id, l] : s.listeners) copy.push_back(l);
  }
  for (auto& l : copy) l(level, text);
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  // Before the flag changes, so that switching output off still reports the pending count.
  State().PrintRepeats();
  State().enabled = enabled;
}

void Log::Flush() {
  std::lock_guard lock(State().mutex);
  State().PrintRepeats();
  std::fflush(stderr);
}

bool Log::Enabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and aren't reused after a removal.
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
