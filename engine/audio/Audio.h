#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::audio
{

// The running engine's sound output and the shipped clips it loaded.
class Audio
{
public:
    // The silent back end unless a front-end or a test set another.
    static IAudioBackend& Backend();
    // Null goes back to a fresh silent back end.
    static void SetBackend(std::shared_ptr<IAudioBackend> backend);

    // The listener's volume: every sound is scaled by it.
    static void SetMasterVolume(float volume) { Backend().SetMasterVolume(volume); }
    static float MasterVolume() { return Backend().MasterVolume(); }

    // A clip shipped among the resources: "Audio/ButtonClick" is Resources/Audio/ButtonClick.wav under the
    // assets folder. Null (with one log line) when missing, unreadable, or when the path leaves the folder.
    // Clips are kept once loaded.
    static std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
    // Forgets loaded clips (tests that change the assets folder).
    static void ClearClips();
};

} // namespace engine::audio
