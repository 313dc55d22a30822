/*
 * Buys a currency pack with the mouse in the real window and checks the result in the credits
 * service, in the label's text and in its pixels. The fixture picks the video driver from the
 * test's parameter, sets the device to Spanish and only then opens the window; its teardown undoes
 * the locale. The test sets a known balance, captures the label, opens the store, clicks a pack
 * and presses buy twice, expecting a single payment. Each run saves its screenshots under the
 * driver's name, so the two do not overwrite each other.
 */
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"
#include "tests/shell/ShellTestSupport.h"
#include "widgets/store/Store.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using ServiceLocator::GameServices;

// The game in the real window, 540x960 pixels for the 1080x1920 design, in Spanish: on SDL's dummy driver (its
// 2D renderer) and through OpenGL on a private Xvfb server.
class StoreWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>,
                        public ::testing::WithParamInterface<std::string>
{
protected:
    bool OpenGL() const { return GetParam() == "opengl"; }
    void SetUp() override
    {
        // The driver is chosen first because SDL reads the variable when its video starts; setting
        // it after OpenWindow would be too late.
        if (OpenGL())
            testing_support::XvfbDisplay::Shared();
        else
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        ShellTest::SetUp();
        engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
        OpenWindow();
        if (OpenGL())
            testing_support::KeepGraphicsDriversLoaded();
    }
    void TearDown() override
    {
        // The locale is set through static calls and outlives the fixture, so without this reset
        // later tests in the process would start in Spanish.
        engine::DeviceLocale::Reset();
        WindowFixture::TearDown();
    }
    // The pixels of a widget's rectangle.
    std::vector<uint32_t> Pixels(engine::GameObject& widget)
    {
        auto rect = widget.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        auto frame = window->CaptureFrame();
        std::vector<uint32_t> pixels;
        // Turns the rectangle's upward y into the frame's downward rows: y = 900 and height = 40
        // give rows 20 to 59. There is no clipping here, so the widget must lie wholly inside the
        // 540x960 picture.
        for (int y = static_cast<int>(960 - rect.y - rect.height); y < static_cast<int>(960 - rect.y); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                pixels.push_back(frame.At(x, y));
        return pixels;
    }
};

TEST_P(StoreWindowTest, TheBarsStoreButtonOpensTheStoreAndAPackBoughtWithTheMouseMovesTheLabel)
{
    ConsentAnsweredBefore(); // else the consent form waits for the player
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(
        [] {
            return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                   !Cretavale::SceneLoader::IsLoadingScene();
        },
        1500));
    auto credits = GameServices::GetService<Cretavale::CreditsService>();
    // A fixed balance of 60 lets the check at the end work out what is left after one payment.
    credits->GetQlCredits()->SetCredits(Cretavale::CreditsNames::HC, 60, "Debug");
    RunFrames(70);
    auto* label = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/CurrencyLabels/RESEARCHLabel/Amount");
    auto* storeTab = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/NavigationBar/StoreTab");
    ASSERT_TRUE(label && storeTab);
    const auto before = Pixels(*label);

    Click(*storeTab);
    auto* pack = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/StoreScreen/ResearchSection/Pack0");
    ASSERT_NE(pack, nullptr);
    // Finding the pack does not show that the store is open, so its active state is checked
    // separately.
    ASSERT_TRUE(pack->activeInHierarchy()) << "the store shows";
    Step();
    Click(*pack);
    auto modals = GameServices::GetService<Cretavale::ModalService>();
    ASSERT_TRUE(RunUntil([&] { return modals->OpenModalAt("CurrencyPurchaseModal") != nullptr; }, 60));
    Step();
    auto* modal =
        dynamic_cast<Cretavale::Widgets::CurrencyPurchaseModal*>(modals->OpenModalAt("CurrencyPurchaseModal"));
    ASSERT_NE(modal, nullptr);
    Screenshot("currency-purchase-" + GetParam() + ".bmp");
    EXPECT_EQ(modal->title->text(), "Comprar moneda") << "the plain form, in Spanish";
    EXPECT_EQ(storeTab->GetComponentInChildren<engine::ui::Text>()->text(), "Tienda");
    // The amounts are copied before buying, since the modal should be closed when they are
    // compared. Taking them from the modal also keeps the test independent of the pack's price.
    const int research = credits->GetCreditAmount(Cretavale::CreditsNames::MC);
    const int bought = modal->creditAmount.Amount;
    const int price = modal->hcNeeded;
    Click(modal->buyButton->gameObject());
    // The second press must not buy again. If the price were 20, one payment would leave 60 - 20 =
    // 40, and a double one 20, which fails the check below.
    Click(modal->buyButton->gameObject());
    RunFrames(60 * 3);
    EXPECT_EQ(modals->OpenModalAt("CurrencyPurchaseModal"), nullptr);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::MC), research + bought);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::HC), 60 - price) << "paid once";
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(),
              std::to_string(credits->GetCreditAmount(Cretavale::CreditsNames::MC)));
    Screenshot("store-" + GetParam() + ".bmp");
    EXPECT_NE(Pixels(*label), before) << "the label's number is drawn anew";
}

// The parameter becomes the end of each test's name, so a new value may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, StoreWindowTest, ::testing::Values("dummy", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& driver) { return driver.param; });

} // namespace
