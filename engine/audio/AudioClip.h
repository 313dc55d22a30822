#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio
{

// A decoded sound: 16-bit samples, interleaved by channel.
class AudioClip
{
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / sampleRate_; }

    // A RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo. Throws std::runtime_error saying what is wrong;
    // every length in the file is checked against the bytes there are.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes);
    // A sine tone, for tests.
    static std::shared_ptr<AudioClip> Tone(std::string name, double frequency, double seconds,
                                           int sampleRate = 44100);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

} // namespace engine::audio
