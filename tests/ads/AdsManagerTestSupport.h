/*
 * Provides the fixture that runs the real ad policy against a scripted network and fake services.
 * SetUp registers the fakes, the remote configuration and the session values before a manager is
 * initialised, so a test can still change them first and then call StartManager. The fakes are
 * shared pointers held by the fixture, which lets a test alter them while the manager runs.
 */
#pragma once

#include "AdsTestSupport.h"
#include "ads/policy/AdsManager.h"
#include "ads/policy/AdsSeams.h"
#include "framework/build-setup/BuildConfig.h"
#include "legacy-save/SaveManager.h"
#include "services/platforms/OnlinePlatforms.h"
#include "support/FakeTutorial.h"
#include "tutorial-gate/ITutorialService.h"

namespace adstest
{

// The consent platform without a form: the legacy answer decides the network's flags.
struct NoConsentForm final : Cretavale::AdsSeams::IConsentPlatformState
{
    bool IsCMPAvailable() const override { return false; }
};

struct FakeFossils final : Cretavale::AdsSeams::IOwnedFossils
{
    int revealed = 0;
    // Mutable because the interface's query is const, yet tests read back the arguments it was
    // asked with.
    mutable std::vector<std::tuple<bool, bool, int32_t>> asked;
    int GetOwnedFossilsCount(bool onlyRevealed, bool onlyInLab, int32_t dinoId) const override
    {
        asked.emplace_back(onlyRevealed, onlyInLab, dinoId);
        // Only the revealed, not-in-lab query sees the count; a policy asking in another way gets
        // 0 and its gate stays shut.
        return onlyRevealed && !onlyInLab ? revealed : 0;
    }
};

// The ad policy over the scripted network (its own units lent as the build's), with the interstitial gate open:
// onboarding over, the fourth session, 200 s into it, 12 revealed fossils.
class AdsManagerTest : public AdsTest
{
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
        network->SetBuiltInUnits(sdk::BuiltInAdUnits{InterstitialUnit, RewardedUnit});
        UsePlatforms(nullptr, "");
        ServiceLocator::GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
        ServiceLocator::GameServices::RegisterService<Cretavale::AdsSeams::IOwnedFossils>(fossils);
        ServiceLocator::GameServices::RegisterService<Cretavale::AdsSeams::IConsentPlatformState>(
            std::make_shared<NoConsentForm>());
        // These limits sit below the session values set next: session 4 against 2, 12 fossils
        // against 10, 200 s against 180.
        remoteConfig->remote["AdsConfig"] = R"({"InterstitialFreeGameSessions": 2,
            "MinimumAcquiredFossilsForInterstitials": 10, "InterstitialCoolDownForSessionStart": 180})";
        fossils->revealed = 12;
        auto& session = Cretavale::SaveManager::userInfoSaveData;
        session.sessionsPlayed = 4;
        session.lastSessionStartTime = engine::DateTime::Now() - engine::TimeSpan::FromSeconds(200);
    }
    void TearDown() override
    {
        // Null unless a test made a real client, which is shut down before the base fixture goes.
        if (http)
            http->Shutdown();
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
        AdsTest::TearDown();
    }

    // Replaces the whole platform set, so the network has to be put in again each time; a test may
    // call it again to change the client or the connectivity URL.
    void UsePlatforms(std::shared_ptr<engine::IHttpClient> client, std::string url)
    {
        QuillGames::OnlinePlatforms platforms;
        platforms.ads = network;
        platforms.http = std::move(client);
        platforms.connectivityUrl = std::move(url);
        QuillGames::SetRunPlatforms(std::move(platforms));
    }

    Cretavale::AdsManager* Manager() { return Cretavale::AdsManager::Instance(); }
    // Init, then the first loads' answers.
    void StartManager()
    {
        auto init = Manager()->Init(provider, remoteConfig, nullptr);
        AwaitFrames(init);
        // One more frame delivers the answers to the loads that initialisation began.
        Step();
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(Manager()->GetRewardedMediator());
    }

    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
    std::shared_ptr<FakeFossils> fossils = std::make_shared<FakeFossils>();
    std::shared_ptr<engine::IHttpClient> http;
};

} // namespace adstest
