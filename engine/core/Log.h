#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Messages go to stderr while output is enabled, and always to
// the listeners (tests record them). Safe to call from any thread.
//
// On stderr a message that repeats the one just printed (same level, same text) is not
// printed again: the next different message, Flush or the end of the program adds one
// line with the number of repeats. Listeners receive every message.
class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Console output on or off; listeners keep receiving messages.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Prints the pending repeat count, if any.
  static void Flush();

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace engine
