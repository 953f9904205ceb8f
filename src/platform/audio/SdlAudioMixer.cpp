/*
 * Feeds a SoftwareMixer's output to an SDL audio device. Open starts the SDL audio subsystem if it
 * is not running yet, opens a device and unpauses it; from then on SDL calls Callback from its own
 * thread, which renders straight into the device's buffer. The game-side calls take a DeviceLock
 * and pass on to the same mix, so they do not overlap a render.
 */
#include "platform/audio/SdlAudioMixer.h"

#include <SDL2/SDL.h>

namespace platform {

namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 1024;   // about 21 ms at 48 kHz

// Holds SDL's device lock for a scope, which keeps the audio callback from running meanwhile. A
// zero device id means none is open, and then nothing is locked.
class DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t device_;
};

}  // namespace

SdlAudioMixer::SdlAudioMixer(int rate) : mix_(rate) {}

// Closing the device comes first: it ends the callbacks, which reach mix_ through the raw pointer
// given to SDL as userdata. The subsystem is shut down only if Open started it.
SdlAudioMixer::~SdlAudioMixer() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioMixer::Callback(void* self, uint8_t* stream, int bytes) {
    auto* mixer = static_cast<SdlAudioMixer*>(self);
    // A stereo float frame is 8 bytes, so a 1024-frame buffer arrives as 8192 bytes.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    mixer->mix_.Render(reinterpret_cast<float*>(stream), frames);
}

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open(std::string& error) {
    bool owns = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            // No usable sound system at all: the dummy driver still keeps the game's sound running.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                error = std::string("cannot start audio: ") + SDL_GetError();
                return nullptr;
            }
        }
        owns = true;
    }

    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer(kRate));
    mixer->ownsAudio_ = owns;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioMixer::Callback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // The last 0 allows no changes to the format, so SDL converts for the hardware and Callback
    // can count on 48 kHz stereo float.
    mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mixer->device_ == 0 && owns) {
        // A sound system without a device (a server with no card): fall back to the dummy driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (mixer->device_ == 0) {
        error = std::string("cannot open an audio device: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    mixer->driver_ = driver ? driver : "unknown";
    // SDL opens devices paused; no callback runs until this.
    SDL_PauseAudioDevice(mixer->device_, 0);
    return mixer;
}

void SdlAudioMixer::SetMasterVolume(float volume) {
    DeviceLock lock(device_);
    mix_.masterVolume = volume;
}

void SdlAudioMixer::StartVoice(const VoiceStart& start) {
    DeviceLock lock(device_);
    mix_.StartVoice(start);
}

void SdlAudioMixer::UpdateVoice(const VoiceState& state) {
    DeviceLock lock(device_);
    mix_.UpdateVoice(state);
}

void SdlAudioMixer::StopVoice(uint32_t voice, bool finished) {
    DeviceLock lock(device_);
    mix_.StopVoice(voice, finished);
}

void SdlAudioMixer::SetListener(Vector3 position, Quaternion rotation) {
    DeviceLock lock(device_);
    mix_.SetListener(position, rotation);
}

}  // namespace platform
