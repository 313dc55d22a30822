#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "localization/ILocalization.h"
#include "persistent-data/IPersistentData.h"
#include "progression/tutorial/TutorialService.h"
#include "screens/ModalService.h"
#include "settings/SettingsModal.h"
#include "shell/GameScenes.h"
#include "tests/shell/ShellTestSupport.h"
#include "units/UnitSystemLocalization.h"

#include <gtest/gtest.h>

namespace
{
using Cretavale::SettingsModal;
using engine::ui::UiQuery;
using ServiceLocator::GameServices;

// The whole start to the Museum, headless, then the settings over it.
class SettingsTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The locale is set before the game starts because the texts expected below (English,
        // Metric, a point in 12.3) rest on it.
        engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
        engine::PlatformShell::Set(shell);
        engine::audio::Audio::SetBackend(audio);
        Cretavale::StartGame(Engine());
        // If the start does not finish, this fatal failure makes gtest skip the test body, while
        // TearDown still runs.
        ASSERT_TRUE(RunUntil(StartFinished));
    }
    void TearDown() override
    {
        // These settings are global, so they are cleared here to keep the recorders and the locale
        // from reaching the next test.
        engine::PlatformShell::Set(nullptr);
        engine::audio::Audio::SetBackend(nullptr);
        engine::DeviceLocale::Reset();
        ShellTest::TearDown();
    }
    // Asks for the popup, then steps frames until the modal service reports it open. Returns null
    // when the wait runs out, so callers assert on the result before they use it.
    SettingsModal* Open()
    {
        GameServices::GetService<Cretavale::ModalService>()->ShowSettingsModal();
        SettingsModal* modal = nullptr;
        RunUntil(
            [&]
            {
                modal = dynamic_cast<SettingsModal*>(
                    GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address));
                return modal != nullptr;
            });
        return modal;
    }
    std::string TextAt(SettingsModal* modal, const char* path)
    {
        auto* text = UiQuery::FindWidget<engine::ui::Text>(modal->gameObject(), path);
        return text ? text->text() : "<none>";
    }
    // False when there is no button at the path or when the simulated touch does not go through,
    // so one assert covers both.
    bool Press(SettingsModal* modal, const char* path)
    {
        auto* button = UiQuery::FindWidget<engine::ui::Button>(modal->gameObject(), path);
        return button && engine::ui::PlayerTouch::Press(*button);
    }
    // One frame runs with the key down and one after its release, so a second call counts as a new
    // press.
    void PressKey(engine::KeyCode key)
    {
        engine::Input::PressKey(key);
        Step();
        engine::Input::ReleaseKey(key);
        Step();
    }

    std::shared_ptr<engine::RecordingShell> shell = std::make_shared<engine::RecordingShell>();
    std::shared_ptr<engine::audio::RecordingBackend> audio = std::make_shared<engine::audio::RecordingBackend>();
};

TEST_F(SettingsTest, OpensOverTheMuseumWithItsTextsVersionAndSound)
{
    auto* modal = Open();
    ASSERT_NE(modal, nullptr);
    Step();
    EXPECT_EQ(modal->gameObject().scene()->name(), "Museum");
    EXPECT_EQ(TextAt(modal, "Frame/Card/Title"), "Settings");
    EXPECT_EQ(TextAt(modal, "Frame/Card/VersionText"), engine::Application::version());
    EXPECT_EQ(TextAt(modal, "Frame/Card/LanguageText"), "English");
    EXPECT_EQ(TextAt(modal, "Frame/Card/UnitSystemText"), "Metric");
    EXPECT_EQ(TextAt(modal, "Frame/Card/UnitExampleText"),
              "A Tyrannosaurus rex was up to 12.3 m long and weighed about 8400 kg.");
    EXPECT_FALSE(modal->creditsGroup->activeSelf());
    EXPECT_FALSE(modal->copyIdFeedbackObject->activeSelf());
    // Fatal when nothing was played, since back() on an empty list is undefined.
    ASSERT_FALSE(audio->Plays().empty());
    EXPECT_EQ(audio->Plays().back().clip, "OpenModal");
    // Opening applies the current system, so it is stored from now on.
    auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    // The fallback of -1 tells a value that was never stored from the stored 1 that goes with
    // Metric.
    EXPECT_EQ(store->GetValue<int>("currentUnitSystem", -1), 1);
}

// Both switches must show in the open popup with no frame stepped in between. The example sentence
// is converted as well as translated: 12.3 m becomes 40.35 ft and 8400 kg becomes 18518.85 lb, and
// these numbers stay the same in the Spanish text.
TEST_F(SettingsTest, ArrowsSwitchLanguageAndUnitsAtOnceAndClosingReloadsTheMuseumInTheNewLanguage)
{
    auto* modal = Open();
    ASSERT_NE(modal, nullptr);
    Step();
    ASSERT_TRUE(Press(modal, "Frame/Card/NextUnitButton"));
    EXPECT_EQ(TextAt(modal, "Frame/Card/UnitSystemText"), "Imperial");
    EXPECT_EQ(TextAt(modal, "Frame/Card/UnitExampleText"),
              "A Tyrannosaurus rex was up to 40.35 ft long and weighed about 18518.85 lb.");
    ASSERT_TRUE(Press(modal, "Frame/Card/NextLanguageButton"));
    EXPECT_EQ(TextAt(modal, "Frame/Card/Title"), "Ajustes");
    EXPECT_EQ(TextAt(modal, "Frame/Card/LanguageText"), "Español");
    EXPECT_EQ(TextAt(modal, "Frame/Card/UnitSystemText"), "Imperial");
    EXPECT_EQ(TextAt(modal, "Frame/Card/SfxOnButton/Text"), "Sí");
    EXPECT_EQ(TextAt(modal, "Frame/Card/UnitExampleText"),
              "Un Tyrannosaurus rex medía hasta 40.35 ft de largo y pesaba unos 18518.85 lb.");

    // Esc closes it; the language changed and the player is past the guided onboarding, so the Museum is built
    // again.
    auto tutorial = GameServices::GetService<Cretavale::Tutorial::TutorialService>();
    ASSERT_TRUE(tutorial);
    tutorial->EndTutorial();
    std::vector<std::string> loaded;
    // Subscribed before the popup closes, so the reload cannot be missed, and kept in a variable
    // because the subscription ends with that object.
    auto loadedSubscription =
        Cretavale::SceneLoader::OnSceneLoaded().Subscribe([&](const std::string& scene) { loaded.push_back(scene); });
    Step(0.3);
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address), nullptr);
    // Waits for the load event and also for the loader to be idle, so a second load would show up
    // in the list compared next.
    ASSERT_TRUE(RunUntil([&] { return !loaded.empty() && !Cretavale::SceneLoader::IsLoadingScene(); }));
    EXPECT_EQ(loaded, std::vector<std::string>{"Museum"});

    // Both choices outlive the popup.
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    EXPECT_EQ(localization->CurrentLanguage(), "es");
    EXPECT_EQ(Cretavale::UnitSystem::UnitSystemLocalization::CurrentUnitSystem(),
              Cretavale::UnitSystem::UnitSystemName::Imperial);
}

// Three Escape presses each act on the topmost thing: the first hides the credits and leaves the
// settings open, the second closes the settings, and the third brings up the confirmation popup of
// the home exit.
TEST_F(SettingsTest, ClosingWithoutALanguageChangeStaysAndTheCreditsCloseFirst)
{
    auto* modal = Open();
    ASSERT_NE(modal, nullptr);
    Step();
    ASSERT_TRUE(Press(modal, "Frame/Card/CreditsButton"));
    EXPECT_TRUE(modal->creditsGroup->activeSelf());
    Step(0.3);
    PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(modal->creditsGroup->activeSelf());
    EXPECT_NE(GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address), nullptr);
    Step(0.3);
    bool reloaded = false;
    auto reloadedSubscription =
        Cretavale::SceneLoader::OnSceneLoaded().Subscribe([&](const std::string&) { reloaded = true; });
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address), nullptr);
    // Gives an unwanted reload ten frames to show itself before the flag is checked.
    RunFrames(10);
    EXPECT_FALSE(reloaded);
    // With the settings closed, the back key is the home exit's again.
    Step(0.3);
    PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(RunUntil(
        []
        { return GameServices::GetService<Cretavale::ModalService>()->OpenModalAt("ConfirmationModal") != nullptr; }));
}

TEST_F(SettingsTest, SwitchesPersistTheIdIsCopiedAndThePagesOpenInTheBrowser)
{
    auto* modal = Open();
    ASSERT_NE(modal, nullptr);
    // The user id may arrive after the popup opens. Without this wait, the text and clipboard
    // checks below could pass by comparing empty strings.
    ASSERT_TRUE(RunUntil([&] { return !modal->UserId().empty(); }));
    Step();
    // The "on" button shows the current state, so pressing it mutes: it hides, the "off" button
    // takes its place, and the preference is stored as 1.
    ASSERT_TRUE(Press(modal, "Frame/Card/SfxOnButton"));
    EXPECT_TRUE(Cretavale::AudioManager::IsMuteSFX());
    EXPECT_FALSE(modal->sfxOnButton->activeSelf());
    EXPECT_TRUE(modal->sfxOffButton->activeSelf());
    ASSERT_TRUE(Press(modal, "Frame/Card/MusicOnButton"));
    EXPECT_TRUE(Cretavale::AudioManager::IsMuteBGS());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AudioSFXKey", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AudioBGSKey", 0), 1);

    EXPECT_EQ(TextAt(modal, "Frame/Card/UserIdText"), modal->UserId());
    ASSERT_TRUE(Press(modal, "Frame/Card/CopyIdButton"));
    EXPECT_EQ(shell->Clipboard(), modal->UserId());
    EXPECT_TRUE(modal->copyIdFeedbackObject->activeSelf());

    ASSERT_TRUE(Press(modal, "Frame/Card/TermsButton"));
    ASSERT_TRUE(Press(modal, "Frame/Card/PrivacyButton"));
    const std::string app = engine::Application::identifier();
    // Fatal on a wrong count because the next lines index both entries, in the order the buttons
    // were pressed.
    ASSERT_EQ(shell->OpenedUrls().size(), 2u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the address open.
    EXPECT_EQ(shell->OpenedUrls()[0].rfind(std::string(SettingsModal::DefaultTermsOfServiceHost) + "/?app=", 0), 0u);
    EXPECT_EQ(shell->OpenedUrls()[1].rfind(std::string(SettingsModal::DefaultPrivacyPolicyHost) + "/?app=", 0), 0u);
    // A host that already ends in a slash does not get a second one before the query.
    EXPECT_EQ(SettingsModal::PolicyPageUrl("https://example.org/"), "https://example.org/?app=" + app);
}

TEST_F(SettingsTest, TheMuseumsSettingsButtonOpensIt)
{
    // Asks the service again on every call, so the same lambda serves for the check that nothing
    // is open and for the wait.
    auto open = [] { return GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address); };
    PressKey(engine::KeyCode::F1);
    RunFrames(5);
    EXPECT_EQ(open(), nullptr) << "no key opens them";
    auto* button = UiQuery::FindWidget<engine::ui::Button>("MuseumCanvas/ExhibitionUI/SettingsButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*button));
    EXPECT_TRUE(RunUntil([&] { return open() != nullptr; }));
}

// An http or https scheme is required but not sufficient: a port, path or query is accepted, while
// a space or a trailing newline rejects an otherwise fitting address. Other schemes and text
// without a scheme are refused too.
TEST(PlatformShellTest, OnlyWebPagesOpen)
{
    for (const char* url : {"https://cretavale.com/terms/?app=x", "http://localhost:8080/a"})
        EXPECT_TRUE(engine::PlatformShell::IsOpenableUrl(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "-x", "https://x\n"})
        EXPECT_FALSE(engine::PlatformShell::IsOpenableUrl(url)) << url;
}

} // namespace
