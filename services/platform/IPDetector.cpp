/*
 * Asks a configured web endpoint for the device's public address and remembers the last good one.
 * RequestIP turns the settings into an address through RequestUrl, sends a GET and hands the
 * response to OnAnswer, which sets ipAddress either from the answer or from the stored copy. The
 * stored copy goes through Scramble and ToHex on the way out and through FromHex and Scramble on
 * the way back. Callers read the result through GetIPAddress once finished() is true.
 */
#include "services/platform/IPDetector.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/IpAddress.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "services/platform/AnonymousId.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace {

// Instance and SetInstance share this one pointer; returning it by reference lets both replace
// what it holds.
std::unique_ptr<IPDetector>& Slot() {
  static std::unique_ptr<IPDetector> detector;
  return detector;
}

constexpr int kDefaultTimeoutMs = 5000;

// A keystream from the installation id: keeps the address out of plain sight in the
// preferences. It is not a protection against someone holding the whole data folder.
std::string Scramble(const std::string& data) {
  // The installation id and a fixed suffix are folded into the starting state, so the same
  // installation gets the same keystream on each call. As XOR undoes itself, this one function
  // both scrambles and restores.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : AnonymousId::Get() + "/current_ip") h = (h ^ c) * 1099511628211ull;
  std::string out = data;
  for (size_t i = 0; i < out.size(); ++i) {
    // The state moves on for each byte, so the mask depends on the position. Unsigned overflow
    // wraps, which the mixing relies on.
    h += 0x9e3779b97f4a7c15ull;
    uint64_t z = h;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    out[i] = static_cast<char>(out[i] ^ static_cast<char>(z ^ (z >> 31)));
  }
  return out;
}

// Makes the scrambled bytes, which can hold any value, printable: byte 0x1f becomes "1f". The
// unsigned loop variable keeps the shift from giving a negative index.
std::string ToHex(const std::string& bytes) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

std::string FromHex(const std::string& hex) {
  // An even length guarantees that hex[i + 1] exists in the loop below.
  if (hex.size() % 2) return {};
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Capital A to F are refused too, since ToHex writes lowercase.
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int a = nibble(hex[i]), b = nibble(hex[i + 1]);
    if (a < 0 || b < 0) return {};
    out += static_cast<char>(a * 16 + b);
  }
  return out;
}

// The match is exact and case-sensitive, so "True" and an empty value both mean off.
bool IsOn(const std::string& v) { return v == "true" || v == "1" || v == "yes" || v == "on"; }

}  // namespace

IPDetector& IPDetector::Instance() {
  if (!Slot()) Slot() = std::make_unique<IPDetector>();
  return *Slot();
}

void IPDetector::SetInstance(std::unique_ptr<IPDetector> detector) { Slot() = std::move(detector); }

IPDetector::IPDetector() = default;
IPDetector::~IPDetector() = default;

std::string IPDetector::RequestUrl(const engine::Settings& settings) {
  if (!IsOn(settings.GetOr(kEnabled, ""))) return {};
  std::string url = settings.GetOr(kUrl, "");
  if (url.empty()) return {};
  if (!engine::HttpClient::IsAllowedUrl(url)) {
    engine::Log::Warning("IP lookup: the endpoint is not an https address; lookup off");
    return {};
  }
  std::string key = settings.GetOr(kKey, "");
  // An empty key passes this test, and the request then goes out without a key parameter.
  if (!std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); })) {
    // Anything but letters and digits would change the request, not just the key.
    engine::Log::Warning("IP lookup: the access key is not letters and digits; lookup off");
    return {};
  }
  // With key "abc", an address ending in "/json" becomes "/json?key=abc"; one that already has a
  // query gets "&key=abc".
  if (!key.empty()) url += (url.find('?') == std::string::npos ? "?key=" : "&key=") + key;
  return url;
}

void IPDetector::RequestIP(engine::Component* host) {
  RequestIP(host, engine::Settings::Current());
}

void IPDetector::RequestIP(engine::Component* host, const engine::Settings& settings) {
  std::string url = RequestUrl(settings);
  if (url.empty() || !host) return;
  int timeout = kDefaultTimeoutMs;
  // A missing, zero or negative setting keeps 5000 ms, and 90000 is cut to 60000. The comparison
  // is done in long long, before the value is narrowed to int.
  if (auto t = settings.GetInteger(kTimeoutMs); t && *t > 0)
    timeout = static_cast<int>(std::min<long long>(*t, 60000));
  http_ = std::make_unique<engine::HttpClient>(host->scene().mainThreadShared());
  engine::HttpRequest request;
  request.url = std::move(url);
  request.timeoutMs = timeout;
  request.maxBytes = MAX_ANSWER_BYTES;
  // HttpStatus counts as a finished transfer, so OnAnswer judges the status itself instead of
  // logging a transfer error.
  http_->Get(request, [this](engine::HttpResponse r) {
    OnAnswer(r.result == engine::HttpResponse::Result::Ok ||
                 r.result == engine::HttpResponse::Result::HttpStatus,
             r.status, r.body, r.error);
  });
}

void IPDetector::OnAnswer(bool transferOk, long status, const std::string& body,
                          const std::string& error) {
  // Set before the outcome is known, so finished() means answered, not succeeded.
  finished_ = true;
  if (!transferOk) {
    engine::Log::Warning(": Error: " + error);
    ipAddress = GetIPAddressFromPlayerData();
    engine::Log::Info("Get IP from player data");
    return;
  }
  // The body holds the address: it is not logged.
  engine::Log::Info(":\nReceived: " + std::to_string(body.size()) + " bytes");
  std::string candidate;
  if (status >= 200 && status < 300) {
    // With exceptions turned off, malformed JSON gives a value that is not an object, so candidate
    // stays empty.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_object() && doc.contains("query") && doc["query"].is_string())
      candidate = doc["query"].get<std::string>();
  }
  if (engine::IpAddress::Family(candidate) != 0) {
    ipAddress = candidate;
    // The preference is written when the address differs from the stored one, which spares a write
    // on an unchanged address.
    if (candidate != GetIPAddressFromPlayerData()) {
      SetIPAddressToPlayerData(candidate);
      engine::Log::Info("Set ip to player data");
    }
  } else {
    ipAddress = GetIPAddressFromPlayerData();
    engine::Log::Info("IP get from API not correct. Get IP from player data");
  }
}

std::string IPDetector::GetIPAddress() const { return IsIPAddress() ? ipAddress : std::string(); }

bool IPDetector::IsIPAddress() const { return engine::IpAddress::Family(ipAddress) != 0; }

void IPDetector::SetIPAddressToPlayerData(const std::string& ip) {
  engine::PlayerPrefs::SetString(KEY_CURRENT_IP, ToHex(Scramble(ip)));
}

std::string IPDetector::GetIPAddressFromPlayerData() const {
  // If the installation id has changed since the value was stored, the keystream differs and the
  // result will hardly pass as an address.
  std::string stored = engine::PlayerPrefs::GetString(KEY_CURRENT_IP, "");
  if (stored.empty()) return {};
  std::string ip = Scramble(FromHex(stored));
  // An address stored in the clear by an older build, or a damaged value, is not used.
  return engine::IpAddress::Family(ip) != 0 ? ip : std::string();
}
