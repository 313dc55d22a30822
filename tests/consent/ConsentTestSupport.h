#pragma once

#include "engine/core/PlayerPrefs.h"
#include "framework/BuildSetup/BuildConfig.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "sdk/consent/ScriptedConsentPlatform.h"
#include "services/consent/CMP.h"
#include "support/TestEngine.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace consenttest
{

using QuillGames::CMP::CMP;
using QuillGames::CMP::ConsentFormStatus;

// A fresh process for the consent package: a headless engine, the consent platform's flow (not the legacy
// one) and a scripted platform.
class ConsentTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_USE_LEGACY_GDPR_FLOW");
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
        EngineTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        CMP::Reset();
        ServiceLocator::GameServices::Clear();
        CMP::UsePlatform(platform);
    }
    void TearDown() override
    {
        CMP::Reset();
        ServiceLocator::GameServices::Clear();
        ::unsetenv("CRETAVALE_USE_LEGACY_GDPR_FLOW");
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
        EngineTest::TearDown();
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    static std::string Stored() { return engine::PlayerPrefs::GetString(CMP::PPSaveKey, "<none>"); }

    std::shared_ptr<sdk::ScriptedConsentPlatform> platform = std::make_shared<sdk::ScriptedConsentPlatform>();
};

} // namespace consenttest
