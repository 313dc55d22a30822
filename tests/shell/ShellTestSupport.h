#pragma once

#include "audio/AudioManager.h"
#include "balance/GameBalanceManager.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "legacy-save/SaveManager.h"
#include "localization/Localization.h"
#include "screens/SceneLoader.h"
#include "sdk/crash/ICrashReporter.h"
#include "services/consent/CMP.h"
#include "services/online/OnlineServices.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/FirebaseInitializer.h"
#include "progression/tutorial/TutorialService.h"
#include "shell/GameInitialization.h"
#include "support/FramePump.h"
#include "support/TestEngine.h"
#include "support/TestServices.h"
#include "units/UnitSystemLocalization.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace shelltest
{

// A fresh run as far as the start is concerned: a headless engine on a manual clock, a fresh services
// container, offline desktop stand-ins in a temporary data folder and a crash reporter that records its keys.
class ShellTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE");
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        Cretavale::GameInitialization::Configure({[this] { return Platforms(); },
                                                  [this](const Cretavale::BootRow& row)
                                                  {
                                                      if (!newPlayer && row.what == "tutorial finger and controller")
                                                          FinishGuidedTutorialBefore();
                                                  }});
    }

    // Unless a test says it plays a new player, the player has been through the guided tutorial before (it sends
    // a new player to the first dig), so the start ends in the Museum with the tutorial's holds off.
    static void FinishGuidedTutorialBefore()
    {
        auto tutorial = ServiceLocator::GameServices::GetService<Cretavale::Tutorial::TutorialService>();
        if (tutorial && !tutorial->HasFinishedInitialGuidedOnboarding())
            tutorial->EndTutorial();
    }
    bool newPlayer = false;

    // A player who answered the consent form in an earlier run: the start does not stop to ask.
    static void ConsentAnsweredBefore()
    {
        engine::PlayerPrefs::SetString(QuillGames::CMP::CMP::PPSaveKey, "HAS_CONSENT");
    }

    // The start has run to its end and no scene is loading: the player stands in the Museum.
    static bool StartFinished()
    {
        return Cretavale::GameInitialization::Initialized().IsCompleted() && !Cretavale::SceneLoader::IsLoadingScene();
    }

    QuillGames::OnlinePlatforms Platforms()
    {
        auto platforms = QuillGames::CreateDesktopPlatforms(DataDir());
        platforms.crash = crash;
        // Nothing listens there: the connectivity probe fails at once instead of reaching the internet.
        platforms.connectivityUrl = "http://127.0.0.1:9/generate_204";
        return platforms;
    }

    // Frames of 1/60 s, with a short real pause so database workers can answer, until `done` holds (bounded by
    // wall-clock time, not by frames).
    bool RunUntil(const std::function<bool()>& done)
    {
        return testing_support::StepUntil(done, [this] { Step(); });
    }
    // The same, bounded by a number of frames instead (for tests that count the frames a wait takes).
    bool RunUntil(const std::function<bool()>& done, int maxFrames)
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
    // Exactly `frames` frames of 1/60 s.
    void RunFrames(int frames)
    {
        testing_support::StepFrames(frames,
                                    [this]
                                    {
                                        Step();
                                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                                    });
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
