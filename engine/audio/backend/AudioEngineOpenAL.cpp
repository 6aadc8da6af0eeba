// AudioEngine's OpenAL switch lives with the backend, so that the headless engine links
// no audio library and only programs that link twinfall_engine_audio_al can call it.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/backend/OpenALBackend.h"

namespace engine {

bool AudioEngine::UseOpenAL() {
  std::unique_ptr<OpenALBackend> backend = OpenALBackend::OpenDevice();
  if (!backend) return false;
  SetBackend(std::move(backend));
  return true;
}

}  // namespace engine
