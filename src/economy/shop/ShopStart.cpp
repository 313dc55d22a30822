#include "economy/shop/ShopStart.h"

#include "economy/shop/Shop.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Start
{

engine::Task<std::shared_ptr<QuillGames::Shop::IShop>> CreateShop(std::shared_ptr<QuillGames::ILogger> logger)
{
    auto credits = ServiceLocator::GameServices::GetService<QuillGames::ICredits>();
    if (!credits)
        throw std::logic_error("the shop needs the credits ledger");
    std::shared_ptr<QuillGames::Shop::IShop> shop =
        co_await QuillGames::Shop::Shop::Create(std::move(credits), std::move(logger));
    ServiceLocator::GameServices::RegisterService<QuillGames::Shop::IShop>(shop);
    co_return shop;
}

} // namespace Cretavale::Start
