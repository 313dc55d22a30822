#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace QuillGames
{
class ILogger;
namespace Shop
{
class IShop;
}
} // namespace QuillGames

namespace Cretavale::Start
{

// The shop on the ledger registered under ICredits, with the "Buyables" catalogue, registered under IShop.
// Throws when no ledger is registered.
engine::Task<std::shared_ptr<QuillGames::Shop::IShop>> CreateShop(std::shared_ptr<QuillGames::ILogger> logger);

} // namespace Cretavale::Start
