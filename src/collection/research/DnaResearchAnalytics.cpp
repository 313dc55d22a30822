/*
 * Sends the research events, filling their parameters from the research service at the moment of
 * the call. The unlocked and bought events describe the same node with level, price and dinosaur
 * name; the first adds whether the player can afford it, the second the current DNA.
 */
#include "collection/research/DnaResearchAnalytics.h"

#include "collection/research/DnaResearchService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::Research
{

using QuillGames::AnalyticsParameter;
using ServiceLocator::GameServices;

std::string DnaResearchAnalytics::CurrencyCode(const std::string& currencyId)
{
    auto found = CurrencyCodes.find(currencyId);
    if (found != CurrencyCodes.end())
        return found->second;
    // An unmapped currency does not hold back the event; the error is logged again at each send,
    // as nothing remembers it.
    engine::Log::Error("[DnaResearchAnalytics] The currency \"" + currencyId +
                           "\" has no analytics code; it is sent as it is",
                       "dna-research");
    return currencyId;
}

void DnaResearchAnalytics::SendOpenResearchScreenEvent() const
{
    QuillGames::SendAnalyticsEvent("research_open", {});
}

void DnaResearchAnalytics::SendResearchUnlockedEvent(int32_t dinoId, const std::string& upgradeId) const
{
    // An upgrade without a purchase cost is still reported, with the name and amount of a default
    // CreditAmount.
    const CreditAmount price = service_->GetPurchaseCost(dinoId, upgradeId).value_or(CreditAmount{});
    auto credits = GameServices::GetService<CreditsService>();
    // Without a registered credits service this is false, so the event cannot tell that case from
    // a player who is short of credits.
    const bool enough = credits && credits->HasEnoughCredit(price.Name, price.Amount);
    QuillGames::SendAnalyticsEvent("research_unlocked",
                                   {AnalyticsParameter("node_level", service_->GetUpgradeLevel(dinoId, upgradeId)),
                                    AnalyticsParameter("node_currencytype", CurrencyCode(price.Name)),
                                    AnalyticsParameter("node_currencyqty", price.Amount),
                                    AnalyticsParameter("hasenoughresources", enough),
                                    AnalyticsParameter("dino_name", service_->DinoName(dinoId))});
}

void DnaResearchAnalytics::SendResearchBoughtEvent(int32_t dinoId, const std::string& upgradeId) const
{
    // The DNA below is likewise read during this call, so moving the call before or after a change
    // to the DNA alters the research_points sent.
    const CreditAmount price = service_->GetPurchaseCost(dinoId, upgradeId).value_or(CreditAmount{});
    QuillGames::SendAnalyticsEvent("research_bought",
                                   {AnalyticsParameter("node_level", service_->GetUpgradeLevel(dinoId, upgradeId)),
                                    AnalyticsParameter("node_currencytype", CurrencyCode(price.Name)),
                                    AnalyticsParameter("node_currencyqty", price.Amount),
                                    AnalyticsParameter("research_points", service_->GetCurrentDna(dinoId)),
                                    AnalyticsParameter("dino_name", service_->DinoName(dinoId))});
}

} // namespace Cretavale::Research
