/*
 * Simulates playback by arithmetic on a clock: a voice stores the time at which its clip's
 * position 0 would have fallen, and whether it plays and where follow from the time elapsed since.
 * No event marks the end of a sound, so a finished voice stays in the map until Stop or a later
 * Play removes it. The recording variant runs the same logic, then appends each play, stop and
 * volume change to a list.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/Time.h"

#include <cmath>
#include <map>

namespace engine::audio
{

ClockedBackend::ClockedBackend(std::function<double()> clock) : clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return Time::realtimeSinceStartup(); };
}

VoiceId ClockedBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                             double startSeconds)
{
    if (!clip)
        return 0;
    // Finished one-shots are forgotten as new sounds come, so a long session keeps only what plays.
    if (voices_.size() >= 64)
        std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
    // Ids count up from 1, leaving 0 free to mean that nothing plays.
    VoiceId id = next_++;
    // Starting 2 s into a clip at clock time 10 stores 8, so at clock time 11 the position is 3.
    voices_[id] = Voice{clip, volume, loop, Now() - startSeconds};
    return id;
}

void ClockedBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void ClockedBackend::SetVolume(VoiceId voice, float volume)
{
    // An unknown or already removed voice is ignored.
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = volume;
}

bool ClockedBackend::IsPlaying(VoiceId voice) const
{
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return false;
    const Voice& v = it->second;
    // The comparison is strict, so a non-looping clip of length 0 started at 0 counts as ended at
    // once.
    return v.loop || Now() - v.startedAt < v.clip->length();
}

double ClockedBackend::Position(VoiceId voice) const
{
    if (!IsPlaying(voice))
        return 0;
    const Voice& v = voices_.at(voice);
    double elapsed = Now() - v.startedAt;
    double length = v.clip->length();
    // A 3 s loop that has run 7 s is at 1 s. The length test keeps fmod from dividing by zero,
    // which would give NaN.
    return v.loop && length > 0 ? std::fmod(elapsed, length) : elapsed;
}

std::vector<std::pair<VoiceId, ClockedBackend::Voice>> ClockedBackend::Playing() const
{
    std::vector<std::pair<VoiceId, Voice>> playing;
    for (auto& [id, voice] : voices_)
        if (IsPlaying(id))
            playing.emplace_back(id, voice);
    return playing;
}

VoiceId RecordingBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                               double startSeconds)
{
    VoiceId id = ClockedBackend::Play(clip, volume, loop, startSeconds);
    // A null clip is recorded too, with voice 0 and an empty name.
    calls_.push_back(Call{Call::Kind::Play, id, clip ? clip->name() : "", volume, loop, startSeconds});
    return id;
}

void RecordingBackend::Stop(VoiceId voice)
{
    ClockedBackend::Stop(voice);
    calls_.push_back(Call{Call::Kind::Stop, voice, "", 0, false, 0});
}

void RecordingBackend::SetVolume(VoiceId voice, float volume)
{
    ClockedBackend::SetVolume(voice, volume);
    calls_.push_back(Call{Call::Kind::Volume, voice, "", volume, false, 0});
}

void RecordingBackend::SetMasterVolume(float volume)
{
    ClockedBackend::SetMasterVolume(volume);
    calls_.push_back(Call{Call::Kind::Master, 0, "", volume, false, 0});
}

std::vector<RecordingBackend::Call> RecordingBackend::Plays() const
{
    std::vector<Call> plays;
    for (auto& call : calls_)
        if (call.kind == Call::Kind::Play)
            plays.push_back(call);
    return plays;
}

} // namespace engine::audio
