#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

namespace engine::audio
{

// A sound emitter on an object: one clip that plays (once or looping) from a position, plus one-shots that
// mix over it. Its volume applies to both. Everything it plays stops when it goes.
class AudioSource : public Behaviour
{
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    // The start position of the next Play, in seconds; while playing, where the clip is.
    double time() const;
    void SetTime(double seconds) { startTime_ = seconds; }

    void Play();
    void Stop();
    // Plays `oneShot` once at volume × scale, beside whatever plays already.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
    bool isPlaying() const;

    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
    AudioSource() = default;
    AudioSource(const AudioSource& other)
        : Behaviour(other), clip(other.clip), loop(other.loop), playOnAwake(other.playOnAwake), volume_(other.volume_)
    {
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct OneShot
    {
        VoiceId voice;
        float scale;
    };
    void DropFinished();

    float volume_ = 1;
    double startTime_ = 0;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace engine::audio
