/*
 * Creates the shop on the registered ledger and publishes it for other services.
 */
#include "economy/shop/ShopStart.h"

#include "economy/shop/Shop.h"
#include "framework/GameServices.h"
#include "framework/logging/ILogger.h"

#include <stdexcept>

namespace Cretavale
{

engine::Task<void> StartShop()
{
    auto credits = ServiceLocator::GameServices::GetService<QuillGames::ICredits>();
    // The ledger is required, while a missing logger is simply passed on as null.
    if (!credits)
        throw std::logic_error("the shop needs the credits ledger, and none is registered");
    auto logger = ServiceLocator::GameServices::GetService<QuillGames::ILogger>();
    std::shared_ptr<QuillGames::Shop::IShop> shop =
        co_await QuillGames::Shop::Shop::Create(std::move(credits), std::move(logger));
    // Registered after the wait, so whoever finds the shop gets one with its first catalogue load
    // finished.
    ServiceLocator::GameServices::RegisterService<QuillGames::Shop::IShop>(shop);
}

} // namespace Cretavale
