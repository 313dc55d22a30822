/*
 * Drives the game's popups one frame at a time: the warning, the confirmation, the home exit
 * question, the version news and the apology. A requested modal may need some frames to open, so
 * tests step until it is found at its address, act on it, and then look at callbacks, stored
 * values and recorded grants. The fixture shares its persistent store, tutorial and credits
 * recorder with the service locator, which lets a test prepare state and read back what the popups
 * changed.
 */
#include "back-key/BackKeyComponents.h"
#include "back-key/BackKeyService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "popups/BackKeyHomeExit.h"
#include "popups/GenericModals.h"
#include "popups/ICreditsGrant.h"
#include "popups/MuseumPopups.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "support/FakeTutorial.h"
#include "support/TestEngine.h"
#include "support/TestServices.h"
#include "tests/units/MemoryPersistentData.h"
#include "tutorial-gate/ITutorialService.h"

#include <gtest/gtest.h>

namespace
{
using namespace Cretavale;
using engine::ui::UiQuery;
using ServiceLocator::GameServices;

using testing_support::FakeTutorial;

// Keeps each grant's id, amount and placement instead of paying it, so a test can check its
// content and also that nothing was granted.
struct RecordingCredits final : ICreditsGrant
{
    std::vector<std::tuple<std::string, int, std::string>> grants;
    void AddCredits(const std::string& id, int amount, const std::string& placement) override
    {
        grants.emplace_back(id, amount, placement);
    }
};

class PopupTest : public testing_support::ServicesTest
{
protected:
    // The modal templates are registered before any modal is requested, and the services before a
    // test adds components that look them up.
    void SetUp() override
    {
        ServicesTest::SetUp();
        audio = std::make_shared<engine::audio::RecordingBackend>([] { return 0.0; });
        engine::audio::Audio::SetBackend(audio);
        auto* canvas = engine::ui::UiBuilder::CreateCanvas("MuseumCanvas");
        canvas->gameObject().SetTag("MainCanvas");
        RegisterGenericPopupTemplates();
        modals = ModalService::Create();
        GameServices::RegisterService<ModalService>(modals);
        backKey = BackKey::BackKeyService::Create();
        GameServices::RegisterService<BackKey::IBackKeyService>(backKey);
        GameServices::RegisterService<QuillGames::Persistence::IPersistentData>(store);
        GameServices::RegisterService<ITutorialService>(tutorial);
        GameServices::RegisterService<ICreditsGrant>(credits);
    }
    void TearDown() override
    {
        // The fixture drops its own references first, so that no pointer held here keeps these two
        // services alive past the base teardown. The audio backend stays until the end, for any
        // sound played on the way.
        modals.reset();
        backKey.reset();
        ServicesTest::TearDown();
        engine::audio::Audio::SetBackend(nullptr);
    }
    // Finds a modal that was already requested; it does not request one. It looks before it steps,
    // so an open modal costs no frame. The result is null after 10 tries, or when the modal at the
    // address has another type.
    template <class T> T* Open(const char* address)
    {
        for (int i = 0; i < 10; ++i)
        {
            if (auto* modal = dynamic_cast<T*>(modals->OpenModalAt(address)))
                return modal;
            Step();
        }
        return nullptr;
    }
    // The condition is read before each frame and again at the end, so it should only look and
    // change nothing.
    bool RunUntilDone(const std::function<bool()>& done, int frames = 10)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Step();
        return done();
    }
    // One frame passes with the key down and one with it up, so a second call counts as a new
    // press.
    void PressBack()
    {
        engine::Input::PressKey(engine::KeyCode::Escape);
        Step();
        engine::Input::ReleaseKey(engine::KeyCode::Escape);
        Step();
    }

    std::shared_ptr<engine::audio::RecordingBackend> audio;
    std::shared_ptr<ModalService> modals;
    std::shared_ptr<BackKey::BackKeyService> backKey;
    std::shared_ptr<unittest::MemoryPersistentData> store = std::make_shared<unittest::MemoryPersistentData>();
    std::shared_ptr<FakeTutorial> tutorial = std::make_shared<FakeTutorial>();
    std::shared_ptr<RecordingCredits> credits = std::make_shared<RecordingCredits>();
};

TEST_F(PopupTest, AWarningShowsItsTextPlaysItsSoundAndRunsItsCallbackOnceOnEveryClose)
{
    int first = 0, second = 0;
    modals->ShowWarningModal("The dig site is closed", [&] { ++first; });
    auto* warning = Open<WarningModal>("WarningModal");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->bodyText->text(), "The dig site is closed");
    EXPECT_EQ(warning->buttonText->text(), "Ok");
    ASSERT_EQ(audio->Plays().size(), 1u);
    EXPECT_EQ(audio->Plays()[0].clip, "OpenModal");

    // A newer warning replaces it: the replaced one's callback runs as it closes.
    modals->ShowWarningModal("Second", [&] { ++second; });
    ASSERT_TRUE(RunUntilDone([&] { return first == 1; }));
    auto* replacement = Open<WarningModal>("WarningModal");
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->bodyText->text(), "Second");
    Step();
    auto* ok = UiQuery::FindWidget<engine::ui::Button>(replacement->gameObject(), "Frame/Card/OkButton");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*ok));
    replacement->ClosePopup(); // a second close runs nothing more
    // No frame passes between the press and these counts, so the callback runs within the closing
    // itself. The first warning's count stays at 1 because its callback was used up when it was
    // replaced.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    Step();
    EXPECT_EQ(modals->OpenModalAt("WarningModal"), nullptr);
}

// The back key counts as a refusal and runs the negative callback, while ClosePopup runs neither,
// as closing is no answer.
TEST_F(PopupTest, AConfirmationRunsOneCallbackForItsButtonsAndNoneWhenClosedOtherwise)
{
    struct Case
    {
        const char* how;
        int positive, negative;
    } cases[] = {{"accept", 1, 0}, {"decline", 0, 1}, {"close", 0, 0}, {"back key", 0, 1}};
    for (const auto& c : cases)
    {
        // The callbacks hold these counters by reference, so the popup has to be gone before the
        // iteration ends, which the last check confirms.
        int positive = 0, negative = 0;
        modals->ShowConfirmationModal([&] { ++positive; }, [&] { ++negative; }, "Sell the fossil?", "Sell", "Keep");
        auto* modal = Open<ConfirmationModal>("ConfirmationModal");
        ASSERT_NE(modal, nullptr) << c.how;
        EXPECT_EQ(modal->confirmText->text(), "Sell");
        EXPECT_EQ(modal->refuseText->text(), "Keep");
        Step(0.3); // past the pause of an earlier press
        // As a std::string, == compares the text; between const char pointers it would compare
        // addresses.
        std::string how = c.how;
        if (how == "accept")
            modal->Accept();
        else if (how == "decline")
            modal->Decline();
        else if (how == "close")
            modal->ClosePopup();
        else
            PressBack();
        Step();
        EXPECT_EQ(positive, c.positive) << c.how;
        EXPECT_EQ(negative, c.negative) << c.how;
        EXPECT_EQ(modals->OpenModalAt("ConfirmationModal"), nullptr) << c.how;
    }
}

// The back key acts on what is on top: with nothing open, the home component asks its question;
// with the question open, the same key refuses it.
TEST_F(PopupTest, TheHomeExitAsksAndLeavesThroughTheQuitGameScene)
{
    BackKey::RegisterQuitGameScene(Engine().Scenes());
    auto* home = engine::GameObject::Create("Home")->AddComponent<BackKey::BackKeyHomeExit>();
    PressBack();
    auto* question = Open<ConfirmationModal>("ConfirmationModal");
    ASSERT_NE(question, nullptr);
    // No localization in this test: the keys stand for their texts.
    EXPECT_EQ(question->bodyText->text(), "MuseumClosePopup");
    EXPECT_EQ(question->confirmText->text(), "MuseumConfirmClose");
    EXPECT_EQ(question->refuseText->text(), "MuseumRefuseClose");

    // Refusing (the back key on the popup) stays in the game.
    Step(0.3);
    PressBack();
    EXPECT_EQ(modals->OpenModalAt("ConfirmationModal"), nullptr);
    (void)home;

    bool quitting = false;
    auto subscription = engine::Application::quitting().Subscribe([&] { quitting = true; });
    Step(0.3);
    PressBack();
    question = Open<ConfirmationModal>("ConfirmationModal");
    ASSERT_NE(question, nullptr);
    question->Accept();
    // Quitting comes some frames after Accept, by way of the scene registered above, so the loop
    // waits for up to 6 of them.
    for (int i = 0; i < 6 && !quitting; ++i)
        Step();
    EXPECT_TRUE(quitting);
}

// Two to four numeric parts are valid; other input gives no result instead of an order. Parts
// compare as numbers, so 1.10 is above 1.9. A missing part is below 0: 1.2 and 1.2.0 tie on 1 and
// 2, then the absent third part loses to 0, which gives -1.
TEST(NoveltyVersionTest, VersionsCompareByPartsAndAMissingPartIsLower)
{
    struct Case
    {
        const char* a;
        const char* b;
        std::optional<int> expected;
    } cases[] = {
        {"1.2", "1.2.0", -1}, {"1.2.0", "1.2", 1},  {"1.10", "1.9", 1},  {"1.2.3.4", "1.2.3.4", 0},
        {"2.0", "1.99.99", 1}, {"1", "1.0", std::nullopt}, {"1.2.3.4.5", "1.2", std::nullopt},
        {"1.a", "1.2", std::nullopt}, {"1..2", "1.2", std::nullopt}, {"", "1.2", std::nullopt},
        {"1.2", "-1.2", std::nullopt}, {"1.2 ", "1.2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoveltyMessage::CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

class NoveltyTest : public PopupTest
{
protected:
    // The init callback sets the fields because the component decides while it is being added
    // whether to show; some tests read popupObject without a step in between. The popup starts
    // inactive, so finding it active means the component showed it.
    NoveltyMessage* Make(const std::string& version, int reward)
    {
        auto* holder = engine::GameObject::Create("Novelty");
        auto* popup = engine::GameObject::Create("Popup", holder);
        popup->SetActive(false);
        auto* tag = engine::GameObject::Create("RewardTag", holder);
        return holder->AddComponentWithInit<NoveltyMessage>([&](NoveltyMessage& n) {
            n.versionToShow = version;
            n.popupObject = popup;
            n.rewardValue = reward;
            n.rewardCreditName = "HARD";
            n.currencyModalObject = tag;
        });
    }
    std::string Stored() const { return store->GetValue<std::string>(NoveltyMessage::LAST_VERSION_THAT_SHOWED_POPUP_KEY, ""); }
};

// The version recorded is the running application's, not the 1.23 of the news.
TEST_F(NoveltyTest, DuringTheOnboardingTheVersionIsRecordedAndNothingShows)
{
    auto* news = Make("1.23", 10);
    Step();
    EXPECT_FALSE(news->popupObject->activeSelf());
    EXPECT_EQ(Stored(), engine::Application::version());
    EXPECT_TRUE(news->currencyModalObject->activeSelf());
}

TEST_F(NoveltyTest, AfterTheOnboardingNewerNewsShowsAndIsRecordedOnAccept)
{
    tutorial->finished = true;
    store->SetValue(NoveltyMessage::LAST_VERSION_THAT_SHOWED_POPUP_KEY, std::string("1.22.0"));
    EXPECT_FALSE(Make("1.22", 10)->popupObject->activeSelf()); // "1.22" < "1.22.0"
    // Against the stored 1.22.0 the third part decides, 1 over 0, so this is news.
    auto* news = Make("1.22.1", 10);
    Step();
    ASSERT_TRUE(news->popupObject->activeSelf());
    EXPECT_EQ(Stored(), "1.22.0"); // not yet: a run that ends now shows it again
    news->OnAcceptButtonClicked();
    EXPECT_FALSE(news->popupObject->activeSelf());
    EXPECT_EQ(Stored(), engine::Application::version());
    ASSERT_EQ(credits->grants.size(), 1u);
    EXPECT_EQ(credits->grants[0], std::make_tuple(std::string("HARD"), 10, std::string("NoveltyMessage")));

    // A reward of 0 hides the tag, and accepting adds no grant, so the count stays at the 1 from
    // before.
    auto* free = Make("9.0", 0);
    Step();
    EXPECT_FALSE(free->currencyModalObject->activeSelf());
    free->OnAcceptButtonClicked();
    EXPECT_EQ(credits->grants.size(), 1u);
}

TEST_F(NoveltyTest, AMalformedVersionIsNoNewsWithALogLine)
{
    tutorial->finished = true;
    // This text cannot be compared, so CompareVersions gives no result, and that is taken as no
    // news rather than as an older version.
    store->SetValue(NoveltyMessage::LAST_VERSION_THAT_SHOWED_POPUP_KEY, std::string("garbage"));
    engine::ScopedLogCapture log;
    auto* news = Make("1.23", 0);
    Step();
    EXPECT_FALSE(news->popupObject->activeSelf());
    EXPECT_TRUE(log.Contains("no news shown", engine::LogLevel::Warning));
    // Without any stored version there is news.
    store->DeleteValue(NoveltyMessage::LAST_VERSION_THAT_SHOWED_POPUP_KEY);
    EXPECT_TRUE(Make("1.0", 0)->popupObject->activeSelf());
}

// Closing writes 0 to the preference named in Show, with or without a gift. The default of -1 in
// GetInt tells a stored 0 from a missing key.
TEST_F(PopupTest, AnApologyWithoutAGiftGrantsNothingButStillClearsItsPreference)
{
    auto* holder = engine::GameObject::Create("Apology");
    auto* popup = engine::GameObject::Create("Popup", holder);
    auto* tag = engine::GameObject::Create("Gift", holder)->AddComponent<engine::ui::Text>();
    auto* apology = holder->AddComponentWithInit<ApologyPopup>([&](ApologyPopup& a) {
        a.popupObject = popup;
        a.currencyToGiveModal = tag;
    });
    engine::PlayerPrefs::SetInt("ShouldShowApologyPopup", 1);
    apology->Show("ApologyPopupTitleLocaleKey", "ApologyPopupDescriptionLocaleKey", "ShouldShowApologyPopup", std::nullopt);
    EXPECT_FALSE(tag->gameObject().activeSelf());
    apology->OnApologyPopupClose();
    EXPECT_TRUE(credits->grants.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShouldShowApologyPopup", -1), 0);
    EXPECT_FALSE(popup->activeSelf());

    // The preference holds 3, and closing sets it straight to 0 rather than taking one off. The
    // same component is shown again, so the tag hidden by the first call has to come back.
    engine::PlayerPrefs::SetInt("carpetsToRefundAfter1.22", 3);
    apology->Show("CarpetRefundTitleLocaleKey", "CarpetRefundDescriptionLocaleKey", "carpetsToRefundAfter1.22",
                  PopupCredit{"HARD", 6});
    EXPECT_TRUE(tag->gameObject().activeSelf());
    EXPECT_EQ(tag->text(), "6 HARD");
    apology->OnApologyPopupClose();
    EXPECT_EQ(credits->grants.size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("carpetsToRefundAfter1.22", -1), 0);
}

// The preference stays at 1 because it records that the gift is still owed. The popup closes all
// the same, so the player is not held up by the failure.
TEST_F(PopupTest, AGiftThatCannotBeGrantedKeepsItsApologyForTheNextStart)
{
    GameServices::DeregisterService<ICreditsGrant>();
    auto* holder = engine::GameObject::Create("Apology");
    auto* popup = engine::GameObject::Create("Popup", holder);
    // No gift text is set here, so Show also has to cope with a credit when there is no tag to
    // write it on.
    auto* apology = holder->AddComponentWithInit<ApologyPopup>([&](ApologyPopup& a) { a.popupObject = popup; });
    engine::PlayerPrefs::SetInt("ShouldShowApologyPopup", 1);
    apology->Show("ApologyPopupTitleLocaleKey", "ApologyPopupDescriptionLocaleKey", "ShouldShowApologyPopup",
                  PopupCredit{"HARD", 6});
    engine::ScopedLogCapture log;
    apology->OnApologyPopupClose();
    EXPECT_TRUE(log.Contains("No credits service: 6 HARD for", engine::LogLevel::Error));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShouldShowApologyPopup", -1), 1);
    EXPECT_FALSE(popup->activeSelf());
}

} // namespace
