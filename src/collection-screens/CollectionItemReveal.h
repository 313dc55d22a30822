#pragma once

#include "audio/AudioManager.h"
#include "collection/collections/CollectionConfigs.h"
#include "engine/assets/AssetReference.h"
#include "screens/Modal.h"

#include <functional>
#include <optional>
#include <string>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui

namespace Cretavale::CollectionScreens
{

// One collection item shown large (address "CollectionItemRevealPanel"; parameters: the collection's id, the
// item's id and whether it is a repeat). A repeat shows the research it is worth, paid once when the popup closes
// (placement "RepeatedCollectionItem").
class CollectionItemRevealModal final : public Modal
{
public:
    static constexpr const char* Address = "CollectionItemRevealPanel";
    static constexpr const char* RepeatedPlacement = "RepeatedCollectionItem";

    engine::ui::Image* itemImage = nullptr;
    engine::ui::Text* itemNameText = nullptr;
    engine::ui::CanvasGroup* itemNameCanvasGroup = nullptr;
    engine::GameObject* repeatedTextGroup = nullptr;
    engine::GameObject* repeatedCurrencyRewardGroup = nullptr;
    engine::ui::Text* repeatedCurrencyRewardText = nullptr;
    engine::ui::Text* collectButtonText = nullptr;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    // Runs the close callback, pays a repeat's reward (once, however often it is pressed) and closes.
    void ClosePopup() override;
    bool IsDuplicate() const { return isDuplicate_; }
    const std::optional<Collection::CreditAmountConfig>& RepeatedReward() const { return repeatedReward_; }

protected:
    void OnDestroy() override;

private:
    engine::AssetReference spriteRef_;
    std::optional<Collection::CreditAmountConfig> repeatedReward_;
    bool isDuplicate_ = false;
    bool closing_ = false;
};

// Opens the item's popup through the modal service; `closeCallback` runs as it closes.
void ShowCollectionItemRevealModal(const std::string& collectionId, const std::string& itemId, bool isDuplicate,
                                   std::function<void()> closeCallback);
void RegisterCollectionItemRevealModal();

} // namespace Cretavale::CollectionScreens
