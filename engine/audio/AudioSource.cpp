/*
 * Plays sounds through the current back end and remembers only voice ids: one for the main clip
 * and a list for one-shots. Whether something still plays is asked of the back end each time, so
 * voice_ may name a voice that has already ended. The one-shot list is pruned when a one-shot is
 * added or the volume changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine::audio
{

void AudioSource::Awake()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SetVolume(float volume)
{
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    auto& backend = Audio::Backend();
    if (voice_)
        backend.SetVolume(voice_, volume_);
    DropFinished();
    // Each shot keeps its own scale, so at volume 0.5 a shot of scale 0.5 is set to 0.25.
    for (auto& shot : oneShots_)
        backend.SetVolume(shot.voice, volume_ * shot.scale);
}

double AudioSource::time() const
{
    auto& backend = Audio::Backend();
    // Once the clip has ended this falls back to the start position for the next Play, which is 0
    // unless SetTime was called since the last one.
    return voice_ && backend.IsPlaying(voice_) ? backend.Position(voice_) : startTime_;
}

void AudioSource::Play()
{
    auto& backend = Audio::Backend();
    // The old voice is stopped first because its id is about to be overwritten, after which this
    // source could no longer reach it.
    if (voice_)
        backend.Stop(voice_);
    voice_ = clip ? backend.Play(clip, volume_, loop, startTime_) : 0;
    // A start position serves one Play; the next begins at 0 again.
    startTime_ = 0;
}

void AudioSource::Stop()
{
    auto& backend = Audio::Backend();
    if (voice_)
        backend.Stop(voice_);
    voice_ = 0;
    for (auto& shot : oneShots_)
        backend.Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale)
{
    if (!oneShot)
        return;
    DropFinished();
    VoiceId voice = Audio::Backend().Play(oneShot, volume_ * volumeScale, false, 0);
    // A 0 means the back end played nothing, so there is no voice to track.
    if (voice)
        oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const
{
    auto& backend = Audio::Backend();
    if (voice_ && backend.IsPlaying(voice_))
        return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& shot) { return backend.IsPlaying(shot.voice); });
}

void AudioSource::DropFinished()
{
    auto& backend = Audio::Backend();
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !backend.IsPlaying(shot.voice); });
}

} // namespace engine::audio
