/*
 * Brings the analytics services up and takes them down again. Start hands FirebaseInstance a check
 * on the installation id, then opens the backend, begins a session and publishes it as current.
 * Stop flushes, unpublishes and frees the backend, then resets FirebaseInstance.
 */
#include "services/platform/OnlineServices.h"

#include "engine/platform/InstallId.h"
#include "engine/storage/DataFolder.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/platform/AnonymousId.h"
#include "services/platform/FirebaseInstance.h"

OnlineServices::OnlineServices() = default;
OnlineServices::~OnlineServices() { Stop(); }

bool OnlineServices::Start(const engine::Settings& settings, const std::string& dataDir,
                           std::string* error) {
  // Set before anything can fail, so Stop still resets FirebaseInstance when the backend did not
  // open.
  started_ = true;
  // The services start once the installation has its anonymous id in the data folder.
  FirebaseInstance::Options bootstrap;
  bootstrap.check = [](std::string* status) {
    engine::DataFolder* folder = engine::DataFolder::Current();
    if (!folder || !folder->Ensure()) {
      *status = "the data folder is not writable";
      return false;
    }
    // The returned id is not needed here; the file check that follows shows whether it reached the
    // disk.
    AnonymousId::Get();
    if (!folder->Exists(engine::InstallId::FILE_NAME)) {
      AnonymousId::Reset();  // try to store it again next time
      *status = "the installation id cannot be stored";
      return false;
    }
    return true;
  };
  FirebaseInstance::Configure(std::move(bootstrap), nullptr);
  analytics_ = AnalyticsBackend::Open(settings, dataDir, error);
  if (!analytics_) return false;
  analytics_->outbox().BeginSession();
  // Passes a plain pointer while analytics_ keeps ownership, which is why Stop clears the current
  // backend before freeing it.
  AnalyticsBackend::SetCurrent(analytics_.get());
  return true;
}

void OnlineServices::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop.
  if (!started_) return;
  started_ = false;
  if (analytics_) {
    analytics_->uploader().Shutdown(QUIT_FLUSH_MS);
    AnalyticsBackend::SetCurrent(nullptr);
    analytics_.reset();
  }
  FirebaseInstance::Reset();
}
