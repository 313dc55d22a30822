#include "localization/LocalizationStart.h"

#include "engine/assets/Resources.h"
#include "framework/GameServices.h"
#include "localization/TextAssetProvider.h"
#include "localization/TolmarLocalizationWrapper.h"

#include <stdexcept>

namespace Cretavale
{

using QuillGames::TolmarLocalization::ILocalization;
using QuillGames::TolmarLocalization::TolmarLocalizationWrapper;

namespace
{

// The part of the start's settings asset that localization reads: its text provider.
struct LocalizationSettings
{
    static constexpr std::string_view AssetTypeName = "InitializationConfig";
    std::shared_ptr<LocalizationTextAssetProvider> textAssetProvider;
};

void from_json(const nlohmann::json& json, LocalizationSettings& settings)
{
    if (json.is_object() && json.contains("textAssetProvider"))
        settings.textAssetProvider =
            std::make_shared<LocalizationTextAssetProvider>(json.at("textAssetProvider").get<LocalizationTextAssetProvider>());
}

} // namespace

engine::Task<void> CreateLocalization()
{
    auto settings = engine::Resources::Load<LocalizationSettings>("InitializationConfig");
    if (!settings || !settings->textAssetProvider)
        throw std::runtime_error("\"InitializationConfig\" names no localization texts (textAssetProvider)");
    auto wrapper = std::make_shared<TolmarLocalizationWrapper>(*settings->textAssetProvider);
    // The run owns the wrapper; the wait does not (a frame holding what it waits on would never be freed).
    auto languageRead = wrapper->Store()->StoredLanguageRead();
    ServiceLocator::GameServices::RegisterService<ILocalization>(std::move(wrapper));
    co_await languageRead;
}

void RefreshLanguage()
{
    if (auto localization = ServiceLocator::GameServices::GetService<ILocalization>())
        localization->RefreshCurrentLanguage();
}

} // namespace Cretavale
