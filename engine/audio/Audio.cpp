/*
 * Keeps one Sound record, reached through Part<Sound>(), holding the installed back end and a
 * cache of decoded clips. Backend() fills an empty slot on demand, so callers get a reference
 * without testing for null. LoadClip goes from cache to path check to disk to WAV decoding, and
 * stores a clip only when all of that succeeded.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/EngineParts.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <filesystem>
#include <map>
#include <span>

namespace engine::audio
{

namespace
{

// The engine's sound: its back end and the clips loaded so far.
struct Sound
{
    std::shared_ptr<IAudioBackend> backend;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};

std::shared_ptr<IAudioBackend>& Installed() { return Part<Sound>().backend; }

std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Clips() { return Part<Sound>().clips; }

} // namespace

IAudioBackend& Audio::Backend()
{
    auto& backend = Installed();
    // Covers both the first use and the use after SetBackend(nullptr), which merely empties the
    // slot.
    if (!backend)
        backend = std::make_shared<SilentBackend>();
    return *backend;
}

void Audio::SetBackend(std::shared_ptr<IAudioBackend> backend) { Installed() = std::move(backend); }

std::shared_ptr<const AudioClip> Audio::LoadClip(std::string_view resourcePath)
{
    auto& clips = Clips();
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    if (auto it = clips.find(resourcePath); it != clips.end())
        return it->second;
    if (!IsInsideAssetFolder(resourcePath))
    {
        Log::Error("Audio clip path \"" + std::string(resourcePath) + "\" leaves the resources folder", "audio");
        return nullptr;
    }
    std::filesystem::path file = std::filesystem::path(AssetPaths::Root()) / "Resources" / resourcePath;
    // Appends instead of replacing an extension, so "Audio/Door.open" becomes
    // "Audio/Door.open.wav".
    file += ".wav";
    auto text = FileSystem::ReadFile(file);
    if (!text)
    {
        Log::Warning("No audio clip at " + file.string(), "audio");
        return nullptr;
    }
    // The span only borrows the bytes, so text must outlive the FromWav call.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text->data()), text->size());
    try
    {
        std::string name = std::filesystem::path(resourcePath).filename().string();
        std::shared_ptr<const AudioClip> clip = AudioClip::FromWav(std::move(name), bytes);
        clips.emplace(std::string(resourcePath), clip);
        return clip;
    }
    catch (const std::exception& error)
    {
        Log::Error("Audio clip " + file.string() + " cannot be read: " + error.what(), "audio");
        // Nothing was cached, so the next request for this path reads the file again.
        return nullptr;
    }
}

void Audio::ClearClips() { Clips().clear(); }

} // namespace engine::audio
