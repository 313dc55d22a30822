/*
 * Offers the localization interface by passing calls on to one shared store. Language changes take
 * a second path: the store's event, which carries the old and new language, is relayed as an event
 * without arguments, and that is the one outside handlers subscribe to.
 */
#pragma once

#include "database/DatabaseProvider.h"
#include "localization/ILocalization.h"
#include "localization/Localization.h"
#include "localization/TextAssetProvider.h"

#include <memory>

namespace QuillGames::TolmarLocalization
{

// ILocalization over the process-wide store, which it creates with its own language database.
class TolmarLocalizationWrapper final : public ILocalization
{
public:
    // Throws LocalizationUtils::ParseJson's error for a malformed text asset, before the language database exists.
    explicit TolmarLocalizationWrapper(const ITextAssetProvider& textAssetProvider);
    ~TolmarLocalizationWrapper() override;
    // Not copyable, since the handler registered with the store holds this object's address.
    TolmarLocalizationWrapper(const TolmarLocalizationWrapper&) = delete;
    TolmarLocalizationWrapper& operator=(const TolmarLocalizationWrapper&) = delete;

    std::string CurrentLanguage() const override { return store_->CurrentLanguage(); }
    void SetCurrentLanguage(const std::string& language) override { store_->SetCurrentLanguage(language); }
    void RefreshCurrentLanguage() override { store_->RefreshCurrentLanguage(); }
    std::vector<std::string> Languages() const override { return store_->Languages(); }
    std::optional<std::vector<std::string>> keys() const override { return store_->Keys(); }
    engine::SubscriptionId AddOnLanguageChange(std::function<void()> handler) override
    {
        // Release gives up the scoped subscription and returns its id, so the handler outlives
        // this call. The caller must keep the id and pass it to RemoveOnLanguageChange.
        return OnLanguageChange.Subscribe(std::move(handler)).Release();
    }
    void RemoveOnLanguageChange(engine::SubscriptionId id) override { OnLanguageChange.Unsubscribe(id); }
    void AddLocalizationStrings(const std::vector<std::shared_ptr<TextAsset>>& files) override
    {
        store_->AddLocalizationStrings(files);
    }
    std::optional<std::string> Get(const std::string& key) const override { return store_->Get(key); }
    std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args = {}) const override
    {
        return store_->GetAndFormat(key, args);
    }
    bool ContainsKey(const std::string& key) const override { return store_->Contains(key); }
    void Shutdown() override;

    const std::shared_ptr<Localization>& Store() const { return store_; }
    const std::shared_ptr<Database::DatabaseProvider>& DatabaseProvider() const { return provider_; }

    engine::Event<> OnLanguageChange;

private:
    // Members are destroyed in reverse order: the subscription goes first, then this reference to
    // the store, then the one to the database provider the store was made with. Keep this order
    // when adding fields.
    std::shared_ptr<Database::DatabaseProvider> provider_;
    std::shared_ptr<Localization> store_;
    engine::Subscription storeSubscription_;
};

} // namespace QuillGames::TolmarLocalization
