#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoftwareMixer.h"

namespace platform {

// The windowed run's mixer: a SoftwareMixer played through an SDL audio device (stereo float at
// 48 kHz). With no sound device it falls back to SDL's dummy driver, which consumes the mix in
// real time and plays nothing; clip timing never depends on the device, since the audio system
// decides when voices end. Every call into the mix happens with the device locked.
class SdlAudioMixer final : public AudioMixer {
public:
    ~SdlAudioMixer() override;

    // Starts SDL audio and opens the default device, or the dummy driver when that fails.
    // Null with a message only when not even the dummy driver starts.
    static std::unique_ptr<SdlAudioMixer> Open(std::string& error);

    const std::string& driver() const { return driver_; }
    int sampleRate() const { return mix_.outputRate(); }
    void SetMasterVolume(float volume);

    void StartVoice(const VoiceStart& start) override;
    void UpdateVoice(const VoiceState& state) override;
    void StopVoice(uint32_t voice, bool finished) override;
    void SetListener(Vector3 position, Quaternion rotation) override;

private:
    explicit SdlAudioMixer(int rate);
    static void Callback(void* self, uint8_t* stream, int bytes);

    SoftwareMixer mix_;
    uint32_t device_ = 0;
    bool ownsAudio_ = false;
    std::string driver_;
};

}  // namespace platform
