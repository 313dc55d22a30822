#pragma once

#include "collection/catalogue/MuseumHooks.h"
#include "framework/Singleton.h"

#include <string>
#include <vector>

namespace Cretavale
{
struct MuseumInventorySaveData;
}

namespace Cretavale::Museum
{

class IDecorationItemModel;

// The museum scene's view of the stash ("MuseumInventorySave.data"): configuration ids, one per stored object,
// repeats allowed. Every change rewrites the file at once and keeps the stash alert preference
// "UINotificationFossilInInventoryButton" (1 while a dinosaur lies in the stash) up to date. While the scene is
// loaded it is the fossil manager's museum stash (Catalogue::IMuseumInventory).
class MuseumInventoryManager final : public QuillGames::SceneSingleton<MuseumInventoryManager>,
                                     public Catalogue::IMuseumInventory
{
public:
    static constexpr const char* AlertKey = "UINotificationFossilInInventoryButton";

    void AddToInventory(const std::string& objectId) override;
    void RemoveFromInventory(const std::string& objectId);
    std::vector<std::string> GetFossilItemsIdList();
    std::vector<std::string> GetDecorationItemsIdList();
    std::vector<std::string> GetAllItemsIdList();
    bool IsObjectAtTheInventory(const std::string& objectId);
    bool HasFossilsInInventory();
    void UpdateInventoryAlert();
    void LoadInventory();

    // Whether an id names a decoration: the decoration catalogue when it is there, else the object catalogue.
    static bool IsDecoration(const std::string& objectId);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    MuseumInventorySaveData* museumInventorySaveData = nullptr;
    bool isLoaded = false;
};

} // namespace Cretavale::Museum
