#pragma once

#include "audio/IAudioControlSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>

namespace Cretavale
{

using AudioClipPtr = std::shared_ptr<const engine::audio::AudioClip>;

// Every sound of the game: one-shot effects, one looping ambience and one music track. Effects and music
// mute separately; both choices persist in player preferences ("AudioSFXKey", "AudioBGSKey": 1 muted) and
// apply from the first use in the next run. One instance per run, made on first use and kept in the run's
// services container; the statics act on it.
class AudioManager final : public QuillGames::Ads::IAudioControlSystem
{
public:
    static constexpr const char* PATH = "Audio/";
    static constexpr const char* BGS_GO_NAME = "AudioBGS";
    static constexpr const char* SFX_GO_NAME = "AudioSFX";
    static constexpr const char* BGS_MUTE_KEY = "AudioBGSKey";
    static constexpr const char* SFX_MUTE_KEY = "AudioSFXKey";

    static AudioManager& GetInstance();
    static std::shared_ptr<AudioManager> SharedInstance();
    // Tests: the next use makes a fresh manager, as a new run would.
    static void ResetInstance();

    // Effects.
    static void PlaySFX(const AudioClipPtr& clip, float volume);
    static void PlaySFX(engine::audio::AudioSource* source, const AudioClipPtr& clip, float volume);
    static void PlaySFX(engine::audio::AudioSource* source, float volume);
    static void PlaySFXSource(engine::audio::AudioSource* source, const AudioClipPtr& clip, float volume);
    static void PlayAmb(const AudioClipPtr& clip, float volume);
    // Stops the ambience loop (a scene that had one is left).
    static void StopAmb();
    static bool isSFXPlaying();
    static void MuteSFX(bool persist = true);
    static void UnmuteSFX(bool persist = true);
    static void ToggleMuteSFX(bool persist = true);
    static bool IsMuteSFX();

    // Music.
    static void PlayBGS(const AudioClipPtr& clip, bool loop, bool forcestart, bool persistent, float time);
    static void PlayBGS(const AudioClipPtr& clip) { PlayBGS(clip, true, false, true, 0); }
    static void PlayBGS(const AudioClipPtr& clip, bool loop) { PlayBGS(clip, loop, false, true, 0); }
    static void PlayBGS(const AudioClipPtr& clip, bool loop, bool persistent) { PlayBGS(clip, loop, false, persistent, 0); }
    static void PlayBGS(const AudioClipPtr& clip, bool loop, bool forcestart, bool persistent)
    {
        PlayBGS(clip, loop, forcestart, persistent, 0);
    }
    // The clip at "Audio/<clipname>" among the resources; nothing when there is none.
    static void PlayBGS(const std::string& clipname, bool loop = true, bool forcestart = false);
    static void StopBGS();
    // The playing position in seconds (0 without music), after which the music stops.
    static float PauseBGS();
    static std::string GetBGSName();
    static void MuteBGS(bool persist = true);
    static void UnmuteBGS(bool persist = true);
    // Persists the new state whatever `persist` says.
    static void ToggleMuteBGS(bool persist = false);
    static bool IsMuteBGS();
    static bool IsMute();

    // Volumes reach a source at its next play, mute or unmute.
    static float GetSFXVolume();
    static void SetSFXVolume(float volume);
    static float GetBGSVolume();
    static void SetBGSVolume(float volume);
    // The listener's master switch.
    static void Mute();
    static void Unmute();

    static engine::Event<>& OnBgMute();
    static engine::Event<>& OnBgUnmute();
    static inline std::function<void()> onMuteSFX;

    // The clip at a resource path such as "Audio/ButtonClick", or null.
    static AudioClipPtr LoadClip(const std::string& resourcePath);

    void TurnMusicOn() override { UnmuteBGS(true); }
    void TurnMusicOff() override { MuteBGS(true); }
    bool IsMusicEnabled() override { return !bgsMute; }

    // The sources, once made (tests).
    engine::audio::AudioSource* sfxSource() const { return sfxSource_.Get(); }
    engine::audio::AudioSource* ambSource() const { return ambSource_.Get(); }
    engine::audio::AudioSource* bgsSource() const { return bgsSource_.Get(); }

    AudioManager();

private:
    void InitSFXSources();
    void InitBGSSource(bool persistent);

    engine::Handle<engine::audio::AudioSource> sfxSource_;
    engine::Handle<engine::audio::AudioSource> ambSource_;
    engine::Handle<engine::audio::AudioSource> bgsSource_;
    float sfxVolume = 1;
    float bgsVolume = 0.5f;
    bool sfxMute = false;
    bool bgsMute = false;
};

} // namespace Cretavale
