#pragma once

#include "database/TableMapping.h"
#include "economy/credits/ICredits.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "persistent-data/AutoIncrementIdTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Museum
{

// One pending reward of a museum object: a credit and its placement, table "MuseumObjectRewardDAO".
struct MuseumObjectRewardDAO
{
    int32_t Id = 0;
    std::string ObjectId;
    std::string RewardPlacement;
    std::string RewardCreditName;
    int32_t RewardCreditAmount = 0;

    static const QuillGames::Database::TableMapping<MuseumObjectRewardDAO>& Mapping()
    {
        static const auto mapping =
            QuillGames::Database::TableMapping<MuseumObjectRewardDAO>("MuseumObjectRewardDAO")
                .PrimaryKey("Id", &MuseumObjectRewardDAO::Id)
                .Column("ObjectId", &MuseumObjectRewardDAO::ObjectId)
                .Column("RewardPlacement", &MuseumObjectRewardDAO::RewardPlacement)
                .Column("RewardCreditName", &MuseumObjectRewardDAO::RewardCreditName)
                .Column("RewardCreditAmount", &MuseumObjectRewardDAO::RewardCreditAmount);
        return mapping;
    }
};

// Credit name -> placement -> amount.
using ObjectRewards = std::map<std::string, std::map<std::string, int32_t>>;

class IMuseumObjectRewardPersistence
{
public:
    virtual ~IMuseumObjectRewardPersistence() = default;
    virtual engine::Event<const std::string&>& OnRewardUpdated() = 0;
    virtual engine::Event<const std::string&>& OnRewardDeleted() = 0;
    virtual ObjectRewards GetRewardsByObjectId(const std::string& objectId) const = 0;
    virtual bool HasRewardsForObject(const std::string& objectId) const = 0;
    virtual void DeleteObjectRewards(const std::string& objectId) = 0;
    // An amount of 0 adds nothing; the same credit and placement add up in one row.
    virtual void AddRewardToObject(const std::string& objectId, const std::string& creditName,
                                   const std::string& creditPlacement, int32_t creditAmount) = 0;
    // Pays the object's rewards ("HARD" to the credits, "XP" to the experience, anything else not at all) and
    // deletes them; the hard currency and the deletion are stored in one transaction, so a reward is paid once.
    // False when the object holds none.
    virtual bool GiveObjectRewards(const std::string& objectId, engine::Vector3 from) = 0;
};

// The rewards the lab parks on a dinosaur's museum object until the player taps its balloon, by object id. Rows
// are written through the ledger's own writes when it can take them, so a paid reward and its deleted rows reach
// the file together, and in order with the rows that added it.
class MuseumObjectRewardPersistence final : public IMuseumObjectRewardPersistence,
                                            private Utility::Persistence::AutoIncrementIdTable<MuseumObjectRewardDAO>
{
public:
    MuseumObjectRewardPersistence(std::shared_ptr<QuillGames::Database::IDatabase> database,
                                  std::shared_ptr<QuillGames::ICredits> ledger);
    // Fails when the table cannot be read.
    static engine::Task<std::shared_ptr<MuseumObjectRewardPersistence>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider, std::shared_ptr<QuillGames::ICredits> ledger);

    engine::Event<const std::string&>& OnRewardUpdated() override { return rewardUpdated; }
    engine::Event<const std::string&>& OnRewardDeleted() override { return rewardDeleted; }
    ObjectRewards GetRewardsByObjectId(const std::string& objectId) const override;
    bool HasRewardsForObject(const std::string& objectId) const override;
    void DeleteObjectRewards(const std::string& objectId) override;
    void AddRewardToObject(const std::string& objectId, const std::string& creditName,
                           const std::string& creditPlacement, int32_t creditAmount) override;
    bool GiveObjectRewards(const std::string& objectId, engine::Vector3 from) override;

private:
    void Group();
    void Write(const MuseumObjectRewardDAO& row);
    QuillGames::CompanionWrite DeleteWrite(std::vector<MuseumObjectRewardDAO> rows) const;

    std::shared_ptr<QuillGames::Database::IDatabase> database;
    std::shared_ptr<QuillGames::ICredits> ledger;
    std::map<std::string, std::vector<int32_t>> rewardByObjectIdCache;
    engine::Event<const std::string&> rewardUpdated;
    engine::Event<const std::string&> rewardDeleted;
};

} // namespace Cretavale::Museum
