#pragma once

#include <memory>
#include <string>

class AnalyticsBackend;
namespace engine {
class Settings;
}

// The run's link to outside services, set up by the app before the game scene and taken
// down after it: the analytics outbox and its uploader, and the service bootstrap the
// analytics wrapper and the sign-in wait for. With no settings nothing leaves the machine.
class OnlineServices {
 public:
  // How long quitting waits for the uploader to send what is left.
  static constexpr int QUIT_FLUSH_MS = 3000;

  OnlineServices();
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // False (and `error`) when the outbox cannot be opened; the game then runs with an
  // outbox in memory.
  bool Start(const engine::Settings& settings, const std::string& dataDir, std::string* error);
  // Sends what it can in QUIT_FLUSH_MS and stops.
  void Stop();

  AnalyticsBackend* analytics() { return analytics_.get(); }

 private:
  std::unique_ptr<AnalyticsBackend> analytics_;
  bool started_ = false;
};
