#pragma once

#include "database/IDatabase.h"
#include "database/TableMapping.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::MaxMediator
{

// Impressions of one ad format over the whole install, in table "AdsDAO".
struct AdsDAO
{
    // "interstitial" or "incentivizedInterstitial".
    std::string AdType;
    int32_t TotalImpressions = 0;

    static const Database::TableMapping<AdsDAO>& Mapping()
    {
        static const auto mapping = Database::TableMapping<AdsDAO>("AdsDAO")
                                        .PrimaryKey("AdType", &AdsDAO::AdType)
                                        .Column("TotalImpressions", &AdsDAO::TotalImpressions);
        return mapping;
    }

    // The whole table.
    static engine::Task<std::vector<AdsDAO>> GetData(std::shared_ptr<Database::IDatabase> database);
};

} // namespace QuillGames::MaxMediator
