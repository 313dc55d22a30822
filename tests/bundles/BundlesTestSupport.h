#pragma once

#include "tests/lab/LabTestSupport.h"
#include "bundles/BasicBundle.h"
#include "bundles/BundleDecorators.h"
#include "bundles/BundlePicker.h"
#include "bundles/BundleService.h"
#include "bundles/BundlesSave.h"
#include "framework/ThreadingUtility.h"
#include "framework/epoch-time/Epoch.h"
#include "persistent-data/PersistentData.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace bundlestest
{

using namespace QuillGames::OfferBundles;
using namespace std::chrono_literals;

// Counts its grants.
class CountingReward final : public IBundleReward
{
public:
    void Give() override { ++given; }
    int given = 0;
};

// Bundles built as the game builds them (one-time over expirable over unlockable over basic), each with a switch
// for its condition and a counting reward.
class ChainFactory final : public IBundleFactory
{
public:
    struct Entry
    {
        std::string id;
        int validForSeconds = 3600;
        std::shared_ptr<bool> condition = std::make_shared<bool>(true);
        std::shared_ptr<CountingReward> reward = std::make_shared<CountingReward>();
    };

    std::map<std::string, std::shared_ptr<IBundle>> CreateBundles(std::shared_ptr<BundlesSave> save) override
    {
        std::map<std::string, std::shared_ptr<IBundle>> bundles;
        for (auto& entry : entries)
        {
            // A row the expirable decorator writes at construction is there before the service fills the rest in.
            rowsSeenAtConstruction[entry.id] = save->Row(entry.id).has_value();
            std::shared_ptr<IBundle> bundle =
                std::make_shared<BasicBundle>(save, BundleRewards{entry.reward}, entry.id, analytics);
            auto condition = entry.condition;
            bundle = std::make_shared<UnlockableDecorator>(
                bundle, [condition] { return *condition; }, save);
            bundle = std::make_shared<ExpirableDecorator>(bundle, entry.validForSeconds, save);
            bundle = std::make_shared<OnePurchaseOnlyDecorator>(bundle);
            rowsAfterConstruction[entry.id] = save->Row(entry.id).has_value();
            bundles.emplace(entry.id, bundle);
        }
        return bundles;
    }

    std::vector<Entry> entries;
    std::shared_ptr<QuillGames::IAnalytics> analytics;
    std::map<std::string, bool> rowsSeenAtConstruction;
    std::map<std::string, bool> rowsAfterConstruction;
};

// The lab's run (database, inventory, credits, lab, remote values, analytics) with the key-value store, on the
// manual UTC clock.
class BundlesTest : public labtest::LabTest
{
protected:
    // The lab's set-up, with a fresh quit token first: a whole game run earlier in this process quit its own.
    void SetUp() override
    {
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        clock_->SetUtcOffset(std::chrono::seconds(0));
        remote->typed = DefaultRemote();
        StartRun();
        StartStore();
    }
    void StartStore()
    {
        store = Await(QuillGames::Persistence::PersistentData::Create(provider));
        QuillGames::Persistence::PersistentData::Register(store);
    }
    void RestartAll()
    {
        store.reset();
        EndRun();
        RestartEngine();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        StartRun();
        StartStore();
    }

    std::shared_ptr<BundleService> CreateService(std::shared_ptr<IBundleFactory> factory)
    {
        return Await(BundleService::Create(std::move(factory), provider, nullptr));
    }
    engine::DateTime Now() const { return engine::DateTime::UtcNow(); }
    int64_t NowEpoch() const { return QuillGames::EpochTime::Epoch::Now(); }

    std::shared_ptr<QuillGames::Persistence::PersistentData> store;
};

} // namespace bundlestest
