/*
 * Builds the amber reward popup and fills it each time it opens. RegisterAmberRewardModal supplies
 * the builder that creates the texts, the two grids and the close button and stores them in the
 * modal's fields. ShowAmberRewardModal packs its arguments into the parameter list, and OpenModal
 * unpacks them by position, sorts the rewards and makes the cards anew. The order and exact types
 * of the parameters are therefore shared by those two functions and must change in both together.
 */
#include "digsite/expedition/amber/AmberRewardModal.h"

#include "back-key/BackKeyComponents.h"
#include "digsite/expedition/amber/AmberCollection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"

#include <algorithm>
#include <any>

namespace Cretavale::AmberSystem
{

using QuillGames::TolmarLocalization::TextKey;

namespace
{
constexpr const char* OpenModalClipPath = "Audio/OpenModal";
// Two cards of this width centred at -200 and 200 span -380 to -20 and 20 to 380, which fits the
// 800 wide grid with a gap of 40.
constexpr float CardWidth = 360;
constexpr float CardHeight = 300;

// Without a localization service, or without a text for the key, the key itself is shown, so a
// label is not left blank.
std::string Localized(const char* key)
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}

// any_cast matches the exact stored type and does not convert: a number stored as int64_t does not
// read as int32_t. The pointer form returns null instead of throwing, so a wrong type and a
// missing position both end in the fallback.
template <class T> T ParameterAs(const Modal::Parameters& parameters, size_t index, T fallback)
{
    if (index < parameters.size())
        if (const T* value = std::any_cast<T>(&parameters[index]))
            return *value;
    return fallback;
}

// Only two ranks exist, so the order within each comes from the stable sort: DNA, parts, currency
// becomes parts, DNA, currency.
int SortKey(const IAmberReward& reward)
{
    return reward.Kind() == AmberRewardKind::COSMETIC_PARTS ? 0 : 1;
}

void DestroyChildren(engine::GameObject* grid)
{
    if (!grid)
        return;
    for (engine::GameObject* child : grid->Children())
        engine::GameObject::Destroy(child);
}

// What a card says the player gets: the reward actually given.
std::string AmountText(const IAmberReward& given)
{
    if (const auto* dna = dynamic_cast<const AmberRewardDna*>(&given))
        return "+" + std::to_string(dna->Amount()) + " DNA";
    if (const auto* currency = dynamic_cast<const AmberRewardCurrency*>(&given))
        return "+" + std::to_string(currency->Amount()) + " " + currency->CurrencyId();
    // The number stands without a unit; the card's heading names the pose.
    if (const auto* parts = dynamic_cast<const AmberRewardCosmeticParts*>(&given))
        return "+" + std::to_string(parts->PartsToGive());
    return "";
}
} // namespace

std::vector<std::shared_ptr<IAmberReward>>
AmberRewardModal::SortForCards(std::vector<std::shared_ptr<IAmberReward>> rewards)
{
    // Nulls go first because the sort dereferences both sides, and OpenModal and AddCard later use
    // the rewards without a check.
    std::erase(rewards, nullptr);
    std::stable_sort(rewards.begin(), rewards.end(),
                     [](const auto& a, const auto& b) { return SortKey(*a) < SortKey(*b); });
    return rewards;
}

void AmberRewardModal::OpenModal(const Parameters& parameters)
{
    // A collection set beforehand is kept; the default has to be in place before the dinosaur name
    // and the card headings ask for texts.
    if (!collection)
        collection = std::make_shared<GameAmberCollection>();
    const auto dinoId = ParameterAs<int32_t>(parameters, 0, 0);
    auto rewards = SortForCards(ParameterAs<std::vector<std::shared_ptr<IAmberReward>>>(parameters, 1, {}));
    const auto expeditionId = ParameterAs<int32_t>(parameters, 2, 0);
    const auto accumulatedDna = ParameterAs<int32_t>(parameters, 3, 0);

    // The title takes the first reward after sorting, so a pose reward names it when there is one.
    // With no rewards, front() is not called and the title ends after the colon.
    if (titleText)
        titleText->SetText(Localized(TextKey("ProgressLocaleKey")) + ": " +
                           (rewards.empty() ? std::string() : rewards.front()->Name()));
    if (dinoNameText)
        dinoNameText->SetText(collection->DinoDisplayName(dinoId));

    // Cards from an earlier opening are removed first, otherwise the new ones would be added on
    // top of them.
    DestroyChildren(upperGrid);
    DestroyChildren(lowerGrid);
    // Rewards past the third get no card; this limits only what is shown and changes nothing about
    // what is given.
    const size_t shown = std::min(rewards.size(), MODAL_REWARDS_LIMIT);
    for (size_t i = 0; i < shown; ++i)
    {
        // Positions 0 and 1 go to the upper grid and position 2 to the lower, which is why the
        // lower grid is active only with more than two rewards.
        engine::GameObject* grid = i < 2 ? upperGrid : lowerGrid;
        if (grid)
            AddCard(*grid, *rewards[i], dinoId, expeditionId, accumulatedDna, i);
    }
    if (lowerGrid)
        lowerGrid->SetActive(rewards.size() > 2);
    AudioManager::PlaySFX(openModalClip, 1);
    ScreenStateController::Instance()->ChangeScreen(ScreenName);
}

void AmberRewardModal::AddCard(engine::GameObject& grid, const IAmberReward& reward, int32_t dinoId,
                               int32_t expeditionId, int32_t accumulatedDna, size_t index)
{
    using engine::ui::UiBuilder;
    // Two cards side by side in the upper grid, one centred in the lower.
    const float x = &grid == upperGrid ? (index == 0 ? -200.0f : 200.0f) : 0.0f;
    const bool cosmetic = reward.Kind() == AmberRewardKind::COSMETIC_PARTS;
    const char* name =
        cosmetic ? "CosmeticPartsCard" : (reward.Kind() == AmberRewardKind::DNA ? "ResearchCard" : "CurrencyCard");
    auto* card = UiBuilder::CreateImage(grid, name, {CardWidth, CardHeight},
                                        cosmetic ? PopupLook::Amber : PopupLook::Moss, nullptr, {x, 0});
    auto& root = card->gameObject();
    std::string heading;
    if (const auto* parts = dynamic_cast<const AmberRewardCosmeticParts*>(&reward))
        heading = collection->PoseDisplayName(dinoId, parts->ChosenPose());
    else
        heading = reward.Name();
    PopupLook::CreateLabel(root, "Heading", heading, 34, {CardWidth - 20, 80}, {0, 90}, PopupLook::Paper);
    // The heading comes from the reward as chosen, but the amount comes from RewardToApply. A pose
    // reward replaced by 20 DNA keeps the pose's name above "+20 DNA".
    PopupLook::CreateLabel(root, "Amount", AmountText(reward.RewardToApply()), 48, {CardWidth - 20, 90}, {0, 0},
                           PopupLook::Paper);
    std::string footer;
    // The conversion note takes precedence over the DNA total. Otherwise a DNA reward shows the
    // sum so far including itself: 120 accumulated and 30 given read "150 DNA".
    if (reward.ReplacedPartsWithOtherReward())
        footer = Localized(TextKey("AmberRewardConvertedLocaleKey"));
    else if (const auto* dna = dynamic_cast<const AmberRewardDna*>(&reward))
        footer = std::to_string(accumulatedDna + dna->Amount()) + " DNA";
    PopupLook::CreateLabel(root, "Footer", footer, 28, {CardWidth - 20, 60}, {0, -100}, PopupLook::Paper);
}

void AmberRewardModal::Close()
{
    ConfirmCallback1();
    ClosePopup();
}

void ShowAmberRewardModal(ModalService& modals, int32_t dinoId, std::shared_ptr<IAmberReward> reward,
                          int32_t originalExpeditionId, int32_t accumulatedDna, engine::GameObject* parent,
                          std::function<void()> closeCallback)
{
    // OpenModal looks for exactly this vector type, so even a single reward is wrapped. A null
    // reward is dropped there and gives a popup without cards.
    std::vector<std::shared_ptr<IAmberReward>> rewards{std::move(reward)};
    modals.LoadAndOpenModal<AmberRewardModal>(
        AmberRewardModal::Address, true, std::move(closeCallback), nullptr, parent,
        {std::any(dinoId), std::any(std::move(rewards)), std::any(originalExpeditionId), std::any(accumulatedDna)});
}

void RegisterAmberRewardModal()
{
    using namespace PopupLook;
    engine::Prefabs::Register(
        AmberRewardModal::Address,
        [](engine::GameObject* parent)
        {
            auto* root = CreateRoot(parent, AmberRewardModal::Address);
            auto& card = CreateCard(*root, {900, 1100});
            auto* modal = root->AddComponent<AmberRewardModal>();
            modal->openModalClip = AudioManager::LoadClip(OpenModalClipPath);
            modal->titleText = CreateLabel(card, "TitleText", "", 52, {820, 100}, {0, 450});
            modal->dinoNameText = CreateLabel(card, "DinoNameText", "", 40, {820, 80}, {0, 360});
            modal->upperGrid =
                &engine::ui::UiBuilder::CreateRect(card, "UpperGrid", {800, 320}, {0, 130})->gameObject();
            modal->lowerGrid =
                &engine::ui::UiBuilder::CreateRect(card, "LowerGrid", {800, 320}, {0, -210})->gameObject();
            // This text is looked up when the object is built, unlike the title, which is looked
            // up at each opening.
            auto* close = CreateButton(card, "CloseButton", Localized(TextKey("AmberRewardCloseLocaleKey")), Moss,
                                       [modal] { modal->Close(); }, {380, 120}, {0, -460});
            close->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
            root->SetActive(true);
            return root;
        });
}

} // namespace Cretavale::AmberSystem
