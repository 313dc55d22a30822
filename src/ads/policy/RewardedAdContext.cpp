/*
 * Maps a rewarded-ad context to its name and to its analytics placement. Neither switch has a
 * default case, so a compiler that warns about unhandled enum values points out a new context
 * missing from one of them.
 */
#include "ads/policy/RewardedAdContext.h"

namespace Cretavale
{

std::string_view ToString(RewardedAdContext context)
{
    switch (context)
    {
    case RewardedAdContext::MORE_ENERGY:
        return "MORE_ENERGY";
    case RewardedAdContext::DOUBLE_OFFLINE_INCOME:
        return "DOUBLE_OFFLINE_INCOME";
    case RewardedAdContext::VISITORS_BOOST:
        return "VISITORS_BOOST";
    case RewardedAdContext::HURRY_LAB:
        return "HURRY_LAB";
    case RewardedAdContext::HURRY_DECOR:
        return "HURRY_DECOR";
    case RewardedAdContext::FAMOUS_VISITOR:
        return "FAMOUS_VISITOR";
    }
    // Reached only by a number outside the enum, such as a 6 cast to the type.
    return "UNKNOWN";
}

RewardedAdPlacement PlacementOf(RewardedAdContext context)
{
    switch (context)
    {
    case RewardedAdContext::MORE_ENERGY:
        return {"NoEnergy", ""};
    case RewardedAdContext::DOUBLE_OFFLINE_INCOME:
        return {"DoubleOfflineIncome", "OfflineIncome"};
    case RewardedAdContext::VISITORS_BOOST:
        return {"MuseumPanel", "VisitorsBoost"};
    case RewardedAdContext::HURRY_LAB:
        return {"Lab", "HurryLab"};
    case RewardedAdContext::HURRY_DECOR:
        return {"Decoration", "HurryDecorationConstruction"};
    case RewardedAdContext::FAMOUS_VISITOR:
        return {"MuseumPanel", "FamousVisitor"};
    }
    // As above, for a number outside the enum: here the location is empty too, unlike
    // MORE_ENERGY's entry.
    return {"", ""};
}

} // namespace Cretavale
