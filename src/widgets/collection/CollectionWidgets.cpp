/*
 * Fills a fossil progress bar and switches an upgrade alert. The bar reads the owned count and
 * rarity, then runs tweens tied to its image and text so that the next call can stop them. The
 * alert listens to credit changes between enable and disable, and works its state out anew on each
 * change of research. Both look their services up when needed; a missing one means a count of zero
 * or an unlit alert.
 */
#include "widgets/collection/CollectionWidgets.h"

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsNames.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Widgets
{

using ServiceLocator::GameServices;

// ---- FilledProgressBar ----

void FilledProgressBar::UpdateProgressByDinoConfig(const Catalogue::DinossaurConfig& dinoConfig)
{
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    const int owned = inventory ? inventory->GetOwnedFossilsCount(true, false, dinoConfig.id) : 0;
    const Inventory::FossilRarity rarity =
        manager ? manager->GetDinossaurRarity(dinoConfig.id) : Inventory::FossilRarity::NONE;
    ChangeProgressBar(owned, dinoConfig.NumberOfBones(), rarity, false);
}

void FilledProgressBar::ChangeProgressBar(int value, int maxValue, Inventory::FossilRarity dinosaurRarity,
                                          bool animateStep)
{
    const std::string before = std::to_string(value - 1) + "/" + std::to_string(maxValue);
    const std::string after = std::to_string(value) + "/" + std::to_string(maxValue);
    // A tween left from an earlier call would keep writing over the new values, so both are
    // stopped before anything is set. SetTarget below is what ties each tween to its widget for
    // this.
    if (completionText)
        engine::Tweens::Kill(completionText);
    if (fillImage)
        engine::Tweens::Kill(fillImage);
    // A total of zero or less gives an empty bar instead of a division by zero.
    auto ratio = [maxValue](int count)
    { return maxValue > 0 ? static_cast<float>(count) / static_cast<float>(maxValue) : 0.0f; };

    if (animateStep)
    {
        if (fillImage)
            fillImage->SetFillAmount(ratio(value - 1));
        if (completionText)
        {
            completionText->SetText(before);
            // The new count types over the old one, character by character.
            engine::Handle<engine::ui::Text> text(completionText);
            // The getter and the setter both outlive this call and must see the same number, hence
            // the shared pointer.
            auto shown = std::make_shared<float>(0.0f);
            const float length = static_cast<float>(after.size());
            engine::Tweens::To([shown] { return *shown; },
                               [text, shown, before, after](float typed)
                               {
                                   *shown = typed;
                                   auto* label = text.Get();
                                   if (!label)
                                       return;
                                   // The cast drops the fraction: at 2.7 the label shows two
                                   // characters of the new text and the old text from its third
                                   // on. Going from "3/12" to "4/12", it reads "4/12" as soon as
                                   // one character is typed.
                                   const size_t count = std::min(after.size(), static_cast<size_t>(typed));
                                   const std::string rest = before.size() > count ? before.substr(count) : "";
                                   label->SetText(after.substr(0, count) + rest);
                               },
                               length, fillTime * 5)
                .SetTarget(completionText);
        }
    }
    else
    {
        if (fillImage)
            fillImage->SetFillAmount(0);
        if (completionText)
            completionText->SetText(after);
    }
    if (fillImage)
    {
        engine::ui::Image* image = fillImage;
        // The fill starts from the amount set above: for 5 of 10 it runs from 0.4 to 0.5 with
        // animateStep and from 0 to 0.5 without.
        engine::Tweens::To([image] { return image->fillAmount(); }, [image](float fill) { image->SetFillAmount(fill); },
                           ratio(value), fillTime)
            .SetTarget(fillImage);
        fillImage->SetColor(dinosaurRarity == Inventory::FossilRarity::SUPERB ? perfectFillColor : inProgressFillColor);
    }
    // The counter and the stars hang on the same comparison, so one takes the other's place at
    // completion, at once and not when the tweens end.
    if (counterGroup)
        counterGroup->SetActive(value != maxValue);
    // A rarity that is not in the map counts as zero stars, so a complete skeleton then shows
    // empty ones.
    const auto stars = Catalogue::DinossaurFossilManager::RarityToStars.find(dinosaurRarity);
    UpdateStars(value == maxValue, stars == Catalogue::DinossaurFossilManager::RarityToStars.end() ? 0 : stars->second);
}

void FilledProgressBar::UpdateStars(bool isVisible, int amount)
{
    for (size_t i = 0; i < starsImageGroup.size(); ++i)
    {
        auto* star = starsImageGroup[i];
        if (!star)
            continue;
        star->gameObject().SetActive(isVisible);
        // With an amount of 2 the first two images get the filled sprite and the rest the empty
        // one, even while they are hidden.
        star->SetSprite(static_cast<int>(i) < amount ? filledStarSprite : emptyStarSprite);
    }
}

// ---- UpgradeAlert ----

void UpgradeAlert::Awake()
{
    if (!image)
        image = gameObject().GetComponent<engine::ui::Image>();
}

void UpgradeAlert::OnEnable()
{
    subscription_ = CreditChangeSubscription(GameServices::GetService<CreditsService>(), this,
                                             [this](const std::string& name) { CheckAlert(name); });
    // The balance held at this moment is checked too, without waiting for a change.
    CheckAlert(CreditsNames::MC);
}

void UpgradeAlert::OnDisable()
{
    subscription_.Reset();
}

void UpgradeAlert::CheckAlert(const std::string& creditName)
{
    // Research is the one balance compared below, so a change of another credit skips the walk
    // over the dinosaurs.
    if (creditName != CreditsNames::MC)
        return;
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    auto pedestals = GameServices::GetService<Catalogue::IPedestalService>();
    auto credits = GameServices::GetService<CreditsService>();
    const auto revealed =
        manager ? manager->GetAllRevealedDinoConfigs() : std::vector<std::shared_ptr<Catalogue::DinossaurConfig>>{};
    if (revealed.empty() || !pedestals || !credits)
    {
        ToggleAlert(false);
        return;
    }
    const int32_t research = credits->GetCreditAmount(CreditsNames::MC);
    for (const auto& dino : revealed)
    {
        if (!dino)
            continue;
        const auto upgrades = dino->upgrades();
        // A negative level is treated as 0, which also keeps it usable as an index.
        const int level = std::max(0, pedestals->GetCurrentPedestalLevel(dino->id));
        // With four upgrades, levels 0 to 2 can light the alert and level 3 is the last. The size
        // is cast before the subtraction, so an empty list gives -1 and fails the test instead of
        // wrapping round. A cost of 50 needs 51 research.
        if (level < static_cast<int>(upgrades.size()) - 1 && upgrades[static_cast<size_t>(level)].cost < research)
        {
            ToggleAlert(true);
            return;
        }
    }
    ToggleAlert(false);
}

void UpgradeAlert::ToggleAlert(bool isOn)
{
    // Only the image is switched, not its object, so this behaviour stays enabled and keeps its
    // subscription.
    if (image)
        image->SetEnabled(isOn);
}

} // namespace Cretavale::Widgets
