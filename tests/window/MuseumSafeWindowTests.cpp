// The museum safe in a window: the mouse opens it and collects, and the soft-currency label shows the coins.
#include "tests/shell/ShellTestSupport.h"
#include "GlTestSupport.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/CreditIncomeVault.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/window/Window.h"
#include "framework/GameServices.h"
#include "museum/safe/IncomeManager.h"
#include "museum/safe/MuseumSafeModal.h"
#include "museum/scene/MuseumController.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using ServiceLocator::GameServices;

// Runs the started game in an OpenGL window and adds two helpers: one finds the open safe modal,
// the other measures how far a widget's drawing changed between two captures.
class MuseumSafeWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>
{
protected:
    void SetUp() override
    {
        // The display server has to be running before the window opens on it, and the shell's
        // engine has to exist before the window is attached.
        testing_support::XvfbDisplay::Shared();
        ShellTest::SetUp();
        OpenGlPortraitWindow();
    }
    // Gives nullptr while no safe modal is open at that address, so the test can wait on it both
    // for opening and for closing.
    static Museum::MuseumSafeModal* Modal()
    {
        return dynamic_cast<Museum::MuseumSafeModal*>(
            GameServices::GetService<ModalService>()->OpenModalAt(Museum::MuseumSafeModal::Address));
    }
    // How many pixels of the widget's rectangle differ between two pictures.
    int ChangedIn(engine::GameObject& widget, const engine::window::Window::Capture& a,
                  const engine::window::Window::Capture& b)
    {
        auto rect = widget.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        int changed = 0;
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
            for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            {
                // The rectangle counts y from the bottom and the capture counts rows from the top:
                // with 960 rows, y = 0 is row 959.
                const int row = a.height - 1 - y;
                // Skips parts of the widget that lie off the picture. Only the size of a is
                // checked, so both captures must come from a window of the same size.
                if (x >= 0 && row >= 0 && x < a.width && row < a.height)
                    changed += a.At(x, row) != b.At(x, row);
            }
        return changed;
    }
};

TEST_F(MuseumSafeWindowTest, TheMouseCollectsTheSafeAndTheSoftCurrencyLabelChanges)
{
    ConsentAnsweredBefore();
    StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Museum::MuseumController::Instance(); }));
    auto income = GameServices::GetService<Museum::IncomeManager>();
    // Puts 875 into the vault directly instead of waiting for income to build up. The cast to a
    // reference throws if the vault is of another type.
    dynamic_cast<QuillGames::IncomeVault::CreditIncomeVault&>(*income->Vault()).OnStoredAmountIncrease(875);
    RunFrames(90);
    engine::GameObject* label = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/CurrencyLabels/SOFTLabel/Amount");
    ASSERT_NE(label, nullptr);
    // The balance is remembered rather than assumed, so the check holds whatever a new player
    // starts with.
    const int soft = GameServices::GetService<CreditsService>()->GetCreditAmount("SOFT");
    // Taken before the safe opens, so the modal is in neither picture.
    const auto before = window->CaptureFrame();

    engine::GameObject* safe = engine::ui::UiQuery::Find("MuseumCanvas/MuseumSafe");
    ASSERT_NE(safe, nullptr);
    Click(*safe);
    ASSERT_TRUE(RunUntil([] { return Modal() != nullptr; }));
    RunFrames(30);
    engine::GameObject* collect =
        engine::ui::UiQuery::Find(Modal()->gameObject(), "Frame/Card/NormalCollectButtons/CollectButton");
    ASSERT_NE(collect, nullptr);
    Click(*collect);
    // The balance must be right immediately after the click, without waiting for the label, which
    // catches up over later frames.
    EXPECT_EQ(GameServices::GetService<CreditsService>()->GetCreditAmount("SOFT"), soft + 875);
    ASSERT_TRUE(RunUntil([] { return Modal() == nullptr; }));
    RunFrames(240); // the label rolls to its new number; the coins land and fade
    const auto after = window->CaptureFrame();
    EXPECT_GT(ChangedIn(*label, before, after), 20) << "the label's digits are drawn anew";
    EXPECT_EQ(income->Vault()->Amount(), 0);
    Screenshot("museum-safe-collected");
}

} // namespace
