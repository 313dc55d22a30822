/*
 * Builds clips of 16-bit samples, either decoded from WAVE bytes in memory or computed as a sine.
 * The decoder walks the file chunk by chunk: the format chunk sets the channel count, rate and bit
 * depth, and the first data chunk after it is converted and ends the walk. Other chunks are
 * skipped, and input it cannot use raises an exception.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace engine::audio
{

namespace
{

// Reads four bytes, lowest first. Each is widened before its shift, since a byte promoted to int
// could overflow when shifted by 24. The caller must have checked that at + 3 is in range.
uint32_t U32(std::span<const uint8_t> b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples))
{
    // frames() and length() divide by these two values, so zero must not get through.
    if (sampleRate_ <= 0 || channels_ <= 0)
        throw std::invalid_argument("an audio clip needs a positive rate and channel count");
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAVE file");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        uint32_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap,
        // whereas adding an untrusted size to body could on a narrow size_t.
        if (size > bytes.size() - body)
            throw std::runtime_error("a chunk runs past the end of the file");
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0)
        {
            if (size < 16)
                throw std::runtime_error("the format chunk is too short");
            if (U16(bytes, body) != 1)
                throw std::runtime_error("only PCM samples are read");
            channels = U16(bytes, body + 2);
            // A rate too large for int turns negative here and is then refused by the lower bound
            // below.
            rate = static_cast<int>(U32(bytes, body + 4));
            bits = U16(bytes, body + 14);
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16))
                throw std::runtime_error("unsupported format (mono or stereo, 8 or 16 bits)");
            haveFormat = true;
        }
        else if (std::memcmp(bytes.data() + at, "data", 4) == 0)
        {
            // Until a format is seen, channels is 0, and the remainder taken below would divide by
            // zero.
            if (!haveFormat)
                throw std::runtime_error("the samples come before their format");
            std::vector<int16_t> samples;
            if (bits == 16)
            {
                samples.resize(size / 2);
                for (size_t i = 0; i < samples.size(); ++i)
                    samples[i] = static_cast<int16_t>(U16(bytes, body + 2 * i));
            }
            else
            {
                samples.resize(size);
                // Eight-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes
                // -32768 and 255 becomes 32512.
                for (size_t i = 0; i < size; ++i)
                    samples[i] = static_cast<int16_t>((int(bytes[body + i]) - 128) << 8);
            }
            // Drops an incomplete last frame: 10 bytes of 16-bit stereo give 5 samples, of which 4
            // are kept as 2 frames.
            samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
            return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte chunk at 12
        // has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no samples in the file");
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, double frequency, double seconds, int sampleRate)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * sampleRate));
    // The peak of 12000 stays well within the int16_t range of 32767.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * frequency * double(i) / sampleRate));
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(samples));
}

} // namespace engine::audio
