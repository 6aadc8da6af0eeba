/*
 * Lists the stored analytics events or sends them, judging for each destination whether it is
 * configured and allowed. RunEventsCommand first installs the player's stored consent answer in
 * process-wide hooks, then runs Show or Flush. Both rely on Decide, which asks TrackingConsent, so
 * the StoredConsent object must be created before them and outlive them. Show works on a copy of
 * the outbox, Flush on the real one.
 */
#include "app/EventsCommand.h"

#include "app/CommandLine.h"
#include "app/PrivateCopy.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/AnalyticsUploader.h"
#include "services/analytics/TrackingConsent.h"
#include "services/platform/ATTController.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: twinfall events show [--data-dir DIR] [--json]\n"
    "       twinfall events flush [--data-dir DIR] [--settings FILE]\n";

// An explicit --settings path wins; the data folder's default path is used only without it. On
// failure the result is empty and the callers print `error`.
std::optional<engine::Settings> LoadSettings(const CommandLine& cl, const std::string& dataDir,
                                             std::string* error) {
  if (auto path = cl.Value("--settings")) return engine::Settings::Load(*path, true, error);
  return engine::Settings::Load(engine::Settings::DefaultPath(dataDir), false, error);
}

// Whether each destination may send now, as the game would decide it.
struct Allowed {
  // Both arrays are indexed by the numeric value of AnalyticsDestination. Decide fills `sendable`
  // by literal index, so reordering the enum would give destinations each other's rules.
  std::array<bool, 3> sendable{};
  std::array<bool, 3> configured{};
  // Kept apart from `sendable` so that StateOf can tell a service that does not start from a
  // missing consent.
  bool attributionStarts = false;
};

Allowed Decide(const engine::Settings& settings, const AnalyticsUploader::Options& options) {
  Allowed a;
  for (size_t i = 0; i < 3; ++i) a.configured[i] = !options.endpoints[i].url.empty();
  bool consent = TrackingConsent::HasConsent();
  // Both settings are needed: a key without an app id leaves attribution off.
  a.attributionStarts = !settings.GetOr(AnalyticsBackend::kAttributionKey, "").empty() &&
                        !settings.GetOr(AnalyticsBackend::kAttributionAppId, "").empty();
  // The first destination needs no consent, the second needs consent and a started service, the
  // third consent alone. A missing address does not show here, only in `configured`.
  a.sendable[0] = true;
  a.sendable[1] = a.attributionStarts && consent;
  a.sendable[2] = consent;
  return a;
}

// The first obstacle found is the one reported. An attribution row with an address, but neither a
// started service nor consent, reads "waiting-service". Attempts matter only when nothing blocks
// the row: 0 gives "queued", 2 gives "retrying".
std::string StateOf(const OutboxRow& r, const Allowed& a) {
  size_t i = static_cast<size_t>(r.destination);
  if (!a.configured[i]) return "no-destination";
  if (r.destination == AnalyticsDestination::Attribution && !a.attributionStarts)
    return "waiting-service";
  if (!a.sendable[i]) return "waiting-consent";
  return r.attempts > 0 ? "retrying" : "queued";
}

int Show(const CommandLine& cl, const std::string& dataDir) {
  std::string error;
  auto settings = LoadSettings(cl, dataDir, &error);
  if (!settings) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  bool json = cl.Has("--json");
  fs::path source = fs::path(dataDir) / AnalyticsOutbox::FILE_NAME;
  // A missing outbox is not an error. With --json an empty array is printed, so a reader of the
  // output still gets valid JSON.
  if (!fs::exists(source)) {
    if (json)
      std::printf("[]\n");
    else
      std::printf("no analytics events in %s\n", dataDir.c_str());
    return 0;
  }
  // Read a private copy: opening the file itself could change it (a log recovered).
  PrivateCopy copy;
  auto outbox = copy.Make(source.string(), nullptr) ? AnalyticsOutbox::Open(copy.path()) : nullptr;
  if (!outbox) {
    std::fprintf(stderr, "twinfall: the analytics outbox in %s cannot be read\n", dataDir.c_str());
    return 1;
  }
  // The options name the real outbox, not the copy, but Decide reads only their endpoints.
  Allowed allowed = Decide(*settings, AnalyticsBackend::UploaderOptions(*settings, source.string()));
  auto rows = outbox->All();
  if (json) {
    Json out = Json::array();
    for (const auto& r : rows) {
      // The false argument turns off exceptions: parameters that do not parse become a discarded
      // value, and the row is shown with an empty object.
      Json params = Json::parse(r.params, nullptr, false);
      out.push_back({{"id", r.id},
                     {"name", r.name},
                     {"destination", DestinationName(r.destination)},
                     {"params", params.is_discarded() ? Json::object() : params},
                     {"time", r.time},
                     {"session", r.session},
                     {"attempts", r.attempts},
                     {"state", StateOf(r, allowed)}});
    }
    // Bytes that are not valid UTF-8 are replaced, since the default handler would throw and lose
    // the whole listing.
    std::printf("%s\n", out.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    return 0;
  }
  for (const auto& r : rows)
    std::printf("%s  %-11s  %-15s  %s  %s\n", r.time.c_str(), DestinationName(r.destination),
                StateOf(r, allowed).c_str(), r.name.c_str(), r.params.c_str());
  std::printf("%zu event(s) in the outbox, %lld dropped because it was full\n", rows.size(),
              static_cast<long long>(outbox->Dropped()));
  return 0;
}

int Flush(const CommandLine& cl, const std::string& dataDir) {
  std::string error;
  auto settings = LoadSettings(cl, dataDir, &error);
  if (!settings) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  std::string path = (fs::path(dataDir) / AnalyticsOutbox::FILE_NAME).string();
  if (!fs::exists(path)) {
    std::printf("nothing to send: no analytics events in %s\n", dataDir.c_str());
    return 0;
  }
  auto outbox = AnalyticsOutbox::Open(path, AnalyticsBackend::MaxRows(*settings), &error);
  if (!outbox) {
    std::fprintf(stderr, "twinfall: the analytics outbox in %s cannot be opened\n", dataDir.c_str());
    return 1;
  }
  // Counts every row, including those whose destination is blocked. With 10 rows of which 4 wait
  // for consent, the progress can end at "sent 6 of 10".
  int64_t before = outbox->Count();
  auto options = AnalyticsBackend::UploaderOptions(*settings, path);
  Allowed allowed = Decide(*settings, options);
  AnalyticsUploader uploader(options);
  for (AnalyticsDestination d : kAnalyticsDestinations)
    uploader.SetSendable(d, allowed.sendable[static_cast<size_t>(d)]);
  // Only a notice: the flush and the summary below still run.
  if (!AnalyticsUploader::HasAnyEndpoint(options))
    std::printf("no destination is configured: the events stay on this machine\n");
  auto result = uploader.FlushNow([before](int64_t sent) {
    std::printf("sent %lld of %lld\n", static_cast<long long>(sent), static_cast<long long>(before));
    // Flushed so that each progress line appears at once even when the output goes to a pipe.
    std::fflush(stdout);
  });
  std::printf("sent %lld, kept %lld, dropped %lld\n", static_cast<long long>(result.sent),
              static_cast<long long>(outbox->Count()), static_cast<long long>(outbox->Dropped()));
  // One failed batch is enough for exit code 1, even if others were sent.
  if (result.failedBatches > 0) {
    std::fprintf(stderr, "twinfall: sending failed (%s); the rest is kept for later\n",
                 result.error.c_str());
    return 1;
  }
  return 0;
}

// The player's answer on the consent prompt, read from a private copy of their
// preferences (the command changes nothing of them); no preferences: not given.
class StoredConsent {
 public:
  // Each early return leaves store_ null and the hooks untouched, and the destructor then has
  // nothing to undo.
  explicit StoredConsent(const std::string& dataDir) {
    fs::path source = fs::path(dataDir) / "prefs.db";
    std::error_code ec;
    if (!fs::is_regular_file(source, ec) || !copy_.Make(source.string(), nullptr)) return;
    store_ = engine::PrefStore::Open(copy_.path());
    if (!store_) return;
    // The hook holds a plain pointer to store_. It is set before the consent source, whose answer
    // comes from the preferences.
    engine::PlayerPrefs::SetStore(store_.get());
    TrackingConsent::SetSource([] { return ATTController::HasConsent(); });
  }
  // Clears the hooks in reverse order while the store still exists; the members are destroyed only
  // after this body.
  ~StoredConsent() {
    if (!store_) return;
    TrackingConsent::SetSource(nullptr);
    engine::PlayerPrefs::SetStore(nullptr);
  }

 private:
  // Declared before store_, so it is destroyed after it: the store closes while its copied file is
  // still held.
  PrivateCopy copy_;
  std::unique_ptr<engine::PrefStore> store_;
};

}  // namespace

int RunEventsCommand(const CommandLine& cl) {
  const auto& words = cl.positional();
  if (words.size() != 2 || (words[1] != "show" && words[1] != "flush")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  engine::Log::SetEnabled(cl.Has("--verbose"));
  std::string dataDir = cl.ValueOr("--data-dir", engine::DataFolder::DefaultRoot());
  StoredConsent consent(dataDir);
  return words[1] == "show" ? Show(cl, dataDir) : Flush(cl, dataDir);
}
