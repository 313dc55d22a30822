#pragma once

#include "economy/shop/IBuyablesProvider.h"
#include "services/ServiceLog.h"

namespace QuillGames::Shop
{

// The catalogue from the addressable assets labelled "Buyables". A label with no buyables is an empty
// catalogue; an entry that does not read is logged and left out, the others still load.
class AddressableBuyablesProvider final : public IBuyablesProvider
{
public:
    explicit AddressableBuyablesProvider(std::shared_ptr<ILogger> logger);

    engine::Task<void> Populate(std::shared_ptr<BuyableMap> buyables) override;

private:
    static engine::Task<void> Load(ServiceLog logger, std::shared_ptr<BuyableMap> buyables);

    ServiceLog logger;
};

} // namespace QuillGames::Shop
