/*
 * Plays audio clips through SDL_mixer and gives the shell access to the system clipboard. Play
 * converts a clip once to the device's format, caches the result and starts it on a mixer channel,
 * while ClockedBackend hands out the voice ids and is told of each change first. The voice table
 * and the channel owner table must agree, since a channel number can pass from one voice to a
 * later one. Pump has to be called regularly: it starts pending loops and clears away voices that
 * have finished.
 */
#include "engine/window/SdlAudio.h"

#include "engine/log/Log.h"
#include "engine/window/KeepLibraries.h"
#include "engine/window/SdlLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::window
{

namespace
{
// The channel count is used twice, for the mixer's channels and for the size of the owner table.
// Both must match, because channel numbers index that table directly.
constexpr const char* kLogChannel = "audio";
constexpr int kChannels = 32;
} // namespace

// Every failure is logged and gives a null pointer, so the caller can go on without sound. Each
// step undoes only what was started before it.
std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open()
{
    try
    {
        LoadSdlLibraries();
    }
    catch (const std::exception& error)
    {
        Log::Warning(std::string("No sound: ") + error.what(), kLogChannel);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning(std::string("No sound: cannot start SDL audio: ") + SDL_GetError(), kLogChannel);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
    {
        Log::Warning(std::string("No sound: cannot open the audio device: ") + Mix_GetError(), kLogChannel);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may open with other settings than requested, so the real ones are read back;
    // conversion and byte offsets depend on them.
    int rate = 0, channels = 0;
    uint16_t format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    std::shared_ptr<SdlAudioBackend> backend(new SdlAudioBackend(rate, format, channels));
    Mix_SetPostMix(&SdlAudioBackend::PostMix, backend.get());
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Sound on ") + (driver ? driver : "?") + ", " + std::to_string(rate) + " Hz", kLogChannel);
    return backend;
}

// The clock turns SDL's milliseconds into seconds, 1500 becoming 1.5. An owner of 0 marks a
// channel as free, as 0 is never a playing voice's id.
SdlAudioBackend::SdlAudioBackend(int rate, uint16_t format, int channels)
    : ClockedBackend([] { return SDL_GetTicks64() / 1000.0; }), rate_(rate), format_(format), channels_(channels),
      channelOwner_(kChannels, 0)
{
}

// The order matters: the callback holds a raw pointer to this object, so it is removed first, and
// playback stops before the chunks and their sample buffers go away.
SdlAudioBackend::~SdlAudioBackend()
{
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [voice, channel] : voices_)
        if (channel.tail)
            Mix_FreeChunk(channel.tail);
    for (auto& [key, entry] : chunks_)
        Mix_FreeChunk(entry.second.whole);
    Mix_CloseAudio();
    KeepLoadedLibrariesForTheLeakCheck();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::PostMix(void* self, uint8_t* stream, int length)
{
    // Runs on the audio thread: only counts.
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // The samples are read as 16-bit integers below, so any other device format is not counted.
    if (!backend || backend->format_ != AUDIO_S16SYS)
        return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const int count = length / 2;
    uint64_t audible = 0;
    // Counts frames, not samples: one channel above the threshold is enough, and the break keeps a
    // stereo frame from counting twice. A 4096-byte stereo buffer holds 2048 samples, so it adds
    // at most 1024.
    for (int i = 0; i + backend->channels_ <= count; i += backend->channels_)
        for (int c = 0; c < backend->channels_; ++c)
            if (std::abs(samples[i + c]) > 64)
            {
                ++audible;
                break;
            }
    backend->audibleFrames_ += audible;
}

// Returns the cached conversion or makes it, and null on failure. Failures are not cached, so the
// next Play of that clip tries again.
SdlAudioBackend::Converted* SdlAudioBackend::Convert(const std::shared_ptr<const audio::AudioClip>& clip)
{
    if (auto it = chunks_.find(clip.get()); it != chunks_.end())
        return &it->second.second;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<uint8_t>(clip->channels()), clip->sampleRate(), format_,
                          static_cast<uint8_t>(channels_), rate_) < 0)
    {
        Log::Warning("Cannot convert the clip " + clip->name() + ": " + SDL_GetError(), kLogChannel);
        return nullptr;
    }
    const size_t inBytes = clip->samples().size() * 2;
    // SDL converts in place, so the buffer needs room for the largest intermediate size, which
    // len_mult gives. A 1000-byte mono clip made stereo at the same rate grows to 2000 bytes.
    std::vector<uint8_t> buffer(inBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), clip->samples().data(), inBytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
    {
        Log::Warning("Cannot convert the clip " + clip->name() + ": " + SDL_GetError(), kLogChannel);
        return nullptr;
    }
    buffer.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    auto& entry = chunks_[clip.get()];
    // Holding the clip keeps its address from being reused by another clip, which would then find
    // the wrong entry.
    entry.first = clip;
    entry.second.bytes = std::move(buffer);
    // The chunk points into the stored bytes without copying them, so they must not be resized or
    // freed while it exists.
    entry.second.whole = Mix_QuickLoad_RAW(entry.second.bytes.data(), static_cast<uint32_t>(entry.second.bytes.size()));
    return &entry.second;
}

// A voice may remember a channel that now plays something else; this check keeps it from touching
// another voice's sound.
bool SdlAudioBackend::Owns(audio::VoiceId voice, const Channel& channel) const
{
    return channel.channel >= 0 && channelOwner_[static_cast<size_t>(channel.channel)] == voice;
}

// Scales the product of both volumes to the mixer's 0 to 128: 0.5 with a master of 0.5 gives 32.
void SdlAudioBackend::ApplyVolume(const Channel& channel) const
{
    if (channel.channel >= 0)
        Mix_Volume(channel.channel,
                   static_cast<int>(std::lround(std::clamp(channel.volume * MasterVolume(), 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

audio::VoiceId SdlAudioBackend::Play(const std::shared_ptr<const audio::AudioClip>& clip, float volume, bool loop,
                                     double startSeconds)
{
    audio::VoiceId id = ClockedBackend::Play(clip, volume, loop, startSeconds);
    if (!id)
        return 0;
    Converted* converted = Convert(clip);
    // The id is still returned when conversion fails or no channel is free, so the voice exists
    // but is silent.
    if (!converted || !converted->whole)
        return id;
    Channel voice;
    voice.volume = volume;
    voice.clip = clip.get();
    Mix_Chunk* chunk = converted->whole;
    const size_t frameBytes = static_cast<size_t>(channels_) * SDL_AUDIO_BITSIZE(format_) / 8;
    // Cutting to whole frames before multiplying keeps the channels aligned: 0.5 s at 44100 Hz in
    // 16-bit stereo is 22050 * 4 = 88200 bytes.
    size_t offset = static_cast<size_t>(std::max(0.0, startSeconds) * rate_) * frameBytes;
    if (offset > 0 && offset < converted->bytes.size())
    {
        voice.tail = Mix_QuickLoad_RAW(converted->bytes.data() + offset, static_cast<uint32_t>(converted->bytes.size() - offset));
        chunk = voice.tail;
        voice.loopPending = loop;
    }
    // A loop count of -1 repeats forever and 0 plays once. A looped tail plays once, because
    // repeating it would skip the clip's beginning each time.
    voice.channel = Mix_PlayChannel(-1, chunk, loop && !voice.loopPending ? -1 : 0);
    if (voice.channel < 0)
    {
        Log::Warning("No free sound channel for " + clip->name(), kLogChannel);
        if (voice.tail)
            Mix_FreeChunk(voice.tail);
        return id;
    }
    // A channel taken from an earlier voice ends that voice.
    if (audio::VoiceId previous = channelOwner_[static_cast<size_t>(voice.channel)]; previous && previous != id)
        if (auto it = voices_.find(previous); it != voices_.end())
            it->second.channel = -1;
    channelOwner_[static_cast<size_t>(voice.channel)] = id;
    ApplyVolume(voice);
    voices_[id] = voice;
    return id;
}

void SdlAudioBackend::Stop(audio::VoiceId voice)
{
    ClockedBackend::Stop(voice);
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    if (Owns(voice, it->second))
    {
        Mix_HaltChannel(it->second.channel);
        channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    }
    // The tail is this voice's own chunk header, unlike the shared whole chunk; freeing it leaves
    // the cached samples in place.
    if (it->second.tail)
        Mix_FreeChunk(it->second.tail);
    voices_.erase(it);
}

void SdlAudioBackend::SetVolume(audio::VoiceId voice, float volume)
{
    ClockedBackend::SetVolume(voice, volume);
    if (auto it = voices_.find(voice); it != voices_.end())
    {
        it->second.volume = volume;
        if (Owns(voice, it->second))
            ApplyVolume(it->second);
    }
}

void SdlAudioBackend::SetMasterVolume(float volume)
{
    ClockedBackend::SetMasterVolume(volume);
    // Each voice keeps its own volume unscaled, so a new master value can be applied again without
    // rounding building up.
    for (auto& [id, voice] : voices_)
        if (Owns(id, voice))
            ApplyVolume(voice);
}

void SdlAudioBackend::Pump()
{
    for (auto it = voices_.begin(); it != voices_.end();)
    {
        auto& [id, voice] = *it;
        const bool playing = Owns(id, voice) && Mix_Playing(voice.channel);
        if (playing)
        {
            ++it;
            continue;
        }
        if (voice.loopPending && Owns(id, voice))
        {
            // The rest of the clip after a start position has played: the loop goes on from the start.
            voice.loopPending = false;
            if (auto c = chunks_.find(voice.clip); c != chunks_.end())
                Mix_PlayChannel(voice.channel, c->second.second.whole, -1);
            ++it;
            continue;
        }
        if (voice.tail)
            Mix_FreeChunk(voice.tail);
        if (voice.channel >= 0 && channelOwner_[static_cast<size_t>(voice.channel)] == id)
            channelOwner_[static_cast<size_t>(voice.channel)] = 0;
        // erase returns the next entry, which keeps the loop valid while it removes voices.
        it = voices_.erase(it);
    }
}

void SdlShell::SetClipboard(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning(std::string("Cannot set the clipboard: ") + SDL_GetError(), "platform");
}

std::string SdlShell::Clipboard() const
{
    char* text = SDL_GetClipboardText();
    // The text is copied before SDL's buffer is released; null becomes an empty string.
    std::string value = text ? text : "";
    SDL_free(text);
    return value;
}

} // namespace engine::window
