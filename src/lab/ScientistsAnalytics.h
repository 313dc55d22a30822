#pragma once

#include <string>

namespace Cretavale::Lab
{

// The event of scientists bought or granted: "moreworkers_confirmed" with where they came from and how many.
class ScientistsAnalytics
{
public:
    static constexpr const char* PurchasedEvent = "moreworkers_confirmed";
    // Through the run's analytics; nothing without one.
    static void SendScientistsPurchasedEvent(const std::string& location, int amount);
};

} // namespace Cretavale::Lab
