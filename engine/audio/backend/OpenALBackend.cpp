/*
 * Plays clips through a fixed pool of OpenAL sources that belong to one context on either a sound
 * card or a loopback device. Starting a voice binds the context, finds or uploads the clip's
 * buffer, takes a slot from the pool and sets up its source. A voice id ties later stops to that
 * slot, and id 0 marks a slot as free. Finished voices go back to the pool in the regular update,
 * or earlier when a new voice needs their slot. The pause flag, the start counter and the buffer
 * table are shared by these steps, with no lock around them.
 */
#include "engine/audio/backend/OpenALBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

#ifdef ALC_SOFT_loopback
// The extension's functions are looked up at run time, so the pointers stay null until Load
// succeeds.
struct LoopbackApi {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;

  bool Load() {
    // A null device asks about the ALC library itself, which is needed here because the loopback
    // device can only be opened with the pointers fetched below.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return open && isFormatSupported && render;
  }
};
#else
// No loopback extension in this OpenAL (the browser's, over WebAudio): no loopback device.
struct LoopbackApi {
  bool Load() { return false; }
};
#endif

#ifndef __EMSCRIPTEN__
// ALSA's error handler type: where it reports, as printf arguments.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

// Has the exact variadic signature of AlsaErrorHandler, so ALSA can call it through the pointer it
// is given.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft and the ALSA library it loads print their own errors to stderr when no sound
// card answers (nine lines for one missing card). Both are told to keep quiet: OpenAL
// through its log level (read at its first call; a level the user set is kept), ALSA
// through its error handler, set on the library OpenAL will load (it stays loaded).
void QuietSoundLibraries() {
  // The environment variable and the ALSA handler are process-wide, so one run covers any number
  // of backends.
  static bool done = false;
  if (done) return;
  done = true;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__
  // (The browser's OpenAL is WebAudio: no ALSA, and a program without dynamic linking
  // stops at the first dlopen.)
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  }
#endif
}

}  // namespace

struct OpenALBackend::Impl {
  // One pooled source and the voice it is playing; the source itself lives until the Impl is
  // destroyed and is reused by voice after voice.
  struct Slot {
    ALuint source = 0;
    AudioVoiceId voice = 0;  // 0: free
    uint64_t order = 0;      // start order, to find the oldest voice
  };
  struct Buffer {
    ALuint id = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LoopbackApi loopback;
  // Set only after the context works; Render refuses to run without it.
  bool isLoopback = false;
  // Remembered here because a voice started during a pause must be held too, not only those that
  // were playing when it began.
  bool paused = false;
  // Counts voices started; raised before use, so the first voice gets order 1.
  uint64_t started = 0;
  std::vector<Slot> slots;
  std::unordered_map<const AudioClip*, Buffer> buffers;

  // Also cleans up a half-built Impl when opening fails, hence the null checks. The order matters:
  // a buffer still attached to a source can't be deleted, a context should not be current when it
  // is destroyed, and the device can close only after its context is gone.
  ~Impl() {
    if (context) {
      Bind();
      for (Slot& s : slots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
      }
      for (auto& entry : buffers) alDeleteBuffers(1, &entry.second.id);
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // OpenAL has one current context per process; another scene may have moved it.
  void Bind() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // Makes the context and fills the pool; needs `device` to be open. Returns true with at least
  // one source, which FreeSlot relies on. On failure nothing is undone here, since the destructor
  // does it.
  bool CreateContext(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) return false;
    // Clears any older error, so that the check in the loop sees only what alGenSources reports.
    alGetError();
    for (int i = 0; i < MAX_SOURCES; ++i) {
      Slot slot;
      alGenSources(1, &slot.source);
      // The device's limit is accepted as the pool size: if the 17th source is refused, the pool
      // has 16 slots.
      if (alGetError() != AL_NO_ERROR) break;
      // Flat 2D sound: at the listener, no distance attenuation.
      alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(slot.source, AL_POSITION, 0, 0, 0);
      alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0);
      slots.push_back(slot);
    }
    return !slots.empty();
  }

  ALint State(const Slot& slot) const {
    // Starts as stopped, so a query that writes nothing makes the slot count as finished instead
    // of leaving it busy for good.
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state;
  }

  // Stops before detaching, because OpenAL rejects a buffer change on a playing or paused source.
  // Detaching is what later allows the buffer to be deleted.
  void Release(Slot& slot) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.voice = 0;
  }

  // Looks the clip up by address, not by content, and uploads it on first use. Returns 0 if OpenAL
  // refuses it; the refusal isn't stored, so the next Start of that clip tries again.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400 bytes.
    // OpenAL copies the data.
    alBufferData(id, format, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      Log::Error("Audio: OpenAL refused the clip " + clip->name);
      return 0;
    }
    buffers.emplace(clip.get(), Buffer{id, clip});
    return id;
  }

  // Takes the first slot that is free or whose source has finished, so it doesn't depend on Update
  // having run. If none is, the voice with the lowest start order is cut, looping or not: with
  // orders 7, 5 and 9 all playing, 5 goes. Paused and held sources aren't AL_STOPPED, so they
  // count as busy.
  Slot& FreeSlot() {
    for (Slot& s : slots) {
      if (s.voice == 0) return s;
      if (State(s) == AL_STOPPED) {
        Release(s);
        return s;
      }
    }
    Slot& oldest = *std::min_element(slots.begin(), slots.end(),
                                     [](const Slot& a, const Slot& b) { return a.order < b.order; });
    Release(oldest);
    return oldest;
  }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDevice() {
  // Must come before the first ALC call, which is when OpenAL Soft reads its log level.
  if (!Log::Enabled()) QuietSoundLibraries();
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    Log::Warning("Audio: no sound device, playing silently");
    return nullptr;
  }
  if (!impl->CreateContext(nullptr)) {
    Log::Warning("Audio: the sound device has no usable context, playing silently");
    return nullptr;
  }
  // The constructor is private, so make_unique can't be used.
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

// Follows the same path as OpenDevice, but checks the format first and fails without a log
// message.
std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int sampleRate) {
#ifdef ALC_SOFT_loopback
  auto impl = std::make_unique<Impl>();
  if (!impl->loopback.Load()) return nullptr;
  impl->device = impl->loopback.open(nullptr);
  if (!impl->device) return nullptr;
  if (!impl->loopback.isFormatSupported(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
    return nullptr;
  // Key and value pairs ended by a 0. They fix the context's output to the 16-bit stereo that
  // Render writes into its int16_t array.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  if (!impl->CreateContext(attributes)) return nullptr;
  impl->isLoopback = true;
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
#else
  (void)sampleRate;
  return nullptr;
#endif
}

const char* OpenALBackend::Name() const { return impl_->isLoopback ? "OpenAL loopback" : "OpenAL"; }

void OpenALBackend::Start(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float gain,
                          float pitch, bool loop) {
  if (!clip || clip->samples.empty()) return;
  impl_->Bind();
  // The buffer comes before the slot, so a clip that OpenAL refuses doesn't cut a playing voice.
  const ALuint buffer = impl_->BufferFor(clip);
  if (buffer == 0) return;
  Impl::Slot& slot = impl_->FreeSlot();
  slot.voice = id;
  slot.order = ++impl_->started;
  // All four settings are written each time, since a reused source still has the values of its
  // previous voice.
  alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(slot.source, AL_GAIN, gain);
  alSourcef(slot.source, AL_PITCH, pitch);
  alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // While paused the source stays set up (AL_INITIAL) and starts on the resume.
  if (!impl_->paused) alSourcePlay(slot.source);
}

void OpenALBackend::Stop(AudioVoiceId id) {
  // 0 marks free slots, so without this check Stop(0) would match and release all of them.
  if (id == 0) return;
  impl_->Bind();
  for (Impl::Slot& s : impl_->slots)
    if (s.voice == id) impl_->Release(s);
}

void OpenALBackend::StopAll() {
  impl_->Bind();
  for (Impl::Slot& s : impl_->slots)
    if (s.voice != 0) impl_->Release(s);
}

void OpenALBackend::SetPaused(bool paused) {
  if (impl_->paused == paused) return;
  impl_->paused = paused;
  impl_->Bind();
  for (Impl::Slot& s : impl_->slots) {
    if (s.voice == 0) continue;
    // Read once, before either call below can change it.
    const ALint state = impl_->State(s);
    if (paused && state == AL_PLAYING) alSourcePause(s.source);
    // Only voices that were held: a source that already finished must not replay.
    if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(s.source);
  }
}

void OpenALBackend::SetMasterVolume(float volume) {
  impl_->Bind();
  // The listener belongs to the current context, so the Bind above decides whose volume changes.
  alListenerf(AL_GAIN, volume);
}

// Gives finished voices' slots back. Sources held by a pause are AL_PAUSED or AL_INITIAL and keep
// theirs.
void OpenALBackend::Update() {
  impl_->Bind();
  for (Impl::Slot& s : impl_->slots)
    if (s.voice != 0 && impl_->State(s) == AL_STOPPED) impl_->Release(s);
}

void OpenALBackend::ReleaseClips() {
  // Must come first: it detaches the buffers so they can be deleted, and it binds the context that
  // the deletes below work on.
  StopAll();
  for (auto& entry : impl_->buffers) alDeleteBuffers(1, &entry.second.id);
  impl_->buffers.clear();
}

bool OpenALBackend::isLoopback() const { return impl_->isLoopback; }

bool OpenALBackend::Render(int16_t* out, int frames) {
  if (!impl_->isLoopback || frames <= 0) return false;
#ifdef ALC_SOFT_loopback
  impl_->Bind();
  // Mixing moves only as far as it is asked to: at 44100 Hz, 4410 frames advance the voices by a
  // tenth of a second.
  impl_->loopback.render(impl_->device, out, frames);
  return true;
#else
  (void)out;
  return false;
#endif
}

int OpenALBackend::sourceCount() const { return static_cast<int>(impl_->slots.size()); }

int OpenALBackend::busySources() const {
  // A voice that has finished still counts until Update or FreeSlot releases its slot.
  return static_cast<int>(std::count_if(impl_->slots.begin(), impl_->slots.end(),
                                        [](const Impl::Slot& s) { return s.voice != 0; }));
}

int OpenALBackend::bufferCount() const { return static_cast<int>(impl_->buffers.size()); }

}  // namespace engine
