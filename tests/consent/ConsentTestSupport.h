#pragma once

#include "engine/core/PlayerPrefs.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "framework/build-setup/BuildConfig.h"
#include "sdk/consent/ScriptedConsentPlatform.h"
#include "services/consent/CMP.h"
#include "support/TestServices.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace consenttest
{

using QuillGames::CMP::CMP;
using QuillGames::CMP::ConsentFormStatus;

// A fresh run for the consent package: a headless engine and services container, the consent platform's flow
// (not the legacy one) and a scripted platform.
class ConsentTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_USE_LEGACY_GDPR_FLOW");
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        CMP::UsePlatform(platform);
    }
    void TearDown() override
    {
        ServicesTest::TearDown();
        ::unsetenv("CRETAVALE_USE_LEGACY_GDPR_FLOW");
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
    }
    // The legacy flow for this run (read once per run, so before the first use).
    static void UseLegacyFlow()
    {
        ::setenv("CRETAVALE_USE_LEGACY_GDPR_FLOW", "true", 1);
        QuillGames::BuildSetuper::Runtime::BuildConfig::ResetCache();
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
