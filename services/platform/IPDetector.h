#pragma once

#include <memory>
#include <string>

namespace engine {
class Component;
class HttpClient;
class Settings;
}  // namespace engine

// Looks up the device's public IP address once per start, for the analytics rows, and only
// when the settings enable it (off by default): an HTTPS GET of the configured endpoint
// with its access key, a time-out, a size cap and a 2xx check; the answer's "query" member
// is the address. When the lookup fails, the last good address is used. The address is
// never logged, and in the preferences it is kept only scrambled with the installation's
// id ("current_ip"), so it does not show in clear text in a dump of the preferences.
class IPDetector {
 public:
  static constexpr const char* KEY_CURRENT_IP = "current_ip";
  // Setting keys.
  static constexpr const char* kEnabled = "ip_lookup_enabled";
  static constexpr const char* kUrl = "ip_lookup_url";
  static constexpr const char* kKey = "ip_lookup_key";
  static constexpr const char* kTimeoutMs = "ip_lookup_timeout_ms";
  static constexpr size_t MAX_ANSWER_BYTES = 4096;

  static IPDetector& Instance();
  // Replaces the process's detector (tests); null puts a fresh one back.
  static void SetInstance(std::unique_ptr<IPDetector> detector);

  IPDetector();
  ~IPDetector();

  // Starts the lookup; its answer arrives on `host`'s main thread. Does nothing when the
  // settings do not enable it or name no usable endpoint.
  void RequestIP(engine::Component* host);
  void RequestIP(engine::Component* host, const engine::Settings& settings);
  // The request address from the settings; empty when the lookup is off or unusable.
  static std::string RequestUrl(const engine::Settings& settings);

  // The known address when it is one, else "".
  std::string GetIPAddress() const;
  bool IsIPAddress() const;
  void SetIPAddressToPlayerData(const std::string& ip);
  std::string GetIPAddressFromPlayerData() const;

  // Handles the lookup's answer (also used by tests).
  void OnAnswer(bool transferOk, long status, const std::string& body, const std::string& error);
  bool finished() const { return finished_; }

 private:
  std::string ipAddress;
  bool finished_ = false;
  std::unique_ptr<engine::HttpClient> http_;
};
