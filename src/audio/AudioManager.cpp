/*
 * Plays effects, ambience and music through three engine sources that are created when first
 * needed and then reused. The static methods that play sounds or change the mute flags fetch the
 * run's manager first and act on its state. Effects and music mute differently: muted effects are
 * stopped or not started, while muted music goes on at volume 0. The saved mute choices are read
 * once, when the manager is created, and written back by the mute methods when they are told to
 * persist.
 */
#include "audio/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/ServiceContainer.h"

namespace Cretavale
{

namespace
{
// The run's manager: each run makes its own.
struct RunManager
{
    // Empty until SharedInstance is first called in the run, and again after ResetInstance.
    std::shared_ptr<AudioManager> instance;
};
} // namespace

using engine::audio::AudioSource;

AudioManager::AudioManager() = default;

AudioManager& AudioManager::GetInstance() { return *SharedInstance(); }

std::shared_ptr<AudioManager> AudioManager::SharedInstance()
{
    auto& instance = ServiceLocator::ServiceContainer::StateOfRun<RunManager>().instance;
    if (!instance)
    {
        // Stored before the mute calls below: they come back here through GetInstance and would
        // recurse without end if the slot were still empty.
        instance = std::make_shared<AudioManager>();
        if (engine::PlayerPrefs::GetInt(BGS_MUTE_KEY, 0) != 0)
            MuteBGS(true);
        if (engine::PlayerPrefs::GetInt(SFX_MUTE_KEY, 0) != 0)
            MuteSFX(true);
    }
    return instance;
}

void AudioManager::ResetInstance()
{
    // Drops the container's reference only; a caller still holding the pointer from SharedInstance
    // keeps the old manager alive.
    if (auto* run = ServiceLocator::ServiceContainer::FindStateOfRun<RunManager>())
        run->instance.reset();
}

engine::Event<>& AudioManager::OnBgMute()
{
    // One event for the whole process, not for a run: its listeners stay when the manager is
    // replaced.
    static engine::Event<> event;
    return event;
}

engine::Event<>& AudioManager::OnBgUnmute()
{
    static engine::Event<> event;
    return event;
}

AudioClipPtr AudioManager::LoadClip(const std::string& resourcePath)
{
    return engine::audio::Audio::LoadClip(resourcePath);
}

void AudioManager::InitSFXSources()
{
    // Objects go with their engine; a new run (or a test's new engine) makes them again.
    if (sfxSource_ && ambSource_)
        return;
    // Both sources sit on one object, so if either handle is empty a new object with two new
    // sources is made.
    auto* holder = engine::GameObject::Create(SFX_GO_NAME);
    engine::GameObject::DontDestroyOnLoad(holder);
    sfxSource_ = engine::Handle<AudioSource>(holder->AddComponent<AudioSource>());
    ambSource_ = engine::Handle<AudioSource>(holder->AddComponent<AudioSource>());
}

void AudioManager::InitBGSSource(bool persistent)
{
    // `persistent` counts only on the call that creates the source; later calls reuse it as it is.
    if (bgsSource_)
        return;
    auto* holder = engine::GameObject::Create(BGS_GO_NAME);
    if (persistent)
        engine::GameObject::DontDestroyOnLoad(holder);
    bgsSource_ = engine::Handle<AudioSource>(holder->AddComponent<AudioSource>());
}

void AudioManager::PlaySFX(const AudioClipPtr& clip, float volume)
{
    auto& self = GetInstance();
    self.InitSFXSources();
    PlaySFX(self.sfxSource_.Get(), clip, volume);
}

void AudioManager::PlaySFX(AudioSource* source, const AudioClipPtr& clip, float volume)
{
    auto& self = GetInstance();
    if (self.sfxMute || !source)
        return;
    // Set at each play, because SetSFXVolume changes only the stored number. With sfxVolume 0.5
    // and `volume` 0.4 the shot is heard at 0.2.
    source->SetVolume(self.sfxVolume);
    // The source carries sfxVolume; the one-shot scales it by `volume`.
    source->PlayOneShot(clip, volume);
}

void AudioManager::PlaySFX(AudioSource* source, float volume)
{
    // Tested here as well, because the clip is read from the source before the other overload can
    // check it.
    if (source)
        PlaySFX(source, source->clip, volume);
}

void AudioManager::PlaySFXSource(AudioSource* source, const AudioClipPtr& clip, float)
{
    auto& self = GetInstance();
    if (self.sfxMute || !source)
        return;
    source->SetVolume(self.sfxVolume);
    // Uses the source's own clip instead of a one-shot, so whatever clip and loop setting it had
    // are replaced.
    source->clip = clip;
    source->loop = false;
    source->Play();
}

void AudioManager::PlayAmb(const AudioClipPtr& clip, float volume)
{
    auto& self = GetInstance();
    self.InitSFXSources();
    AudioSource* amb = self.ambSource_.Get();
    // Clip and loop are set even while effects are muted: UnmuteSFX looks for this clip to start
    // the ambience then.
    amb->clip = clip;
    amb->loop = true;
    if (!self.sfxMute)
    {
        amb->SetVolume(self.sfxVolume * volume);
        amb->Play();
    }
}

void AudioManager::StopAmb()
{
    auto& self = GetInstance();
    if (AudioSource* amb = self.ambSource_.Get())
    {
        amb->Stop();
        // Without a clip, a later UnmuteSFX does not start the ambience again.
        amb->clip = nullptr;
    }
}

bool AudioManager::isSFXPlaying()
{
    auto& self = GetInstance();
    // Covers the shared effects source, not the ambience or sources that callers pass in.
    return self.sfxSource_ && self.sfxSource_->isPlaying();
}

void AudioManager::MuteSFX(bool persist)
{
    auto& self = GetInstance();
    for (AudioSource* source : {self.sfxSource_.Get(), self.ambSource_.Get()})
    {
        // No source exists before the first sound, for instance when the saved choice is applied
        // at creation; the flag alone then keeps effects silent.
        if (!source)
            continue;
        source->Stop();
        source->SetVolume(0);
    }
    self.sfxMute = true;
    if (persist)
        engine::PlayerPrefs::SetInt(SFX_MUTE_KEY, 1);
    // Called even if effects were muted already, and after the flag is set, so the callback sees
    // IsMuteSFX as true.
    if (onMuteSFX)
        onMuteSFX();
}

void AudioManager::UnmuteSFX(bool persist)
{
    auto& self = GetInstance();
    if (auto* sfx = self.sfxSource_.Get())
        sfx->SetVolume(self.sfxVolume);
    self.sfxMute = false;
    if (auto* amb = self.ambSource_.Get())
    {
        amb->SetVolume(self.sfxVolume);
        // MuteSFX stopped the loop, or PlayAmb stored the clip without playing it, so the ambience
        // has to be started here. One-shots cut off by the mute do not come back.
        if (amb->clip)
            amb->Play();
    }
    if (persist)
        engine::PlayerPrefs::SetInt(SFX_MUTE_KEY, 0);
}

void AudioManager::ToggleMuteSFX(bool persist)
{
    if (GetInstance().sfxMute)
        UnmuteSFX(persist);
    else
        MuteSFX(persist);
}

bool AudioManager::IsMuteSFX() { return GetInstance().sfxMute; }

void AudioManager::PlayBGS(const AudioClipPtr& clip, bool loop, bool forcestart, bool persistent, float time)
{
    auto& self = GetInstance();
    self.InitBGSSource(persistent);
    AudioSource* source = self.bgsSource_.Get();
    // The same track goes on where it is.
    if (!forcestart && clip == source->clip && source->isPlaying())
        return;
    // A muted track is started all the same, at volume 0, so UnmuteBGS has only to raise the
    // volume and the music is heard from wherever it has got to.
    source->SetVolume(self.bgsMute ? 0 : self.bgsVolume);
    source->playOnAwake = false;
    source->clip = clip;
    source->loop = loop;
    // Passing the result of PauseBGS as `time` resumes the track: the source is stopped by then,
    // so the early return above is not taken.
    source->SetTime(time);
    source->Play();
}

void AudioManager::PlayBGS(const std::string& clipname, bool loop, bool forcestart)
{
    // A missing clip returns before the source is touched, so the current track goes on.
    AudioClipPtr clip = LoadClip(PATH + clipname);
    if (!clip)
        return;
    PlayBGS(clip, loop, forcestart, true, 0);
}

void AudioManager::StopBGS()
{
    // The clip stays on the source, so GetBGSName still names the stopped track.
    if (auto* source = GetInstance().bgsSource_.Get())
        source->Stop();
}

float AudioManager::PauseBGS()
{
    auto* source = GetInstance().bgsSource_.Get();
    if (!source)
        return 0;
    // Read before Stop, since a stopped source need not keep its position.
    float position = static_cast<float>(source->time());
    source->Stop();
    return position;
}

std::string AudioManager::GetBGSName()
{
    auto* source = GetInstance().bgsSource_.Get();
    return source && source->clip ? source->clip->name() : "";
}

void AudioManager::MuteBGS(bool persist)
{
    auto& self = GetInstance();
    self.bgsMute = true;
    if (auto* source = self.bgsSource_.Get())
        source->SetVolume(0);
    // Listeners run after the flag and volume have changed but before the preference is written,
    // so they should ask IsMuteBGS and not the preferences.
    OnBgMute().Invoke();
    if (persist)
        engine::PlayerPrefs::SetInt(BGS_MUTE_KEY, 1);
}

void AudioManager::UnmuteBGS(bool persist)
{
    auto& self = GetInstance();
    self.bgsMute = false;
    if (auto* source = self.bgsSource_.Get())
        source->SetVolume(self.bgsVolume);
    OnBgUnmute().Invoke();
    if (persist)
        engine::PlayerPrefs::SetInt(BGS_MUTE_KEY, 0);
}

void AudioManager::ToggleMuteBGS(bool)
{
    if (GetInstance().bgsMute)
        UnmuteBGS(true);
    else
        MuteBGS(true);
}

bool AudioManager::IsMuteBGS() { return GetInstance().bgsMute; }
// Looks at the two flags only; Mute() below does not change the answer.
bool AudioManager::IsMute() { return IsMuteBGS() && IsMuteSFX(); }

float AudioManager::GetSFXVolume() { return GetInstance().sfxVolume; }
void AudioManager::SetSFXVolume(float volume) { GetInstance().sfxVolume = volume; }
float AudioManager::GetBGSVolume() { return GetInstance().bgsVolume; }
void AudioManager::SetBGSVolume(float volume) { GetInstance().bgsVolume = volume; }

// Works on the master volume and leaves flags and preferences alone, so Unmute() does not bring
// back music silenced by MuteBGS.
void AudioManager::Mute() { engine::audio::Audio::SetMasterVolume(0); }
void AudioManager::Unmute() { engine::audio::Audio::SetMasterVolume(1); }

} // namespace Cretavale
