/*
 * Builds the analytics events for buying a decoration and for hurrying its construction, and
 * passes them to the analytics service through one shared helper.
 */
#include "museum/decorations/DecorationAnalytics.h"

#include "framework/GameServices.h"
#include "museum/catalogue/MuseumObjectConfig.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Museum
{

using QuillGames::AnalyticsParameter;

namespace
{
void Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    // With no analytics service registered the event is dropped silently, so gameplay code can
    // report without checking first.
    if (auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, parameters);
}
} // namespace

void DecorationAnalytics::SendPurchased(const MuseumDecorationConfig& config)
{
    // The two events name their fields differently ("decoration_name" here, "decor_name" below),
    // so a shared parameter list would change what is sent.
    Send("decoration_museum_purchased",
         {AnalyticsParameter("decoration_name", config.Id()), AnalyticsParameter("currency_type", config.PriceCreditName()),
          AnalyticsParameter("currency_qty", static_cast<double>(config.Price())),
          AnalyticsParameter("build_time", static_cast<double>(config.ConstructionDurationSeconds())),
          AnalyticsParameter("xp_gain", static_cast<double>(config.XpGainedWhenPurchased()))});
}

void DecorationAnalytics::SendAccelerated(const MuseumDecorationConfig& config, engine::TimeSpan timeLeft,
                                          const CreditAmount& cost)
{
    // The original time is the full configured duration and the time left comes from the caller,
    // both in seconds: a 120 s construction hurried with 30 s to go sends 120 and 30.
    Send("decor_accelerated",
         {AnalyticsParameter("decor_name", config.Id()),
          AnalyticsParameter("build_time_original", static_cast<double>(config.ConstructionDurationSeconds())),
          AnalyticsParameter("build_time_left", timeLeft.TotalSeconds()), AnalyticsParameter("currency_type", cost.Name),
          AnalyticsParameter("currency_qty", static_cast<double>(cost.Amount))});
}

} // namespace Cretavale::Museum
