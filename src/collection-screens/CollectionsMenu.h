#pragma once

#include "collection/collections/Collection.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/core/Event.h"
#include "screens/Modal.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui
namespace Cretavale::Inventory
{
class CollectionItemData;
}
namespace Cretavale::Collection
{
class CollectionSave;
class CollectionService;
} // namespace Cretavale::Collection

namespace Cretavale::CollectionScreens
{

class CollectionCompletionRewardHolder;
class DinopediaPanel;

// Where the collections menu's badges come from.
struct CollectionsAlertsChecker
{
    // A catalogue card's "new" badge is on (the preference "Dinopedia" + name is 1) for some dinosaur.
    static bool HasDinoCardAlerts();
    // A revealed collection item not looked at yet, else a completion reward not taken.
    static bool HasCollectionItemAlerts();
};

// The museum screen's button to the collections menu: hidden until the tutorial's first dinosaur is done; its badge
// shows while either tab has something new. A museum reached back from the skeleton viewer opens the menu again.
class CollectionsModalButton final : public engine::Behaviour
{
public:
    engine::GameObject* alertGroup = nullptr;
    engine::ui::Button* button = nullptr;

    void CheckAndShowAlerts();
    // The menu always opens on its dinosaurs tab.
    void OpenModal(bool openInCollectionsTab = false);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Subscription firstDino_;
    engine::Subscription newItem_;
    engine::Subscription newDino_;
};

// One collection in the list: locked until an item of it is found, else its count, bar, name and badge; or the
// "coming soon" card at the end.
class CollectionCard final : public engine::Behaviour
{
public:
    engine::Event<const std::string&> OnCardSelected;
    engine::GameObject* collectionRootGroup = nullptr;
    engine::GameObject* alert = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* collectionImage = nullptr;
    engine::ui::Text* collectionNameText = nullptr;
    engine::GameObject* collectedItemsCountGroup = nullptr;
    engine::ui::Text* progressionText = nullptr;
    engine::ui::Image* progressBar = nullptr;
    engine::GameObject* lockedShaderGroup = nullptr;
    engine::GameObject* lockedFooter = nullptr;
    engine::GameObject* padlockIcon = nullptr;
    engine::GameObject* comingSoonRootGroup = nullptr;

    void Init(std::shared_ptr<Collection::Collection> collection, bool overrideUnlock);
    void SetComingSoon();
    bool IsLocked() const { return locked_; }
    const std::shared_ptr<Collection::Collection>& GetCollection() const { return collection_; }

private:
    std::shared_ptr<Collection::Collection> collection_;
    bool locked_ = false;
};

// The collections, one card each in the service's order, then the coming-soon card; rebuilt each time it shows.
class CollectionsListScreen final : public engine::Behaviour
{
public:
    engine::Event<const std::string&> OnCollectionSelected;
    engine::ui::RectTransform* cardsRootTransform = nullptr;
    std::function<CollectionCard*(engine::GameObject& parent)> collectionCardPrefab;
    std::vector<CollectionCard*> cards;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Subscription> selections_;
};

// An item of a collection: found (its icon and name, the badge the first time it is seen) or not found yet (where
// to find it). Pressing a found card before its icon has arrived shows it once the icon is in.
class CollectionItemCard final : public engine::Behaviour
{
public:
    engine::Event<std::shared_ptr<engine::ui::Sprite>, const std::string&> OnCardPressed;
    engine::GameObject* alertGroup = nullptr;
    engine::ui::Button* cardButton = nullptr;
    engine::ui::Image* itemIconImage = nullptr;
    engine::GameObject* lockedTextGroup = nullptr;
    engine::ui::Text* itemNameText = nullptr;
    engine::ui::Text* digsiteHintText = nullptr;
    engine::GameObject* padlockIcon = nullptr;
    engine::GameObject* expeditionIcon = nullptr;
    bool queuedToShow = false;

    void Init(Collection::CollectionItemPtr item, std::shared_ptr<Inventory::CollectionItemData> record);
    void OnCardButtonPressed();
    void OnSpriteLoaded(std::shared_ptr<engine::ui::Sprite> sprite);
    bool IconLoading() const { return iconLoading_; }
    const std::string& NameKey() const { return nameKey_; }

protected:
    void OnDestroy() override;

private:
    Collection::CollectionItemPtr item_;
    std::string nameKey_;
    engine::Addressables::Handle<engine::ui::Sprite> iconHandle_;
    bool iconLoading_ = false;
    bool iconLoaded_ = false;
};

// The overlay that shows one found item large.
class CollectionItemDisplay final : public engine::Behaviour
{
public:
    engine::ui::Image* itemIconImage = nullptr;
    engine::ui::Text* itemNameText = nullptr;

    void Show(std::shared_ptr<engine::ui::Sprite> sprite, const std::string& nameKey);
};

// The items of one collection with its progress and its completion reward.
class CollectionItemsListScreen final : public engine::Behaviour
{
public:
    engine::Event<> OnCollectionExit;
    std::function<CollectionItemCard*(engine::GameObject& parent)> cardPrefab;
    engine::ui::RectTransform* cardsRoot = nullptr;
    engine::ui::Button* backButton = nullptr;
    CollectionItemDisplay* itemDisplayOverlay = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* progressText = nullptr;
    CollectionCompletionRewardHolder* completionRewardHolder = nullptr;
    std::vector<CollectionItemCard*> cards;

    void Init(const std::string& collectionId);
    void OnBackButtonPressed();

private:
    std::vector<engine::Subscription> presses_;
};

// The collections menu (address "CollectionsPanel"): the dinosaur catalogue tab and the collection-items tab.
class CollectionsMenuModal final : public Modal
{
public:
    static constexpr const char* Address = "CollectionsPanel";
    static constexpr const char* ScreenName = "CollectionsMenu";

    CollectionsListScreen* collectionsListScreen = nullptr;
    CollectionItemsListScreen* collectionItemsListScreen = nullptr;
    engine::GameObject* collectionsRoot = nullptr;
    engine::GameObject* dinosaursScreen = nullptr;
    engine::GameObject* collectionItemsScreen = nullptr;
    engine::GameObject* collectionItemsScreenButton = nullptr;
    engine::GameObject* dinoScreenButtonAlert = nullptr;
    engine::GameObject* collectionItemsScreenButtonAlert = nullptr;

    void OpenModal(const Parameters& parameters) override;
    void ClosePopup() override;
    void ShowDinosaursTab();
    void ShowCollectionItemsTab();
    void OnCollectionSelected(const std::string& collectionId);
    void OnCollectionExit();

private:
    engine::Subscription selected_;
    engine::Subscription exit_;
};

// What the collect button needs of the museum: whether the decoration fits (else the museum shows why), and the
// flow that shows the reward, lets the player place it and records it.
class ICollectionRewardMuseum
{
public:
    virtual ~ICollectionRewardMuseum() = default;
    virtual bool CanPlaceObjectInMuseum(const std::string& itemId) = 0;
    virtual void StartRewardFlow(std::shared_ptr<Collection::Collection> collection) = 0;
};

// The completion reward under a collection's items: its currencies while incomplete, the collect button once
// complete, the collected mark once taken.
class CollectionCompletionRewardHolder final : public engine::Behaviour
{
public:
    struct CurrencyRow
    {
        std::string currency;
        engine::GameObject* group = nullptr;
        engine::ui::Text* amountText = nullptr;
    };

    std::vector<CurrencyRow> currencyRows; // "XP", "SOFT", "HARD", "RESEARCH"
    engine::GameObject* collectedCollectionGroup = nullptr;
    engine::GameObject* rewardsRootGroup = nullptr;
    engine::ui::Image* decorationRewardImage = nullptr;
    engine::GameObject* decorationRewardRootGroup = nullptr;
    engine::ui::Button* collectRewardButton = nullptr;
    CollectionsMenuModal* collectionMenuModal = nullptr;

    void Init(std::shared_ptr<Collection::Collection> collection);
    void OnCollectButtonPressed();

protected:
    void OnDisable() override;

private:
    std::shared_ptr<Collection::Collection> collection_;
    uint64_t collectListener_ = 0;
};

// The museum's side of a completion reward: the room shows the decoration; once the player has placed an object
// the currencies are added and the reward is recorded, once. Until then nothing is recorded, so a run that ends
// early offers the reward again.
class CollectionRewardFlowHandler final : public engine::Behaviour, public ICollectionRewardMuseum
{
public:
    engine::GameObject* collectionRewardRoom = nullptr; // shows the decoration; its button calls OnRoomClosed
    engine::ui::Text* decorationNameText = nullptr;

    bool CanPlaceObjectInMuseum(const std::string& itemId) override;
    void StartRewardFlow(std::shared_ptr<Collection::Collection> collection) override;
    void OnRoomClosed();
    void OnObjectPlaced();
    const std::shared_ptr<Collection::Collection>& CollectionBeingRewarded() const { return collectionBeingRewarded_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Collection::Collection> collectionBeingRewarded_;
    engine::Subscription placed_;
    bool placing_ = false;
};

// Opens the menu through the modal service; `onClose` runs as its main callback.
void ShowCollectionItemsMenuModal(std::function<void()> onClose);
// Registers the menu's template under its address.
void RegisterCollectionsMenu();
// The collections button and the reward room on the museum's screen.
CollectionsModalButton* AddCollectionsButton(engine::GameObject& museumScreen);
CollectionRewardFlowHandler* AddCollectionRewardRoom(engine::GameObject& canvas);

} // namespace Cretavale::CollectionScreens
