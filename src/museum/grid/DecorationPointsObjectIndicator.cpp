/*
 * Hangs a number badge over a museum object as a child GameObject, so it moves along with its
 * owner. Create builds it switched off; Show colours and fills the text and switches it on, and
 * Hide switches the whole badge off.
 */
#include "museum/grid/DecorationPointsObjectIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <algorithm>
#include <string>

namespace Cretavale::Museum
{

engine::Color DecorationPointsObjectIndicator::ColorOf(DecorationPointCategory category)
{
    switch (category)
    {
    case DecorationPointCategory::STAR: return StarColor;
    case DecorationPointCategory::NATURE: return NatureColor;
    case DecorationPointCategory::FURNITURE: return FurnitureColor;
    case DecorationPointCategory::EXPOSITION: return ExpositionColor;
    default: return OtherColor;
    }
}

DecorationPointsObjectIndicator* DecorationPointsObjectIndicator::Create(engine::GameObject& object, int height)
{
    engine::GameObject* root = engine::GameObject::Create("DecorationPointsIndicator", &object);
    // The badge never sits lower than 2: an object 1 tall gets it at y = 2, one 5 tall at y = 5.
    root->transform().localPosition = {0, static_cast<float>(std::max(2, height)), 0};
    auto* indicator = root->AddComponent<DecorationPointsObjectIndicator>();
    indicator->amountText = engine::ui::UiBuilder::CreateText(*root, "AmountText", "", 40);
    root->SetActive(false);
    return indicator;
}

void DecorationPointsObjectIndicator::Show(DecorationPointCategory category, int32_t amount)
{
    gameObject().SetActive(true);
    // amountText starts out null and only Create fills it, so a badge added by other means shows
    // without text.
    if (amountText)
    {
        amountText->SetColor(ColorOf(category));
        amountText->SetText(std::to_string(amount));
    }
}

void DecorationPointsObjectIndicator::Hide() { gameObject().SetActive(false); }

bool DecorationPointsObjectIndicator::IsShown() const { return gameObject().activeSelf(); }

} // namespace Cretavale::Museum
