#pragma once

#include "economy/game-credits/CreditAmount.h"
#include "engine/time/TimeSpan.h"

namespace Cretavale::Museum
{

class MuseumDecorationConfig;

// The decorations' analytics events (numbers go as floating-point values).
struct DecorationAnalytics
{
    // "decoration_museum_purchased": the decoration was bought (put down from the shop).
    static void SendPurchased(const MuseumDecorationConfig& config);
    // "decor_accelerated": its construction was hurried.
    static void SendAccelerated(const MuseumDecorationConfig& config, engine::TimeSpan timeLeft, const CreditAmount& cost);
};

} // namespace Cretavale::Museum
