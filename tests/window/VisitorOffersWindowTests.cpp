// The visitor boost in a window: the mouse opens its popup from the museum's button and takes it, and the coins
// arrive.
#include "tests/shell/ShellTestSupport.h"
#include "GlTestSupport.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/window/Window.h"
#include "framework/GameServices.h"
#include "museum/scene/MuseumController.h"
#include "museum/visitors/VisitorOffersScreens.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using ServiceLocator::GameServices;

class VisitorOffersWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>
{
protected:
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        ShellTest::SetUp();
        auto options = Portrait();
        options.vsync = false;
        OpenWindow(options);
        ASSERT_TRUE(window->UsesOpenGL());
        testing_support::KeepGraphicsDriversLoaded();
    }
    static Modal* Popup()
    {
        return GameServices::GetService<ModalService>()->OpenModalAt(Museum::VisitorsBoostModal::Address);
    }
};

TEST_F(VisitorOffersWindowTest, TheMouseTakesTheVisitorBoostFromTheMuseumsButton)
{
    ConsentAnsweredBefore();
    StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Museum::MuseumController::Instance(); }));
    auto credits = GameServices::GetService<CreditsService>();
    credits->AddCredits("NO_ADS_CURRENCY", 1, "Test"); // the ad button pays at once
    RunFrames(60);
    engine::GameObject* button =
        engine::ui::UiQuery::Find("MuseumCanvas/ExhibitionUI/VisitorOffers/VisitorsBoostButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    const int soft = credits->GetCreditAmount("SOFT");

    Click(*button);
    ASSERT_TRUE(RunUntil([] { return Popup() != nullptr; }));
    RunFrames(30);
    Screenshot("visitor-boost-popup");
    engine::GameObject* ad = engine::ui::UiQuery::Find(Popup()->gameObject(), "Frame/Card/RewardedAdButton");
    ASSERT_NE(ad, nullptr);
    Click(*ad);
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), soft + 150);
    ASSERT_TRUE(RunUntil([] { return Popup() == nullptr; }));
    RunFrames(30);
    EXPECT_FALSE(button->activeInHierarchy()) << "the boost waits out its cooldown";
    Screenshot("visitor-boost-taken");
}

} // namespace
