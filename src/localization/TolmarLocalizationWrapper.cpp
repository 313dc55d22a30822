/*
 * Builds the localization store from the provider's text assets and forwards its language changes
 * to listeners that need no arguments. Texts are parsed first, then the database provider is made,
 * then the store that uses both.
 */
#include "localization/TolmarLocalizationWrapper.h"

#include "database/DatabaseProvider.h"

namespace QuillGames::TolmarLocalization
{

TolmarLocalizationWrapper::TolmarLocalizationWrapper(const ITextAssetProvider& textAssetProvider)
{
    auto languagesMap = textAssetProvider.GetLanguagesMap();
    // A malformed text fails here, before the language database (and its migration run) exists.
    LocalizationTables texts;
    // The order of the assets matters: the first text of a key wins, so a later asset cannot
    // override it. Null assets are skipped.
    for (const auto& asset : textAssetProvider.GetLocalizationStrings())
        if (asset)
            LocalizationUtils::ParseJsonInto(*asset, texts);
    provider_ = std::make_shared<Database::DatabaseProvider>(Localization::DatabaseName,
                                                             Localization::DatabasePath().string(),
                                                             Database::DataMigrationOptions::OnlyRegisterVersion, false);
    store_ = Localization::Init(std::move(texts), provider_, std::move(languagesMap));
    storeSubscription_ = store_->OnLocalizationLanguageChange.Subscribe(
        [this](const std::string&, const std::string&)
        {
            if (OnLanguageChange.Count() > 0)
                OnLanguageChange.Invoke();
        });
}

TolmarLocalizationWrapper::~TolmarLocalizationWrapper() = default;

void TolmarLocalizationWrapper::Shutdown()
{
    // Shuts down the database provider alone; the wrapper keeps its pointers to it and to the
    // store.
    provider_->Shutdown();
}

} // namespace QuillGames::TolmarLocalization
