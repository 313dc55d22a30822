/*
 * Looks the localization service up on each call, so a key that gave the fallback early can give
 * its translation later.
 */
#include "widgets/WidgetTexts.h"

#include "framework/GameServices.h"
#include "localization/ILocalization.h"

namespace Cretavale::Widgets
{

std::string LocalizedText(const std::string& key, const std::string& fallback)
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    if (!localization)
        return fallback;
    auto text = localization->Get(key);
    return text ? *text : fallback;
}

} // namespace Cretavale::Widgets
