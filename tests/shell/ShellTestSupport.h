#pragma once

#include "audio/AudioManager.h"
#include "balance/GameBalanceManager.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "localization/Localization.h"
#include "units/UnitSystemLocalization.h"
#include "framework/ThreadingUtility.h"
#include "sdk/crash/ICrashReporter.h"
#include "services/OnlineServices.h"
#include "services/consent/CMP.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/FirebaseInitializer.h"
#include "shell/GameInitialization.h"
#include "shell/SceneLoader.h"
#include "support/TestEngine.h"
#include "engine/core/PlayerPrefs.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace shelltest
{

// A fresh process as far as the start is concerned: a headless engine on a manual clock, empty service
// locator, offline desktop stand-ins in a temporary data folder and a crash reporter that records its keys.
class ShellTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE");
        EngineTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        ResetProcessState();
        Cretavale::GameInitialization::Configure({[this] { return Platforms(); }, nullptr});
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        ResetProcessState();
    }

    static void ResetProcessState()
    {
        ServiceLocator::GameServices::Clear();
        Cretavale::GameInitialization::Reset();
        Cretavale::SaveManager::Reset();
        Cretavale::GameBalanceManager::Reset();
        Cretavale::SceneLoader::Reset();
        QuillGames::ConfigDefaults::Reset();
        QuillGames::FirebaseInitializer::Reset();
        QuillGames::TolmarLocalization::Localization::ResetInstance();
        Cretavale::AudioManager::ResetInstance();
        Cretavale::UnitSystem::UnitSystemLocalization::Reset();
        QuillGames::CMP::CMP::Reset();
    }

    // A player who answered the consent form in an earlier run: the start does not stop to ask.
    static void ConsentAnsweredBefore()
    {
        engine::PlayerPrefs::SetString(QuillGames::CMP::CMP::PPSaveKey, "HAS_CONSENT");
    }

    QuillGames::OnlinePlatforms Platforms()
    {
        auto platforms = QuillGames::CreateDesktopPlatforms(DataDir());
        platforms.crash = crash;
        // Nothing listens there: the connectivity probe fails at once instead of reaching the internet.
        platforms.connectivityUrl = "http://127.0.0.1:9/generate_204";
        return platforms;
    }

    // Frames of 1/60 s, with a short real pause so database workers can answer.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    std::vector<std::string> LoadingPercentages() const
    {
        std::vector<std::string> values;
        for (auto& entry : crash->Entries())
            if (entry.kind == "key" && entry.text == Cretavale::GameInitialization::kLoadingPercentage)
                values.push_back(entry.value);
        return values;
    }

    std::shared_ptr<sdk::FakeCrashReporter> crash = std::make_shared<sdk::FakeCrashReporter>();
};

} // namespace shelltest
