// Haptics' SDL switch lives with the backend, so that the headless engine links no SDL
// and only programs that link twinfall_engine_haptics_sdl can call it.

#include "engine/platform/Haptics.h"
#include "engine/platform/backend/SdlHaptics.h"

namespace engine {

bool Haptics::UseSdl() {
  std::unique_ptr<SdlHaptics> backend = SdlHaptics::Open();
  if (!backend) return false;
  SetBackend(std::move(backend));
  return true;
}

}  // namespace engine
