/*
 * Wraps three optional collaborators, the localization store, the quest events and a label, so
 * that the screens can use them without first testing whether they are there.
 */
#include "lab-screens/LabScreenTexts.h"

#include "collection/research/ResearchSeams.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"

namespace Cretavale::LabScreens
{

std::string Localized(const std::string& key)
{
    if (key.empty())
        return key;
    // Looked up on each call, so a store registered later is used from then on.
    if (auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>())
        if (auto text = localization->Get(key))
            return *text;
    return key;
}

void RaiseQuest(const char* address)
{
    if (auto quests = ServiceLocator::GameServices::GetService<Research::IQuestProgressEvents>())
        quests->Raise(address);
}

void SetText(engine::ui::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

} // namespace Cretavale::LabScreens
