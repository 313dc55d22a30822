#pragma once

#include "engine/core/Event.h"
#include "localization/TextAsset.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames::TolmarLocalization
{

// Localized texts by key and the current language: how the game reaches the localization store.
class ILocalization
{
public:
    virtual ~ILocalization() = default;

    virtual std::string CurrentLanguage() const = 0;
    virtual void SetCurrentLanguage(const std::string& language) = 0;
    // Shows every text again in the current language without choosing it: a language the player never chose
    // stays unwritten, so the device's language keeps deciding.
    virtual void RefreshCurrentLanguage() {}
    virtual std::vector<std::string> Languages() const = 0;
    virtual std::optional<std::vector<std::string>> keys() const = 0;
    // Raised after the current language was written (also to the same language).
    virtual engine::SubscriptionId AddOnLanguageChange(std::function<void()> handler) = 0;
    virtual void RemoveOnLanguageChange(engine::SubscriptionId id) = 0;
    virtual void AddLocalizationStrings(const std::vector<std::shared_ptr<TextAsset>>& newLocalizationFiles) = 0;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args = {}) const = 0;
    virtual bool ContainsKey(const std::string& key) const = 0;

    // The end of the run: its language database finishes what is queued and closes, even while something still
    // holds it. The services container calls it as it goes.
    virtual void Shutdown() {}
};

} // namespace QuillGames::TolmarLocalization
