#pragma once

namespace engine
{
class GameObject;
class SceneManager;
} // namespace engine
namespace Cretavale::Widgets
{
struct MuseumShell;
}

namespace Cretavale::CollectionScreens
{

class CollectionRewardFlowHandler;
class CollectionsModalButton;
class DnaResearchAlert;
class DnaResearchPanel;

// What the collection puts on the Museum's screen.
struct CollectionScreensOnMuseum
{
    CollectionsModalButton* collectionsButton = nullptr;
    DnaResearchPanel* research = nullptr;
    DnaResearchAlert* researchAlert = nullptr; // on the research tab
    CollectionRewardFlowHandler* rewardFlow = nullptr;
};

// The collections button on the museum tab, the research tab's screen (unlocked with DNA research) and the room
// of a collection's reward, on the shell the Museum scene built; and the dinosaur information panel that a tap on a
// placed dinosaur opens (registered as Museum::IMuseumDinoDetails).
CollectionScreensOnMuseum AddCollectionScreens(Widgets::MuseumShell& shell, engine::GameObject& canvas);
// The popups' templates and the skeleton viewer's scene.
void RegisterCollectionScreens(engine::SceneManager& scenes);

} // namespace Cretavale::CollectionScreens
