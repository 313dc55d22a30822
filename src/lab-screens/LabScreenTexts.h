#pragma once

#include <string>

namespace engine::ui
{
class Text;
}

// Small helpers the lab's screens share.
namespace Cretavale::LabScreens
{

// The text of a localization key in the current language; the key itself when there is no text (or no store yet).
std::string Localized(const std::string& key);

// Raises the quests' progress event of that address, when the quests listen (Research::IQuestProgressEvents).
void RaiseQuest(const char* address);

// Writes the text when there is a label (the popups' labels are optional).
void SetText(engine::ui::Text* text, const std::string& value);

} // namespace Cretavale::LabScreens
