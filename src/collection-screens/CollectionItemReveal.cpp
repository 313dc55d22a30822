/*
 * Opens, fills and builds the popup that shows one collection item. The show function passes the
 * ids and the repeat flag as positional parameters, which OpenModal unpacks to load the picture
 * and set the texts. For a repeat, OpenModal also stores the reward, and ClosePopup pays it out.
 * The registered template creates the widgets and hands them to the modal's fields, so OpenModal
 * has them to fill.
 */
#include "collection-screens/CollectionItemReveal.h"

#include "collection-screens/ScreenParts.h"
#include "collection/collections/CollectionService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/addressable-load-helper/AddressableHelperSprite.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"

#include <stdexcept>
#include <utility>

namespace Cretavale::CollectionScreens
{

using engine::GameObject;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;
using SpriteHelper = Utility::AddressableLoadHelper::AddressableHelperSprite;
using namespace PopupLook;

void ShowCollectionItemRevealModal(const std::string& collectionId, const std::string& itemId, bool isDuplicate,
                                   std::function<void()> closeCallback)
{
    // The order and exact types of the last list matter: OpenModal reads them by index as string,
    // string and bool. Without a modal service nothing opens and the close callback does not run.
    if (auto modals = GameServices::GetService<ModalService>())
        modals->LoadAndOpenModal<CollectionItemRevealModal>(CollectionItemRevealModal::Address, true,
                                                            std::move(closeCallback), nullptr, nullptr,
                                                            {collectionId, itemId, isDuplicate});
}

void CollectionItemRevealModal::OpenModal(const Parameters& parameters)
{
    // Cleared before anything can throw, so a failed opening leaves no reward from earlier for
    // ClosePopup to pay.
    repeatedReward_.reset();
    isDuplicate_ = false;
    try
    {
        // A missing parameter makes at() throw and a wrong type makes any_cast throw; both end in
        // the catch below, as does an unknown item.
        const auto& collectionId = std::any_cast<const std::string&>(parameters.at(0));
        const auto& itemId = std::any_cast<const std::string&>(parameters.at(1));
        isDuplicate_ = std::any_cast<bool>(parameters.at(2));
        auto service = GameServices::GetService<Collection::CollectionService>();
        auto collection = service ? service->GetCollection(collectionId) : nullptr;
        Collection::CollectionItemPtr item;
        if (!collection || !collection->TryGetItem(itemId, item) || !item)
            throw std::invalid_argument("no item " + itemId + " in collection " + collectionId);
        if (itemImage && item->Icon().RuntimeKeyIsValid())
        {
            auto reference = item->Icon();
            // The load can finish after the popup is destroyed, so the callback looks the modal up
            // through a handle instead of capturing this.
            engine::Handle<CollectionItemRevealModal> self(this);
            // Given back at once when the popup, or its picture, is gone or hidden by the time it arrives.
            spriteRef_ = SpriteHelper::LoadAtlasedSpriteToImageCallback(
                reference, itemImage,
                [self](const auto&)
                {
                    auto* modal = self.Get();
                    return !modal || !modal->itemImage || !modal->gameObject().activeInHierarchy() ||
                           !modal->itemImage->enabled();
                },
                nullptr, true);
        }
        if (itemNameText)
            SetLabelKey(*itemNameText, item->NameLocaleKey());
        // A repeat's name is drawn at half opacity.
        if (itemNameCanvasGroup)
            itemNameCanvasGroup->SetAlpha(isDuplicate_ ? 0.5f : 1.0f);
        SetShown(repeatedTextGroup, isDuplicate_);
        SetShown(repeatedCurrencyRewardGroup, isDuplicate_);
        if (isDuplicate_)
        {
            // The service needs no null check here: a collection was found above, which takes a
            // service. The reward is kept for ClosePopup, and its amount is what the player sees.
            repeatedReward_ = service->RepeatedObjectReward();
            if (repeatedCurrencyRewardText)
                repeatedCurrencyRewardText->SetText(std::to_string(repeatedReward_->Amount));
        }
        // A repeat has something to collect, so its button reads differently from that of a first
        // find.
        if (collectButtonText)
            SetLabelKey(*collectButtonText, isDuplicate_ ? TextKey("COLLECT") : TextKey("CollectionItemRevealOk"));
    }
    catch (const std::exception& error)
    {
        // Nothing to show and nothing owed: the popup says so by its empty look and closes as usual.
        engine::Log::Error(std::string("[CollectionItemRevealModal] Bad parameters: ") + error.what());
        SetShown(repeatedTextGroup, false);
        SetShown(repeatedCurrencyRewardGroup, false);
    }
    AudioManager::PlaySFX(openModalClip, 1);
}

void CollectionItemRevealModal::ClosePopup()
{
    // closing_ lets the first call through and turns later ones away, so neither the callback nor
    // the payment runs twice.
    if (closing_)
        return;
    closing_ = true;
    // The close callback runs before the credits are added, so it still sees the balance without
    // the reward.
    ConfirmCallback1();
    // Taken out first, so a second press on the way out pays nothing.
    if (auto reward = std::exchange(repeatedReward_, std::nullopt); reward && reward->Amount > 0)
        if (auto credits = GameServices::GetService<CreditsService>())
            credits->AddCredits(reward->CreditId, reward->Amount, RepeatedPlacement);
    Modal::ClosePopup();
}

void CollectionItemRevealModal::OnDestroy()
{
    // The reference is valid once OpenModal has begun a load; a popup without a picture has
    // nothing to give back.
    if (spriteRef_.IsValid())
        engine::Addressables::ReleaseAsset(spriteRef_);
}

void RegisterCollectionItemRevealModal()
{
    // The builder runs for a popup's creation, not at registration. It makes the widgets with
    // placeholder content, and OpenModal later fills in the item's own.
    engine::Prefabs::Register(
        CollectionItemRevealModal::Address,
        [](GameObject* parent)
        {
            auto* root = CreateRoot(parent, CollectionItemRevealModal::Address);
            auto& card = CreateCard(*root, {860, 1000});
            auto* modal = root->AddComponent<CollectionItemRevealModal>();
            LocalizedLabel(card, "Title", TextKey("CollectionItemRevealTitle"), 52, {780, 90}, {0, 420}, Clay);
            modal->itemImage = UiBuilder::CreateImage(card, "ItemImage", {420, 420}, engine::Color::White(), nullptr,
                                                      {0, 140});
            // The picture takes no taps, so it cannot block what lies beneath it.
            modal->itemImage->SetRaycastTarget(false);
            modal->itemNameText = CreateKeyLabel(card, "ItemName", 46, {780, 80}, {0, -120}, Ink);
            // The canvas group sits on the name's own object, so the fading of a repeat touches
            // the name and leaves the other texts alone.
            modal->itemNameCanvasGroup = modal->itemNameText->gameObject().AddComponent<engine::ui::CanvasGroup>();
            auto* repeated = LocalizedLabel(card, "RepeatedText", TextKey("CollectionItemRepeated"), 34, {780, 60},
                                            {0, -200}, Clay);
            // The repeat text and the reward row are separate objects because OpenModal shows or
            // hides each by itself.
            modal->repeatedTextGroup = &repeated->gameObject();
            auto* reward = UiBuilder::CreateRect(card, "RepeatedReward", {400, 70}, {0, -270});
            modal->repeatedCurrencyRewardGroup = &reward->gameObject();
            // The amount and the currency name are children of the reward row, so hiding the row
            // hides both. The "0" stands until OpenModal writes the real amount.
            modal->repeatedCurrencyRewardText =
                CreateLabel(reward->gameObject(), "Amount", "0", 44, {200, 70}, {-60, 0}, Moss);
            LocalizedLabel(reward->gameObject(), "Currency", TextKey("CollectionItemRepeatedCurrency"), 34,
                           {200, 70}, {90, 0}, Moss);
            // The caption starts empty because OpenModal picks it from the repeat flag. The press
            // goes through ClosePopup, the path that pays the reward.
            auto* collect = CreateButton(card, "CollectButton", "", Moss, [modal] { modal->ClosePopup(); },
                                         {400, 120}, {0, -400});
            modal->collectButtonText = ButtonLabel(*collect);
            modal->openModalClip = AudioManager::LoadClip("Audio/OpenModal");
            return root;
        });
}

} // namespace Cretavale::CollectionScreens
