#pragma once

#include "database/DataMigration.h"
#include "engine/platform/DeviceLocale.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "localization/Localization.h"
#include "localization/LocalizationDao.h"
#include "localization/TolmarLocalizationWrapper.h"
#include "support/FramePump.h"
#include "support/TestServices.h"

#include <chrono>
#include <functional>
#include <thread>

namespace loctest
{

using namespace QuillGames::TolmarLocalization;

inline std::shared_ptr<TextAsset> Asset(std::string name, std::string text)
{
    return std::make_shared<TextAsset>(TextAsset{std::move(name), std::move(text)});
}

struct InlineProvider final : ITextAssetProvider
{
    std::vector<std::shared_ptr<TextAsset>> assets;
    LanguagesMap map;
    std::vector<std::shared_ptr<TextAsset>> GetLocalizationStrings() const override { return assets; }
    LanguagesMap GetLanguagesMap() const override { return map; }
};

inline LanguagesMap EnglishSpanish()
{
    LanguagesMap map;
    map.Languages = {{engine::SystemLanguage::English, "en", true}, {engine::SystemLanguage::Spanish, "es", true}};
    return map;
}

inline const char* kTexts = R"({"en": {"Hello": "Hello", "Count": "{0} of {1}", "Lines": "one\\ntwo"},
                                "es": {"Hello": "Hola", "Count": "{0} de {1}", "Lines": "uno\\ndos"}})";

// A headless engine whose data folder holds the language database, and a fresh run above it; the device speaks
// English.
class LocalizationTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        auto settings = QuillGames::Database::DataMigration::DefaultSettings();
        settings.applicationVersion = "1.22.0";
        QuillGames::Database::DataMigration::SetDefaultSettings(settings);
        engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
        Localization::SetDevelopmentBuild(true);
    }
    void TearDown() override
    {
        Settle();
        wrapper.reset();
        Localization::SetDevelopmentBuild(std::nullopt);
        engine::DeviceLocale::Reset();
        ServicesTest::TearDown();
    }

    std::shared_ptr<TolmarLocalizationWrapper> MakeWrapper(std::vector<std::shared_ptr<TextAsset>> assets,
                                                           LanguagesMap map = EnglishSpanish())
    {
        InlineProvider provider;
        provider.assets = std::move(assets);
        provider.map = std::move(map);
        wrapper = std::make_shared<TolmarLocalizationWrapper>(provider);
        ServiceLocator::GameServices::RegisterService<ILocalization>(wrapper);
        return wrapper;
    }

    // Frames with a short real pause so the database worker can answer, until `done` holds (bounded by
    // wall-clock time, not by frames).
    bool RunUntil(const std::function<bool()>& done)
    {
        return testing_support::StepUntil(done, [this] { Step(); });
    }
    // The language database's version run and the row read have finished: the store may go.
    void Settle()
    {
        if (!wrapper)
            return;
        auto run = wrapper->DatabaseProvider()->MigrationRun();
        auto read = wrapper->Store()->StoredLanguageRead();
        RunUntil([&] { return run.IsCompleted() && read.IsCompleted(); });
        // One more request through the worker's queue: every write handed over before it has been carried out.
        auto flushed = wrapper->DatabaseProvider()->GetDatabase(false)->GetTable<LocalizationDao>();
        RunUntil([&] { return flushed.IsCompleted(); });
    }
    void AwaitStoredLanguage()
    {
        auto read = wrapper->Store()->StoredLanguageRead();
        ASSERT_TRUE(RunUntil([&] { return read.IsCompleted(); }));
    }
    // The store closes its database and the engine starts again on the same data folder: a second run.
    void Restart()
    {
        Settle();
        wrapper.reset();
        RestartEngine();
        QuillGames::ThreadingUtility::MainThreadInitialize();
    }

    std::shared_ptr<TolmarLocalizationWrapper> wrapper;
};

} // namespace loctest
