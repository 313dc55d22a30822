/*
 * Registers scene builders under their names, builds the loading screen's objects in code, and
 * prepares the process before its first scene. StartGame is the way in: it sets the data folder
 * and the migration settings, then registers scenes and popups, and loads the consent scene last,
 * since loading goes by registered name. The consent scene is given the loading screen's name as
 * its follower, and the loading screen runs the start and then loads the next scene. The scene
 * builders here create their tagged canvas first, because the feature calls after it attach to
 * that canvas.
 */
#include "shell/GameScenes.h"

#include "back-key/BackKeyComponents.h"
#include "bundles/ui/BundleUi.h"
#include "progression-screens/DailyQuestScreens.h"
#include "progression-screens/ProgressionTrack.h"
#include "collection-screens/CollectionScreens.h"
#include "collection-screens/Dinopedia.h"
#include "database/DataMigration.h"
#include "digsite/map/ExpeditionCanvas.h"
#include "digsite/expedition/amber/AmberRewardModal.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/build-setup/BuildSettings.h"
#include "framework/build-setup/PackageVersionAccess.h"
#include "lab-screens/BoxReveal.h"
#include "guided-tutorial/MuseumTutorial.h"
#include "lab-screens/LabPanel.h"
#include "lab-screens/LabScreenSeams.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "museum/safe/MuseumSafeModal.h"
#include "museum/visitors/VisitorOffersScreens.h"
#include "progression/cues/MuseumIdleCues.h"
#include "dlc/DlcDownloadModal.h"
#include "museum/scene/MuseumScene.h"
#include "widgets/navigation/Navigation.h"
#include "popups/BackKeyHomeExit.h"
#include "popups/GenericModals.h"
#include "prompts/legacy-consent/GDPRModal.h"
#include "prompts/review/RateUsModal.h"
#include "prompts/survey/SurveyHudButton.h"
#include "screens/SceneLoader.h"
#include "services/consent/CMP.h"
#include "services/consent/CMPInitialScene.h"
#include "settings/SettingsModal.h"
#include "digsite/test-site/MockDigsiteController.h"
#include "shell/DigsiteScene.h"
#include "shell/GameDataMigrations.h"
#include "shell/LoadScreen.h"
#include "widgets/store/Store.h"

#if CRETAVALE_DEV_BUILD
#include "qa-tools/start/QAToolsStart.h"
#endif

namespace Cretavale
{

using engine::Color;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;

namespace
{

constexpr const char* MainCanvasTag = "MainCanvas";

// Components run from 0 to 1, the last being opacity: Amber's red of 0.93 is about 237 on a 0 to
// 255 scale. Night and Ink back the two loading visuals, Amber fills the bar over BarBack, and
// Paper colours the text.
const Color Night{0.08f, 0.12f, 0.14f, 1};
const Color Amber{0.93f, 0.62f, 0.15f, 1};
const Color BarBack{0.18f, 0.14f, 0.10f, 1};
const Color Ink{0.12f, 0.09f, 0.06f, 1};
const Color Paper{0.96f, 0.93f, 0.86f, 1};

// Text is taken by value and moved on, so literals and built strings both work. The label is
// returned so that the caller can keep it for later updates or pass it to Localize.
engine::ui::Text* Label(engine::GameObject& parent, const char* name, std::string text, int fontSize, Vector2 size,
                        Vector2 position, Color color)
{
    auto* label = UiBuilder::CreateText(parent, name, std::move(text), fontSize, size, position);
    label->SetColor(color);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return label;
}

// The same tag goes on the main canvas of several scenes. The loading screen loads the next scene
// additively, so for a while two canvases can carry it: a lookup by tag alone may meet either.
engine::ui::Canvas* MainCanvas(engine::Scene& scene, const std::string& name)
{
    auto* canvas = UiBuilder::CreateCanvasIn(scene, name);
    canvas->gameObject().SetTag(MainCanvasTag);
    return canvas;
}

// Shows the text of `key` once the localization store speaks; the built-in English text until then.
void Localize(engine::ui::Text& label, const char* key)
{
    label.gameObject().AddComponent<QuillGames::TolmarLocalization::UI::TextLocalize>()->key = key;
}

// Builds one full loading visual and returns its root, so that ChooseLoadingScreen can switch
// title and subtitle together with a single SetActive. The title has no text key and stays the
// same in every language; the subtitle is localized.
engine::GameObject& Visual(engine::GameObject& parent, const char* name, Color background, const char* subtitle,
                           const char* subtitleKey)
{
    auto* panel = UiBuilder::CreatePanel(parent, name, background);
    Label(panel->gameObject(), "Title", "Cretavale", 120, {1000, 200}, {0, 350}, Paper);
    Localize(*Label(panel->gameObject(), "Subtitle", subtitle, 48, {1000, 100}, {0, 200}, Paper), subtitleKey);
    return panel->gameObject();
}

} // namespace

namespace
{
// The new-dinosaur popup of the lab's reveal shows the catalogue's card of the dinosaur, as one not yet complete.
class RevealDinopediaCard final : public LabScreens::IDinopediaCardView
{
public:
    void ShowDinopediaCard(engine::GameObject& holder, std::shared_ptr<Catalogue::DinossaurConfig> dino) override
    {
        // An earlier card is found by its object name, and other children of the holder are left
        // alone. Renaming the card's object would let old cards stay under the new one.
        for (auto* child : holder.Children())
            if (child->name() == "DinopediaCard")
                engine::GameObject::Destroy(child);
        bool completed = false;
        // If no card could be built, the holder simply stays without one and the dinosaur's config
        // is dropped.
        if (auto* card = CollectionScreens::BuildDinopediaCard(holder))
            card->Setup(std::move(dino), completed, true);
    }
};
} // namespace

// Builds the objects first and hands them to the LoadScreen component at the end. Nothing here
// waits or loads: the component's Start does that.
void BuildLoadScreenScene(engine::Scene& scene)
{
    auto* canvas = MainCanvas(scene, "LoadScreenCanvas");
    auto& root = canvas->gameObject();

    // Both visuals are built each time; the component's Awake gives them opposite active states,
    // so exactly one of them shows.
    auto* choose = root.AddComponent<ChooseLoadingScreen>();
    choose->firstLoadingScreenObject =
        &Visual(root, "FirstLoadingScreen", Night, "Digging up the past", TextKey("LoadScreenFirstSubtitle"));
    choose->regularLoadingScreenObject =
        &Visual(root, "RegularLoadingScreen", Ink, "Loading", TextKey("LoadScreenSubtitle"));

    // The bar is 20 units smaller than its background in both directions, which leaves a rim of 10
    // units on each side when centred.
    auto* barBack = UiBuilder::CreateImage(root, "LoadBarBackground", {840, 56}, BarBack, nullptr, {0, -600});
    auto* bar = UiBuilder::CreateImage(barBack->gameObject(), "LoadBar", {820, 36}, Amber);
    // The Filled type is what makes the fill amount cut the image from the left. LoadScreen
    // divides its percentage by 100 for it: 45 percent becomes a fill of 0.45.
    bar->SetType(engine::ui::Image::Type::Filled);
    bar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(static_cast<int>(engine::ui::Image::OriginHorizontal::Left));
    bar->SetFillAmount(0);

    auto* progress = Label(root, "ProgressText", "0%", 44, {400, 80}, {0, -680}, Paper);
    // Version and user id start empty because LoadScreen fills them: the version in Start, the
    // user id once the awaited request returns, which may be later or not at all.
    auto* version = Label(root, "VersionText", "", 30, {300, 60}, {-360, -900}, Paper);
    auto* userId = Label(root, "UserIdText", "", 26, {700, 60}, {160, -900}, Paper);

    auto* errorPanel = UiBuilder::CreatePanel(root, "ErrorPanel", {0.05f, 0.02f, 0.02f, 0.92f});
    Localize(
        *Label(errorPanel->gameObject(), "ErrorTitle", "The game could not start", 56, {960, 120}, {0, 560}, Paper),
        TextKey("StartErrorTitle"));
    // No text key is set here, unlike the title above: the message depends on which step failed,
    // so ShowStartFailure picks the text and adds the localizing component itself.
    auto* errorText = UiBuilder::CreateText(errorPanel->gameObject(), "ErrorText", "", 40, {960, 600}, {0, 200});
    errorText->SetColor(Paper);
    auto* quit = UiBuilder::CreateButton(errorPanel->gameObject(), "QuitButton", "Quit",
                                         [] { engine::Application::Quit(); }, {400, 120}, {0, -300});
    if (auto* quitLabel = quit->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        Localize(*quitLabel, TextKey("StartErrorQuit"));
    // Stays hidden until ShowStartFailure activates it, which is why the panel's object is handed
    // to LoadScreen below along with its text.
    errorPanel->gameObject().SetActive(false);

    auto* screen = root.AddComponent<LoadScreen>();
    screen->loadBar = bar;
    screen->progressText = progress;
    screen->versionText = version;
    screen->userIdText = userId;
    screen->errorPanel = &errorPanel->gameObject();
    screen->errorText = errorText;
}

// Only stores the builders; each lambda runs when its scene is loaded, and so may use services
// that do not exist yet at this point.
void RegisterGameScenes(engine::SceneManager& scenes)
{
    scenes.Register(QuillGames::CMP::InitialSceneName, [](engine::Scene& scene)
                    { QuillGames::CMP::BuildInitialScene(scene, SceneLoader::LoadScreenScene); });
    scenes.Register(SceneLoader::LoadScreenScene, &BuildLoadScreenScene, 1);
#if CRETAVALE_DEV_BUILD
    // The development dig with a visit of its own values (QA opens it; nothing in the game does).
    scenes.Register(Digsite::MockDigsiteController::SceneName,
                    [](engine::Scene& scene)
                    {
                        auto* canvas = MainCanvas(scene, "DigsiteCanvas");
                        BuildDigsiteTestWorld(scene, canvas->gameObject());
                    });
#endif
    // The skeleton viewer and the collection's popups.
    CollectionScreens::RegisterCollectionScreens(scenes);
    // The dig: its world from the visit and its screen; the canvas gives popups their place.
    scenes.Register("Digsite",
                    [](engine::Scene& scene)
                    {
                        auto* canvas = MainCanvas(scene, "DigsiteCanvas");
                        BuildDigsiteWorld(scene, canvas->gameObject());
                    });
    // The home screen: the museum's floor with its objects; the back key there asks whether to leave the game.
    scenes.Register("Museum",
                    [](engine::Scene& scene)
                    {
                        auto* canvas = MainCanvas(scene, "MuseumCanvas");
                        Museum::MuseumController* museum = Museum::BuildMuseumWorld(scene, canvas->gameObject());
                        canvas->gameObject().AddComponent<BackKey::BackKeyHomeExit>();
                        // The currency labels and the navigation bar: hidden in first person, the bar also
                        // in edit mode.
                        auto shell = Widgets::AddMuseumShell(canvas->gameObject());
                        // Everything tied to the navigation bar is skipped when the shell has
                        // none, so each later use of the bar checks it again or passes it on as a
                        // pointer.
                        if (shell.bar)
                            Museum::AttachMuseumShell(*museum, shell.bar->gameObject().parent(), &shell.bar->gameObject());
                        CollectionScreens::AddCollectionScreens(shell, canvas->gameObject());
                        // The lab's tab and the room its boxes are revealed in.
                        LabScreens::LabPanel* lab = nullptr;
                        // The path exists only after AddMuseumShell has run. Without the screens
                        // object or the bar, the lab tab and the expedition map are left out and
                        // lab stays null, which is what the tutorial below then receives.
                        if (auto* screens = canvas->gameObject().Find("MuseumShell/Screens"); screens && shell.bar)
                        {
                            lab = LabScreens::AddLabScreen(*shell.bar, *screens);
                            // The expedition map on the bar's map tab: its cards enter a dig.
                            Expedition::AddExpeditionMapScreen(*shell.bar, *screens);
                        }
                        // The reveal room gets a scene object of its own, apart from the canvas,
                        // which is passed in separately.
                        LabScreens::BuildRevealRoom(*engine::GameObject::CreateIn(scene, "Lab"), canvas->gameObject());
                        // What the museum half of the guided tutorial points at.
                        GuidedTutorial::AddMuseumTutorialModel(*engine::GameObject::CreateIn(scene, "Tutorial"),
                                                               *museum, shell.bar, lab);
                        // This runs on every build of the Museum scene. The view has no fields, so
                        // a new instance carries over nothing and loses nothing.
                        ServiceLocator::GameServices::RegisterService<LabScreens::IDinopediaCardView>(
                            std::make_shared<RevealDinopediaCard>());
                        AddSurveyHud(canvas->gameObject());
                        Bundles::AddBundlesHud(canvas->gameObject());
                        // The level button and the daily quests on the museum's own tab.
                        if (auto* museumScreen = canvas->gameObject().Find("MuseumShell/Screens/MuseumScreen"))
                        {
                            ProgressionTrack::AddLevelHud(*museumScreen);
                            DailyQuest::AddDailyQuestHud(*museumScreen);
                        }
                        // The idle hints on the lab's tab, the decoration shop's button and the safe.
                        Cues::PlaceMuseumIdleCues(canvas->gameObject());
                    });
    BackKey::RegisterQuitGameScene(scenes);
}

void StartGame(engine::Engine& engine)
{
    // Set before anything else here, so that the steps below already find the data folder in the
    // build settings.
    const auto dataFolder = engine::Application::persistentDataPath();
    QuillGames::BuildSetuper::Runtime::BuildSettings::SetDataFolder(dataFolder.string());

    // This is a working copy of the defaults: the changes below count only once SetDefaultSettings
    // hands it back.
    auto settings = QuillGames::Database::DataMigration::DefaultSettings();
    settings.applicationVersion = engine::Application::version();
    // Cleared first so that the list holds just the packages read from the resources. If they
    // cannot be loaded, the list stays empty and the launch goes on.
    settings.packageVersions.clear();
    if (auto packages = QuillGames::BuildSetuper::Runtime::PackageVersionAccess::LoadFromResources())
        for (const auto& package : *packages)
            settings.packageVersions.push_back({package.PackageName, package.PackageVersion});
    settings.migrations = QuillGames::Database::MigrationsOf(GameDataMigrations());
    QuillGames::Database::DataMigration::SetDefaultSettings(std::move(settings));

    RegisterGameScenes(engine.Scenes());
    RegisterGenericPopupTemplates();
    // Takes the scene that is kept across scene loads, so what it places there outlives a change
    // from the loading screen to the Museum.
    RegisterSettingsModal(engine.Scenes().DontDestroyOnLoadScene());
    RegisterGDPRModal();
    RegisterRateUsModal();
    Bundles::RegisterBundleModal();
    ProgressionTrack::RegisterProgressionTrackModal();
    Widgets::RegisterCurrencyPurchaseModal();
    AmberSystem::RegisterAmberRewardModal();
    Museum::RegisterMuseumSafeModal();
    Museum::RegisterVisitorOfferModals();
    Expedition::RegisterDlcDownloadModalTemplate();
#if CRETAVALE_DEV_BUILD
    RegisterQATools(engine.Scenes().DontDestroyOnLoadScene());
#endif
    // The consent update is asked for before the first scene, which holds the loading screen until it is settled.
    QuillGames::CMP::CMP::StartAtProgramLoad(engine.Scenes());
    // Must stay last: the scene's name has to be registered, and the popups and migration settings
    // above should be in place before any scene code runs.
    engine.Scenes().LoadScene(QuillGames::CMP::InitialSceneName);
}

} // namespace Cretavale
