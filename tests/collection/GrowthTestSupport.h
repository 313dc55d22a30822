/*
 * Turns short JSON lists into dinosaur configurations and runs the upgrade service with them over
 * a test database. Upgrade and AllKinds make the upgrade list, GrowthDino wraps it in a whole
 * asset, and AddDino stores the result in the map that the service's lookup reads. SetUp opens the
 * database, so a test can then call StartUpgrades; after Restart it has to call it again, because
 * the old service is gone.
 */
#pragma once

#include "CollectionTestSupport.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/research/ResearchSeams.h"
#include "collection/upgrades/DinoUpgradeService.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace growthtest
{

using namespace collectiontest;
using Cretavale::Catalogue::DinossaurConfig;
using Cretavale::Catalogue::UpgradeType;
using Cretavale::Upgrades::DinoUpgradeService;
using nlohmann::json;

// An upgrade definition as the assets write it.
inline json Upgrade(const std::string& id, const std::string& type, const std::string& cosmetic = "")
{
    json upgrade = {{"upgradeId", id},
                    {"type", type},
                    {"upgradeIconImageFileName", "Icon_" + id},
                    {"nameLocaleKey", "Name_" + id},
                    {"descriptionLocaleKey", "Description_" + id}};
    // Other types drop the cosmetic argument. A pose or skin upgrade gets its key even when the
    // argument was left out, then with an empty string.
    if (type == "PoseFeature")
        upgrade["poseToUnlockWhenPurchased"] = cosmetic;
    if (type == "SkinFeature")
        upgrade["skinToUnlockWhenPurchased"] = cosmetic;
    return upgrade;
}

// A dinosaur with two bones, the given upgrades, the poses <name>-Standing (default) and <name>-Alert (which raises
// the skull), and the skins <name>-Natural (default), <name>-Amber and <name>-Obsidian.
inline std::shared_ptr<DinossaurConfig> GrowthDino(int id, const std::string& name, json upgrades)
{
    // nlohmann::json reads a braced list as an object when each element is a pair starting with a
    // string, and as an array otherwise. So {{"name", "Skull"}} is an object and a list of two
    // such objects is an array; one brace level more or less changes the shape.
    json asset = {
        {"id", id},
        {"dinossaurName", name},
        {"nameLocaleKey", "DinoName_" + name},
        {"fossilConfigs", {{{"name", "Skull"}}, {{"name", "Tail"}}}},
        {"upgradeConfigs", std::move(upgrades)},
        {"skeleton",
         {{"name", name},
          {"bones", {{{"name", "Skull"}, {"position", {0, 1, 1}}}, {{"name", "Tail"}, {"position", {0, 1, -1}}}}}}},
        {"poseConfigs",
         {{{"poseId", name + "-Standing"}, {"animationName", "Standing"}, {"isDefault", true}},
          {{"poseId", name + "-Alert"},
           {"animationName", "Alert"},
           {"boneOverrides", {{{"name", "Skull"}, {"position", {0, 2, 1}}}}}}}},
        {"skinConfigs",
         {{{"skinId", name + "-Natural"}, {"isDefault", true}},
          {{"skinId", name + "-Amber"},
           {"skinMaterials",
            {{{"name", "Amber Poor"}, {"color", {0.7, 0.4, 0.1}}},
             {{"name", "Amber Average"}, {"color", {0.9, 0.5, 0.1}}},
             {{"name", "Amber Superb"}, {"color", {1, 0.7, 0.2}}}}}},
          {{"skinId", name + "-Obsidian"}}}}};
    return std::make_shared<DinossaurConfig>(asset.get<DinossaurConfig>());
}

// Every kind once, for the dinosaur "<name>".
inline json AllKinds(const std::string& name)
{
    // Six entries in a fixed order, with Pedestal and SkinFeature appearing twice. The cosmetic
    // ids must match those GrowthDino builds, so both need the same name: for Rex, pose01 unlocks
    // Rex-Alert and skin02 Rex-Obsidian.
    return json::array({Upgrade("pedestal01", "Pedestal"), Upgrade("chance01", "ChanceModifier"),
                        Upgrade("pose01", "PoseFeature", name + "-Alert"),
                        Upgrade("skin01", "SkinFeature", name + "-Amber"), Upgrade("pedestal02", "Pedestal"),
                        Upgrade("skin02", "SkinFeature", name + "-Obsidian")});
}

class FakeLevels final : public Cretavale::Research::IPlayerLevels
{
public:
    int GetCurrentLevel() const override { return level; }
    int GetFeatureUnlockLevel(const std::string& featureId) const override
    {
        // With the defaults, level 5 just reaches the DnaResearch unlock level of 5; any other
        // feature asks for 99.
        return featureId == "DnaResearch" ? unlock : 99;
    }
    int level = 5;
    int unlock = 5;
};

class FakeQuestEvents final : public Cretavale::Research::IQuestProgressEvents
{
public:
    void Raise(std::string_view eventAddress) override { raised.emplace_back(eventAddress); }
    std::vector<std::string> raised;
};

// A run with a game database, the dinosaurs the test gives (looked up by the upgrade service) and a recording
// analytics service.
class GrowthTest : public CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        OpenDatabase();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    }
    void TearDown() override
    {
        upgrades.reset();
        CollectionTest::TearDown();
    }

    // std::move is only a cast; the assignment empties the pointer after dino->id was read. A
    // second dinosaur with the same id replaces the first.
    void AddDino(std::shared_ptr<DinossaurConfig> dino) { dinos[dino->id] = std::move(dino); }
    Cretavale::Upgrades::DinoConfigLookup Lookup()
    {
        // The map is read at each call, so later additions are found, and the function must not
        // outlive the fixture. An unknown id gives null.
        return [this](int32_t id) -> std::shared_ptr<const DinossaurConfig>
        {
            auto found = dinos.find(id);
            return found == dinos.end() ? nullptr : found->second;
        };
    }
    // The upgrade service over the test database, registered as the start does.
    std::shared_ptr<DinoUpgradeService> StartUpgrades()
    {
        upgrades = Await(DinoUpgradeService::Create(provider_, Lookup()));
        ServiceLocator::GameServices::RegisterService<DinoUpgradeService>(upgrades);
        ServiceLocator::GameServices::RegisterService<Cretavale::Catalogue::IDinoUpgradeService>(upgrades);
        return upgrades;
    }
    // The same run later: what was written is read again.
    void Restart()
    {
        // The service is released before the database it was created over is closed. The dinosaurs
        // and the analytics recorder survive, so Events also covers what was sent before the
        // restart.
        upgrades.reset();
        CloseDatabase();
        OpenDatabase();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    }
    // The events sent so far whose line starts with `name`.
    std::vector<std::string> Events(const std::string& name) const
    {
        std::vector<std::string> found;
        // The added space keeps longer names out: for Buy, the lines "Buy" and "Buy 3" match,
        // "BuyMore" does not.
        for (const auto& line : analytics->Lines())
            if (line == name || line.rfind(name + " ", 0) == 0)
                found.push_back(line);
        return found;
    }

    std::map<int32_t, std::shared_ptr<DinossaurConfig>> dinos;
    std::shared_ptr<DinoUpgradeService> upgrades;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
};

} // namespace growthtest
