/*
 * Attaches the collection features to a museum screen that is already built and registers their
 * popups and scene. The museum shell's bar holds parallel arrays of screens and tabs indexed by
 * panel type; the code reads the museum entry to find where to build and fills the research entry
 * with the new screen. The widgets it adds are handed back as pointers, left null where their
 * place in the shell was missing.
 */
#include "collection-screens/CollectionScreens.h"

#include "collection-screens/CollectionItemReveal.h"
#include "collection-screens/CollectionsMenu.h"
#include "collection-screens/CosmeticsScreens.h"
#include "collection-screens/Dinopedia.h"
#include "collection-screens/ResearchScreens.h"
#include "collection-screens/ScreenParts.h"
#include "collection-screens/SkeletonVisualizer.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "museum/grid/MuseumSeams.h"
#include "widgets/GenericWidgets.h"
#include "widgets/navigation/Navigation.h"
#include "widgets/store/Store.h"

namespace Cretavale::CollectionScreens
{

namespace
{
// A dinosaur tapped in the museum opens its information panel.
class DinoDetailsInMuseum final : public Museum::IMuseumDinoDetails
{
public:
    void OpenDinoInfo(const std::string& dinoName, engine::Vector3) override
    {
        auto fossils = Catalogue::DinossaurFossilManager::Instance();
        // Taps bring a name while the panel opens by id, so the name is looked up first. A missing
        // manager and an unknown name end alike, in a warning and no panel.
        auto dino = fossils ? fossils->GetDino(std::string_view(dinoName)) : nullptr;
        if (!dino)
        {
            engine::Log::Warning("[DinossaurInformationPanel] No dinosaur \"" + dinoName + "\" to show", "collection");
            return;
        }
        ShowDinossaurInformationPanel(dino->id);
    }
};
} // namespace

CollectionScreensOnMuseum AddCollectionScreens(Widgets::MuseumShell& shell, engine::GameObject& canvas)
{
    // Registered before the bar is checked, so tapped dinosaurs open their panel even in a shell
    // without a bar.
    ServiceLocator::GameServices::RegisterService<Museum::IMuseumDinoDetails>(std::make_shared<DinoDetailsInMuseum>());
    CollectionScreensOnMuseum added;
    auto* bar = shell.bar;
    // Without a bar there is nowhere to attach the rest, and the reward room is skipped as well.
    if (!bar)
        return added;
    const auto museum = static_cast<size_t>(Widgets::PanelType::MUSEUM);
    const auto research = static_cast<size_t>(Widgets::PanelType::RESEARCH);
    if (auto* museumScreen = bar->screens[museum])
        added.collectionsButton = AddCollectionsButton(*museumScreen);
    // The research screen becomes a sibling of the museum's screen, under the same parent, and
    // then takes the bar's research slot.
    if (auto* screens = bar->screens[museum] ? bar->screens[museum]->parent() : nullptr)
    {
        added.research = BuildDnaResearchScreen(*screens, {1080, 1640});
        bar->screens[research] = &added.research->gameObject();
    }
    if (auto* tab = bar->toggles[research])
    {
        auto* button = tab->gameObject().AddComponent<DnaResearchNavBarButton>();
        button->toggle = tab;
        button->interactivity = tab->gameObject().GetComponent<Widgets::ButtonInteractivityToggle>();
        // The tab's lock picture is found by its object name, so renaming "Locked" in the tab's
        // template would leave lockObject unset.
        for (auto* child : tab->gameObject().Children())
            if (child->name() == "Locked")
                button->lockObject = child;
        // Refreshed after the toggle, interactivity and lock object are set, since AddComponent
        // came before them.
        button->Refresh();
        // The research badge shares the spot of the bar's pedestal-upgrade dot: one red dot while either has
        // something to buy or research has just opened.
        auto* dot = engine::ui::UiBuilder::CreateImage(tab->gameObject(), "ResearchAlert", {36, 36}, AlertRed,
                                                       nullptr, {80, 55});
        dot->SetRaycastTarget(false); // the tab takes the tap
        auto* alert = dot->gameObject().AddComponent<DnaResearchAlert>();
        alert->image = dot;
        added.researchAlert = alert;
        // Opening the research is seeing it: the unlock flag goes.
        engine::Handle<DnaResearchAlert> seen(alert);
        // The listener is told of the tab going off as well as on; just the switch to on clears
        // the unlock flag. The handle covers a badge destroyed before the tab.
        tab->onValueChanged.AddListener(alert,
                                        [seen](bool on)
                                        {
                                            if (auto* badge = seen.Get(); badge && on)
                                                badge->DisableUnlockAlert();
                                        });
    }
    added.rewardFlow = AddCollectionRewardRoom(canvas);
    return added;
}

void RegisterCollectionScreens(engine::SceneManager& scenes)
{
    RegisterCollectionsMenu();
    RegisterCollectionItemRevealModal();
    RegisterDnaResearchConfirmationModal();
    RegisterDinossaurInformationPanel();
    RegisterUpgradeAcquisitionResultsModal();
    scenes.Register(SkeletonVisualizationScene, &BuildSkeletonVisualizationScene);
}

} // namespace Cretavale::CollectionScreens
