#include "ScreenOpener.h"

#if CRETAVALE_DEV_BUILD

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/GameServices.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/tutorial/TutorialService.h"
#include "screens/SceneLoader.h"
#include "shell/GameInitialization.h"

#include <algorithm>
#include <utility>

namespace Cretavale::DevStart
{
namespace
{
constexpr std::string_view ShellPath = "MuseumCanvas/MuseumShell/";
// Frames between the Museum being ready and the tap: the bar's "Show" animation and the first label rolls end.
constexpr int SettleFrames = 30;

// The path of the widget that opens a screen.
std::string ButtonOf(std::string_view screen)
{
    std::string shell(ShellPath);
    if (screen == "settings")
        return "MuseumCanvas/ExhibitionUI/SettingsButton";
    if (screen == "museum")
        return shell + "NavigationBar/MuseumTab";
    if (screen == "map")
        return shell + "NavigationBar/ExpeditionTab";
    if (screen == "lab")
        return shell + "NavigationBar/LabTab";
    if (screen == "shop")
        return shell + "NavigationBar/StoreTab";
    if (screen == "collection")
        return shell + "Screens/MuseumScreen/CollectionsButton";
    if (screen == "quests")
        return shell + "Screens/MuseumScreen/DailyQuestHud/DailyQuestButton";
    if (screen == "progression")
        return shell + "Screens/MuseumScreen/LevelHud/LevelButton";
    return {};
}

// Waits for the Museum, lets it settle, then taps the screen's button as the player would: a press and release
// at the button's centre, a frame apart.
class ScreenOpener final : public engine::Behaviour
{
public:
    std::string screen;

protected:
    void Update() override
    {
        switch (stage_)
        {
        case Stage::WaitForMuseum:
        {
            auto* active = engine::Engine::Current().Scenes().GetActiveScene();
            if (GameInitialization::Initialized().IsCompleted() && !SceneLoader::IsLoadingScene() && active &&
                active->name() == "Museum" && ++frames_ >= SettleFrames)
                Press();
            break;
        }
        case Stage::Release:
            engine::ui::EventSystem::Current().PointerUp(0, point_);
            stage_ = Stage::Done;
            break;
        case Stage::Done:
            break;
        }
    }

private:
    enum class Stage
    {
        WaitForMuseum,
        Release,
        Done
    };

    void Press()
    {
        stage_ = Stage::Done;
        const std::string path = ButtonOf(screen);
        auto* button = engine::ui::UiQuery::Find(path);
        if (!button)
        {
            engine::Log::Error("[OpenScreen] No button " + path + " for the screen \"" + screen + "\"");
            return;
        }
        if (!button->activeInHierarchy())
        {
            // A button the player has not reached yet (the collections come with the first complete dinosaur).
            engine::Log::Info("[OpenScreen] " + path + " is hidden for this player; shown to be pressed");
            button->SetActive(true);
        }
        auto rect = button->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        point_ = {rect.x + rect.width / 2, rect.y + rect.height / 2};
        engine::ui::EventSystem::Current().PointerDown(0, point_);
        stage_ = Stage::Release;
        engine::Log::Info("[OpenScreen] Pressed " + path);
    }

    Stage stage_ = Stage::WaitForMuseum;
    int frames_ = 0;
    engine::Vector2 point_{};
};

// Before the tutorial's controller reads it: the guided tutorial is over, as for a returning player. Before the
// quests are made: the player stands at the level they open, so every screen of the Museum is there.
void PrepareThePlayer(const BootRow& row)
{
    if (row.what == "tutorial finger and controller")
    {
        auto tutorial = ServiceLocator::GameServices::GetService<Tutorial::TutorialService>();
        if (tutorial && !tutorial->HasFinishedInitialGuidedOnboarding())
            tutorial->EndTutorial();
    }
    else if (row.what == "quests")
    {
        auto levels = ServiceLocator::GameServices::GetService<ProgressionTrack::LevelInfosService>();
        auto* experience = ProgressionTrack::ExperienceManager::Instance();
        if (!levels || !experience)
            return;
        const int target = levels->GetFeatureUnlockLevel("Quests");
        while (experience->GetCurrentLevel() < target && !experience->IsOnMaxLevel())
            experience->AddXp(levels->GetTotalXpForNextLevel(experience->GetCurrentLevel()));
    }
}
} // namespace

const std::vector<std::string>& OpenableScreens()
{
    static const std::vector<std::string> names = {"museum", "map",         "lab",     "collection",
                                                   "shop",   "progression", "quests", "settings"};
    return names;
}

bool IsOpenableScreen(std::string_view name)
{
    const auto& names = OpenableScreens();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void OpenScreenAfterStart(std::string screen)
{
    GameInitialization::Configure({{}, &PrepareThePlayer});
    auto* holder = engine::GameObject::CreateIn(engine::Engine::Current().Scenes().DontDestroyOnLoadScene(),
                                                "OpenScreen");
    holder->AddComponentWithInit<ScreenOpener>([&screen](ScreenOpener& opener) { opener.screen = std::move(screen); });
}

} // namespace Cretavale::DevStart

#endif
