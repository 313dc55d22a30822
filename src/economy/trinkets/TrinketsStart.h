#pragma once

namespace Cretavale::Start
{

// The trinket service on the registered credits service, registered under TrinketService. Throws when the
// credits service is not registered.
void CreateTrinketService();

} // namespace Cretavale::Start
