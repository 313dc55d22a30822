#pragma once

#include "tests/digsite/DigsiteTestSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "ads/button/RewardedAdButton.h"
#include "camera/CameraController.h"
#include "collection/inventory/InventoryService.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/EnergyManager.h"
#include "digsite/screen/DigsiteCanvas.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "screens/SceneLoader.h"
#include "shell/GameScenes.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace digvisit
{

using Cretavale::Digsite::BlockSlot;
using Cretavale::Digsite::DigsiteCanvas;
using Cretavale::Digsite::DigsiteController;
using Cretavale::Digsite::DiggingBlock;
using Cretavale::Digsite::EnergyManager;
using Cretavale::Digsite::VisitState;
using Cretavale::Digsite::Collectables::DiggingCollectableController;
using ServiceLocator::GameServices;

// The whole game started headless to the Museum by a player past the guided onboarding, with the run's analytics
// recorded; a visit is entered by switching to the dig scene with a seeded record, as the expedition map does.
class DigVisitTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        ASSERT_TRUE(RunUntil(StartFinished));
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
        credits = GameServices::GetService<Cretavale::CreditsService>();
        lab = GameServices::GetService<Cretavale::Lab::LabService>();
        ASSERT_TRUE(credits && lab);
    }
    void TearDown() override
    {
        engine::Random::SetShared(nullptr);
        ShellTest::TearDown();
    }

    // Enters a visit of the digsite drawn from `seed` (the grid's draws too) and waits until it can be dug.
    void Enter(int32_t expeditionId, uint64_t seed)
    {
        engine::Random::SetShared(std::make_shared<engine::Random>(seed));
        Cretavale::Expedition::ExpeditionModel::CurrentExpeditionData() = digsitetest::Visit(expeditionId, seed);
        Cretavale::SceneLoader::LoadScene("Digsite");
        ASSERT_TRUE(RunUntil(
            [this]
            {
                controller = engine::FindObjectOfType<DigsiteController>();
                return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                       controller->State() == VisitState::Digging;
            }));
        canvas = engine::FindObjectOfType<DigsiteCanvas>();
        energy = controller->energyManager;
        ASSERT_TRUE(canvas && energy);
    }

    // A finger on the block and off again, then the frames of its shake.
    void Tap(DiggingBlock& block)
    {
        block.OnStartAction();
        block.OnBlockToched();
        RunUntil([&] { return !block.IsShaking(); }, 120);
    }
    // Taps a cell's block until it breaks (or stops taking taps); the number of taps that cost energy.
    int DigOut(BlockSlot& slot)
    {
        int spent = 0;
        for (int guard = 0; slot.hasBlock && slot.block && guard < 10; ++guard)
        {
            const int before = energy->GetSpentEnergy();
            Tap(*slot.block);
            if (energy->GetSpentEnergy() == before)
                break;
            ++spent;
        }
        return spent;
    }
    // The taps it takes to free every find.
    int TapsToFreeEverything() const
    {
        int taps = 0;
        for (const auto& [host, cells] : controller->CollectableBlocks())
            for (const BlockSlot* cell : cells)
                if (cell->hasBlock && cell->block)
                    taps += cell->block->GetHardness();
        return taps;
    }
    // A plain block over no find, that still stands.
    BlockSlot* FreeBlock() const
    {
        for (BlockSlot& slot : controller->Generator()->Grid())
            if (slot.hasBlock && slot.block && !slot.hasCollectable && slot.block->IsInteractable())
                return &slot;
        return nullptr;
    }
    // A press and release of a widget through the event system, as a finger makes it.
    void Press(const std::string& path)
    {
        Step(); // the layout of what has just been shown
        engine::GameObject* widget = engine::ui::UiQuery::Find(path);
        ASSERT_NE(widget, nullptr) << path;
        Press(*widget);
    }
    static void Press(engine::GameObject& widgetObject)
    {
        engine::GameObject* widget = &widgetObject;
        auto rect = widget->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        auto& events = engine::ui::EventSystem::Current();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
    }
    bool PanelOpen() const { return canvas->outOfEnergyPanelObject->activeSelf(); }
    bool CameraLocked() const
    {
        auto* camera = engine::FindObjectOfType<Cretavale::CameraController>();
        return camera && camera->IsCameraLocked();
    }

    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<Cretavale::Lab::LabService> lab;
    DigsiteController* controller = nullptr;
    DigsiteCanvas* canvas = nullptr;
    EnergyManager* energy = nullptr;
};

} // namespace digvisit
