/*
 * Lets a shop load its catalogue without knowing where the buyables come from.
 */
#pragma once

#include "economy/shop/ShopTypes.h"
#include "engine/async/Task.h"

#include <memory>

namespace QuillGames::Shop
{

// Fills a shop's catalogue.
class IBuyablesProvider
{
public:
    virtual ~IBuyablesProvider() = default;
    // The task shares the map, so it stays valid after the shop replaces its own.
    virtual engine::Task<void> Populate(std::shared_ptr<BuyableMap> buyables) = 0;
};

} // namespace QuillGames::Shop
