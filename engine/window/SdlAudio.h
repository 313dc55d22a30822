#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/platform/PlatformShell.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine::window
{

// Sounds through SDL2_mixer: each voice plays on a mixer channel. Opened by the window; when no audio device
// can be opened the game stays on the silent back end.
class SdlAudioBackend final : public audio::ClockedBackend
{
public:
    // Null (with a warning) when the audio device cannot be opened.
    static std::shared_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    audio::VoiceId Play(const std::shared_ptr<const audio::AudioClip>& clip, float volume, bool loop,
                        double startSeconds) override;
    void Stop(audio::VoiceId voice) override;
    void SetVolume(audio::VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void Pump() override;

    // Sample frames with sound in them that the mixer has handed to the device so far.
    uint64_t AudibleFramesMixed() const { return audibleFrames_.load(); }

private:
    struct Converted
    {
        std::vector<uint8_t> bytes; // device format
        Mix_Chunk* whole = nullptr;
    };
    struct Channel
    {
        int channel = -1;
        const audio::AudioClip* clip = nullptr;
        Mix_Chunk* tail = nullptr; // the part after a start position, played once before the loop
        bool loopPending = false;
        float volume = 1;
    };

    SdlAudioBackend(int rate, uint16_t format, int channels);
    Converted* Convert(const std::shared_ptr<const audio::AudioClip>& clip);
    void ApplyVolume(const Channel& channel) const;
    bool Owns(audio::VoiceId voice, const Channel& channel) const;
    static void PostMix(void* self, uint8_t* stream, int length);

    int rate_;
    uint16_t format_;
    int channels_;
    std::map<const audio::AudioClip*, std::pair<std::shared_ptr<const audio::AudioClip>, Converted>> chunks_;
    std::map<audio::VoiceId, Channel> voices_;
    std::vector<audio::VoiceId> channelOwner_;
    std::atomic<uint64_t> audibleFrames_{0};
};

// The desktop shell with SDL's clipboard (the system's) in place of the in-process one.
class SdlShell final : public DesktopShell
{
public:
    void SetClipboard(const std::string& text) override;
    std::string Clipboard() const override;
};

} // namespace engine::window
