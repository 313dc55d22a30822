#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace QuillGames
{

// Typed remote values with local defaults. Read it only after Initialized() has completed.
class IRemoteConfig
{
public:
    virtual ~IRemoteConfig() = default;

    virtual engine::SubscriptionId AddFinishedInitialization(std::function<void()> handler) = 0;
    virtual void RemoveFinishedInitialization(engine::SubscriptionId id) = 0;
    virtual engine::Task<bool> Initialized() const = 0;

    // The key's record, read with nlohmann's rules (from_json of T); nothing when there is no text for the key.
    // A remote text that does not read as T falls back to the local default's record, with one error line.
    template <class T> std::optional<T> GetValue(const std::string& key)
    {
        std::optional<T> result;
        ReadTyped(key, [&](const nlohmann::json& document) { result = document.get<T>(); });
        return result;
    }

    // The key's JSON text: a valid remote value, else the local default, else the empty text.
    virtual std::string GetValue(const std::string& key) = 0;
    // The backend's text, bypassing validation and the defaults lock; empty when none.
    virtual std::string GetRemoteValue(const std::string& key) = 0;
    virtual std::string GetDefaultValue(const std::string& key) = 0;

protected:
    // Hands `read` the parsed text of the key (remote or default as GetValue chooses, the default when the
    // first one does not read); `read` throws when the document does not fit the record.
    virtual void ReadTyped(const std::string& key, const std::function<void(const nlohmann::json&)>& read) = 0;
};

} // namespace QuillGames
