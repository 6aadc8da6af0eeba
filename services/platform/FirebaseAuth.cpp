/*
 * Waits for the service bootstrap, then publishes the anonymous id in the static `userID`, which
 * stays unchanged if the bootstrap fails.
 */
#include "services/platform/FirebaseAuth.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "services/platform/AnonymousId.h"
#include "services/platform/FirebaseInstance.h"

#include <thread>

namespace Pelorin::FirebaseService {

void FirebaseAuth::Start() {
  auto queue = scene().mainThreadShared();
  std::thread::id mainId = std::this_thread::get_id();
  // The callback can outlive this component, so it shares the `alive_` flag that OnDestroy clears.
  // The flag is tested on the main thread just before `this` is used, not when the job is posted.
  FirebaseInstance::ChecAndTryInit([this, alive = alive_, queue, mainId](bool ready) {
    // The answer may come on the bootstrap's thread: the sign-in runs on the main one.
    if (std::this_thread::get_id() != mainId) {
      queue->Post([this, alive, ready] {
        if (*alive) SignInAnonymously(ready);
      });
    } else if (*alive) {
      SignInAnonymously(ready);
    }
  });
}

void FirebaseAuth::SignInAnonymously(bool ready) {
  if (!ready) {
    engine::Log::Error("SignInAnonymouslyAsync encountered an error: services not ready");
    return;
  }
  userID = AnonymousId::Get();
  engine::Log::Info("User signed in successfully:  (" + userID + ")");
}

}  // namespace Pelorin::FirebaseService
