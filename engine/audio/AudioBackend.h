#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio
{

using VoiceId = uint64_t;

// Where sounds go: a device (the window's mixer), nowhere (headless), or a list (tests). A voice is one
// playing clip; ids are never reused. Main thread only.
class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;
    // `volume` 0..1 before the master volume; `startSeconds` into the clip. 0 when nothing could play.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, double startSeconds) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (within the loop for looping voices); 0 once it has ended.
    virtual double Position(VoiceId voice) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
    // Once per frame, for back ends that have work to do on the main thread.
    virtual void Pump() {}
};

// Keeps each voice's start and length on a clock, so it can say what plays and where without a device.
class ClockedBackend : public IAudioBackend
{
public:
    // Seconds, rising; by default the engine's real time since start.
    explicit ClockedBackend(std::function<double()> clock = {});

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, double startSeconds) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { master_ = volume; }
    float MasterVolume() const override { return master_; }

    struct Voice
    {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        bool loop = false;
        double startedAt = 0; // clock time at which the clip's position 0 would have been
    };
    // The voices still playing.
    std::vector<std::pair<VoiceId, Voice>> Playing() const;

protected:
    double Now() const { return clock_(); }

private:
    std::function<double()> clock_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float master_ = 1;
};

// Headless: nothing is heard; what plays is still tracked.
class SilentBackend final : public ClockedBackend
{
public:
    using ClockedBackend::ClockedBackend;
};

// Tests: every call, in order.
class RecordingBackend final : public ClockedBackend
{
public:
    using ClockedBackend::ClockedBackend;

    struct Call
    {
        enum class Kind
        {
            Play,
            Stop,
            Volume,
            Master
        } kind;
        VoiceId voice = 0;
        std::string clip;
        float volume = 0;
        bool loop = false;
        double start = 0;
    };

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, double startSeconds) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

    const std::vector<Call>& Calls() const { return calls_; }
    // The plays only.
    std::vector<Call> Plays() const;
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace engine::audio
