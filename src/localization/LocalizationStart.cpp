#include "localization/LocalizationStart.h"

#include "framework/GameServices.h"
#include "localization/TolmarLocalizationWrapper.h"
#include "shell/GameInitialization.h"
#include "shell/InitializationConfig.h"

#include <stdexcept>

namespace Cretavale
{

using QuillGames::TolmarLocalization::ILocalization;
using QuillGames::TolmarLocalization::TolmarLocalizationWrapper;

engine::Task<void> CreateLocalization(std::shared_ptr<BootContext> context)
{
    if (!context->config || !context->config->textAssetProvider)
        throw std::runtime_error("\"InitializationConfig\" names no localization texts (textAssetProvider)");
    auto wrapper = std::make_shared<TolmarLocalizationWrapper>(*context->config->textAssetProvider);
    context->localization = wrapper;
    ServiceLocator::GameServices::RegisterService<ILocalization>(wrapper);
    co_await wrapper->Store()->StoredLanguageRead();
}

void RefreshLanguage()
{
    if (auto localization = ServiceLocator::GameServices::GetService<ILocalization>())
        localization->SetCurrentLanguage(localization->CurrentLanguage());
}

} // namespace Cretavale
